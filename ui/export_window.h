#pragma once
// The `Export` window ("Export Options"): what to export from the main window (a diagram of the
// current position, the moves, or the text selected in the moves box), optional text above and
// below, an optional game header, and the destination: a file, appended to or overwritten, or
// the clipboard. It keeps the list of the nine most recent export files in `cmbExpFile`.
//
// The window is built once and loaded on its first showing; afterwards it is only hidden, so
// every choice and text survives from one opening to the next. The main window opens it with
// ShowExport, handing over what the export reads from it.
//
// The multiple export and the selection-criteria dialog belong to other windows; they are
// reached through the MultipleExport and ShowCriteria hooks.
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/session.h"
#include "export/export_single.h"
#include "forms/combo_box.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/option_button.h"
#include "forms/text_box.h"
#include "pgn/tag_reader.h"
#include "platform/clipboard.h"
#include "position/position_record.h"

namespace ui {

inline constexpr const char* kExportCaption = "Export Options";

// What the export reads from the main window when it is opened.
struct ExportContext {
    position::PositionRecord position;  // the current position, buffer 1
    pgn::GameHeader header;             // the header boxes and the chosen result option
    std::string pgnHeader;              // the PGN tag lines of the shown game (see ExportGame)
    // The visible moves box (txtMoves, else txtPGNMoves): its text and its selected text. With
    // neither box visible, movesBoxShown is false.
    bool movesBoxShown = true;
    std::string movesText;
    std::string movesSelection;
};

class ExportWindow {
public:
    // `exportFiles` is the recent-export list that the settings file stores; the window keeps
    // it equal to the entries of cmbExpFile. `clipboard`, when given, is used for clipboard
    // exports (tests pass a fake); otherwise the system clipboard is used, its OSC 52 sequence
    // written to the controlling terminal.
    ExportWindow(core::Session& session, std::vector<std::string>& exportFiles,
                 platform::ClipboardLayer* clipboard = nullptr);
    ExportWindow(const ExportWindow&) = delete;
    ExportWindow& operator=(const ExportWindow&) = delete;

    // Opens the dialog modally for the game in `context` and returns when it is hidden. A
    // non-empty selection chooses "Selected Text Only". Returns true when that selection was
    // used: the caller then removes the selection of its moves box (SelLength 0).
    bool ShowExport(const ExportContext& context);

    // Puts the text of cmbExpFile, blanks around it removed, at the top of the recent list.
    void RememberExportFile();

    // The single export of the dialog's choices.
    void ExportSingle();

    // Disables every control but Cancel while a batch runs inside the dialog (and enables them
    // again), so no second export can start inside the first; Esc stays Cancel.
    void SetBatchRunning(bool running);

    // ---- hooks to the windows that run the multiple export and the criteria dialog ----
    // Run by "Export" when "Multiple" is ticked and shown.
    std::function<void(ExportWindow&)> MultipleExport;
    // Run by "Multiple...".
    std::function<void(ExportWindow&)> ShowCriteria;

    // Set by Cancel; read and cleared by the multiple export.
    bool ExportCancelRequested = false;

    // The texts kept for the whole run.
    exporting::ExportMemory Memory;

    // ---- handlers ----
    void OnLoad();
    void OnExport();
    void OnCancel();
    void OnMultiple();
    void OnBrowse();

    // ---- the window and its controls, under their own names ----
    forms::Form Export;
    forms::PictureBox picSubject;
    forms::OptionButton optExpDiagOnly;
    forms::PictureBox pctDiag;
    forms::OptionButton optExpDiagFEN, optExpDiagText, optExpDiagCheq;
    forms::OptionButton optExpTextOnly;
    forms::OptionButton optExpSelected;
    forms::PictureBox picHeadFoot;
    forms::CheckBox chkExpAbove;
    forms::TextBox txtExpHeader;
    forms::CheckBox chkExpHeader;
    forms::OptionButton optHeadPGN, optHeadText;
    forms::CheckBox chkExpBelow;
    forms::TextBox txtExpFooter;
    forms::PictureBox picExport;
    forms::Label Label1;
    forms::ComboBox cmbExpFile;
    forms::CommandButton cmdBrowse;
    forms::OptionButton optFile, optExp2Win;
    forms::CheckBox chkExpOverwrite;
    forms::CommandButton cmdExport;
    forms::CommandButton cmdExpCancel;
    forms::CommandButton cmdMultiple;
    forms::CheckBox chkMultiple;
    forms::Label lblExportCtr;

private:
    // The dialog's choices and the game, as the export reads them.
    exporting::ExportRequest ReadRequest() const;
    // Makes the entries of cmbExpFile those of the recent list.
    void FillRecentList();

    core::Session& session_;
    const core::AppState& state_;
    std::vector<std::string>& exportFiles_;
    platform::ClipboardLayer* clipboard_;
    ExportContext context_;
};

}  // namespace ui
