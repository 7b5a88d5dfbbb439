/*
 * Runs the export dialog, from the caller's snapshot of the game to a finished export. ShowExport
 * stores that snapshot in context_, prepares the controls and blocks in a modal loop; the button
 * handlers work while it runs, and hiding the form ends it. A single export gathers controls,
 * snapshot and program state into one request through ReadRequest, and the result decides whether
 * the dialog closes. The recent-file list lives in the caller's vector and is mirrored in the
 * combo box, so a change has to reach both.
 */
#include "ui/export_window.h"

#include "export/multiple_export.h"
#include "forms/message_box.h"
#include "ui/file_dialog.h"
#include "ui/place_control.h"

namespace ui {

namespace {

// Any button id other than Yes or No counts as Cancel.
exporting::ExportAnswer AnswerOf(int button) {
    if (button == forms::kIdYes) return exporting::ExportAnswer::Yes;
    if (button == forms::kIdNo) return exporting::ExportAnswer::No;
    return exporting::ExportAnswer::Cancel;
}

}  // namespace

// The session, the file list and the clipboard, when given, are kept by reference or pointer, so
// they must outlive the window.
ExportWindow::ExportWindow(core::Session& session, std::vector<std::string>& exportFiles,
                           platform::ClipboardLayer* clipboard)
    : Export("Export", kExportCaption),
      picSubject("picSubject"),
      optExpDiagOnly("optExpDiagOnly", "&Diagram Only:"),
      pctDiag("pctDiag"),
      optExpDiagFEN("optExpDiagFEN", "Forsyth"),
      optExpDiagText("optExpDiagText", "Text"),
      optExpDiagCheq("optExpDiagCheq", "Cheq_tt"),
      optExpTextOnly("optExpTextOnly", "&Text Only"),
      optExpSelected("optExpSelected", "&Selected Text Only"),
      picHeadFoot("picHeadFoot"),
      chkExpAbove("chkExpAbove", "Text Abo&ve:"),
      txtExpHeader("txtExpHeader", true),
      chkExpHeader("chkExpHeader", "Add Game &Header?"),
      optHeadPGN("optHeadPGN", "&PGN"),
      optHeadText("optHeadText", "Te&xt"),
      chkExpBelow("chkExpBelow", "Text Be&low:"),
      txtExpFooter("txtExpFooter", true),
      picExport("picExport"),
      Label1("Label1", "Export to:"),
      cmbExpFile("cmbExpFile"),
      cmdBrowse("cmdBrowse", "&Browse"),
      optFile("optFile", "&File"),
      optExp2Win("optExp2Win", "&Windows Clipboard"),
      chkExpOverwrite("chkExpOverwrite", "&Overwrite?"),
      cmdExport("cmdExport", "&Export"),
      cmdExpCancel("cmdExpCancel", "&Cancel"),
      cmdMultiple("cmdMultiple", "&Multiple..."),
      chkMultiple("chkMultiple", "Multiple"),
      lblExportCtr("lblExportCtr"),
      session_(session),
      state_(session.State()),
      exportFiles_(exportFiles),
      clipboard_(clipboard) {
    Export.SetGeometry(10, 0, 15, 80);
    Export.SetBackColor(7);
    for (forms::PictureBox* p : {&picSubject, &pctDiag, &picHeadFoot, &picExport}) p->SetBackColor(7);

    // The four numbers are row, column, height and width within the parent: Export, Cancel and
    // Multiple, each 3 high, stack at rows 0, 3 and 6. The tab counter starts again at 0 for each
    // container.
    int tab = 0;
    Place(Export, picSubject, 0, 0, 3, 53, tab);
    Place(Export, picHeadFoot, 4, 0, 5, 64, tab);
    Place(Export, picExport, 10, 0, 3, 78, tab);
    Place(Export, cmdExport, 0, 66, 3, 10, tab);
    Place(Export, cmdExpCancel, 3, 66, 3, 10, tab);
    Place(Export, cmdMultiple, 6, 65, 3, 13, tab);
    Place(Export, chkMultiple, 9, 65, 1, 13, tab);
    Place(Export, lblExportCtr, 9, 49, 1, 15, tab);

    tab = 0;
    Place(picSubject, optExpDiagOnly, 0, 0, 1, 17, tab);
    Place(picSubject, pctDiag, 0, 17, 1, 36, tab);
    Place(picSubject, optExpTextOnly, 1, 0, 1, 13, tab);
    Place(picSubject, optExpSelected, 2, 0, 1, 22, tab);
    tab = 0;
    Place(pctDiag, optExpDiagFEN, 0, 1, 1, 11, tab);
    Place(pctDiag, optExpDiagText, 0, 14, 1, 8, tab);
    Place(pctDiag, optExpDiagCheq, 0, 24, 1, 11, tab);

    tab = 0;
    Place(picHeadFoot, chkExpAbove, 0, 0, 1, 15, tab);
    Place(picHeadFoot, txtExpHeader, 0, 15, 2, 48, tab);
    Place(picHeadFoot, chkExpHeader, 2, 0, 1, 20, tab);
    Place(picHeadFoot, optHeadPGN, 2, 21, 1, 8, tab);
    Place(picHeadFoot, optHeadText, 2, 30, 1, 10, tab);
    Place(picHeadFoot, chkExpBelow, 3, 0, 1, 15, tab);
    Place(picHeadFoot, txtExpFooter, 3, 15, 2, 48, tab);

    tab = 0;
    Place(picExport, Label1, 0, 0, 1, 11, tab);
    Place(picExport, optFile, 1, 0, 1, 10, tab);
    Place(picExport, cmbExpFile, 1, 10, 1, 56, tab);
    Place(picExport, optExp2Win, 2, 0, 1, 21, tab);
    Place(picExport, chkExpOverwrite, 2, 50, 1, 14, tab);
    Place(picExport, cmdBrowse, 0, 67, 3, 10, tab);

    // An ampersand in this caption is shown as it is instead of marking an access key.
    lblExportCtr.SetUseMnemonic(false);

    // The state the dialog is created in; Load then makes "Text Only" the subject.
    optExpDiagOnly.SetValue(true);
    // OnLoad leaves the diagram format alone, so Forsyth is what a first diagram export gets
    // unless the user picks another.
    optExpDiagFEN.SetValue(true);
    chkExpHeader.SetValue(1);
    optHeadPGN.SetValue(true);
    optFile.SetValue(true);

    cmdExpCancel.SetCancel(true);  // Esc cancels, also while a batch runs

    Export.Load = [this] { OnLoad(); };
    cmdExport.Click = [this] { OnExport(); };
    cmdExpCancel.Click = [this] { OnCancel(); };
    cmdMultiple.Click = [this] { OnMultiple(); };
    cmdBrowse.Click = [this] { OnBrowse(); };

    // RememberExportFile rebuilds the stored list from the combo's entries, so the combo must hold
    // the stored names before it can be called.
    FillRecentList();
}

// Copies one way, from the stored list to the combo; clearing first keeps a repeated call from
// doubling the entries.
void ExportWindow::FillRecentList() {
    cmbExpFile.Clear();
    for (const std::string& entry : exportFiles_) cmbExpFile.AddItem(entry);
}

void ExportWindow::OnLoad() {
    optExpTextOnly.SetValue(true);
    optHeadPGN.SetValue(true);
}

// The context is copied, so later reads by the handlers see the game as it was at opening.
bool ExportWindow::ShowExport(const ExportContext& context) {
    context_ = context;
    // Loading must come before the subject is chosen below: on the first showing it runs OnLoad,
    // which would put "Text Only" back over "Selected Text Only".
    Export.EnsureLoaded();
    FillRecentList();  // the list may have moved on through another export since

    // Each opening starts from the most recent name, replacing any text left in the box. It has to
    // follow the refill, which decides what entry 0 is.
    cmbExpFile.SetText(cmbExpFile.List(0));
    lblExportCtr.SetCaption("");

    // With no selection the subject is left as it stands from the last opening.
    const bool selectionUsed = context.movesBoxShown && !context.movesSelection.empty();
    if (selectionUsed) optExpSelected.SetValue(true);

    const bool multipleOffered = !state_.AnalysisMode && state_.PgnFile.IsOpen();
    cmdMultiple.SetVisible(multipleOffered);
    chkMultiple.SetVisible(multipleOffered);

    Export.ShowModal();
    // True after a cancel as well: it reports that the selection was taken up, not that something
    // was exported.
    return selectionUsed;
}

// The criteria flag is on while either kind of export runs and is switched off when it returns,
// even if the dialog stays open.
void ExportWindow::OnExport() {
    session_.SetCriteriaActive(true);
    // A hidden "Multiple" box never starts a multiple export.
    if (chkMultiple.Value() == 1 && chkMultiple.Visible()) {
        if (MultipleExport) MultipleExport(*this);
    } else {
        ExportSingle();
    }
    session_.SetCriteriaActive(false);
}

// SetBatchRunning leaves Cancel enabled, so this can run in the middle of a batch; the flag is
// what tells the batch to stop.
void ExportWindow::OnCancel() {
    ExportCancelRequested = true;
    Export.Hide();
}

void ExportWindow::OnMultiple() {
    if (ShowCriteria) ShowCriteria(*this);
}

void ExportWindow::OnBrowse() {
    // The target is a file to be written: a new name is as good as an existing one, and the
    // list starts with files like the target named now.
    std::string directory = state_.PgnDirectory;
    // The dialog changes its directory argument, hence the local copy. A target "out/games.txt"
    // gives the pattern "*.txt"; one without an ending, such as "games", gives "*.*".
    const FileChoice choice = RunFileDialog(directory, kExportToFileTitle,
                                            PatternForTarget(cmbExpFile.Text()), true);
    // Stored before the cancel test, so the directory browsed to is kept even when no file is
    // chosen.
    session_.SetPgnDirectory(directory);
    if (!choice.cancelled) cmbExpFile.SetText(choice.path);
}

// Position, header and moves come from the snapshot, while choices, set-up start, analysis mode
// and line ending are read at the moment of export. In each option group the final branch is the
// default: Text Only, Forsyth, PGN header, file.
exporting::ExportRequest ExportWindow::ReadRequest() const {
    using namespace exporting;
    ExportRequest r;
    ExportChoices& c = r.choices;
    if (optExpDiagOnly.Value())
        c.subject = ExportSubject::DiagramOnly;
    else if (optExpSelected.Value())
        c.subject = ExportSubject::SelectedTextOnly;
    else
        c.subject = ExportSubject::TextOnly;
    if (optExpDiagCheq.Value())
        c.diagram = DiagramChoice::DiagramFont;
    else if (optExpDiagText.Value())
        c.diagram = DiagramChoice::TextBoard;
    else
        c.diagram = DiagramChoice::Forsyth;
    c.textAbove = chkExpAbove.Value() == 1;
    c.aboveText = txtExpHeader.Text();
    c.addHeader = chkExpHeader.Value() == 1;
    c.headerKind = optHeadText.Value() ? HeaderKind::Text : HeaderKind::Pgn;
    c.textBelow = chkExpBelow.Value() == 1;
    c.belowText = txtExpFooter.Text();

    r.game.position = context_.position;
    r.game.header = context_.header;
    // The set-up start and the analysis are the program's state, whatever the header says.
    r.game.header.SetupGame = state_.SetupGame;
    r.game.header.StartFen = state_.StartFen;
    r.game.analysisMode = state_.AnalysisMode;
    r.game.pgnHeader = context_.pgnHeader;
    r.game.lineEnding = core::OutputLineEnding(state_);
    r.movesBoxShown = context_.movesBoxShown;
    r.movesText = context_.movesText;
    r.movesSelection = context_.movesSelection;

    r.destination = optExp2Win.Value() ? ExportDestination::Clipboard : ExportDestination::File;
    r.overwrite = chkExpOverwrite.Value() == 1;
    r.fileText = cmbExpFile.Text();
    return r;
}

// The export code puts its questions and messages through the two callbacks, so the message boxes
// stay on this side.
void ExportWindow::ExportSingle() {
    auto ask = [](const exporting::ExportQuestion& q) {
        int kind = q.withCancel ? forms::kMbYesNoCancel : forms::kMbYesNo;
        // The second button of both box kinds is No, so adding this flag makes Enter answer No.
        if (q.noIsDefault) kind += forms::kMbDefaultButton2;
        return AnswerOf(forms::MsgBox(q.text, kind, q.title));
    };
    auto tell = [](const std::string& message) { forms::MsgBox(message, forms::kMbOkOnly); };

    const exporting::ExportRequest request = ReadRequest();
    exporting::ExportSingleResult result;
    if (clipboard_) {
        result = exporting::ExportSingle(request, Memory, *clipboard_, ask, tell);
    } else {
        // The system clipboard is looked at afresh for each export: a copy tool installed or a
        // desktop session started since is found.
        platform::SystemClipboard system(platform::CurrentClipboardEnvironment());
        result = exporting::ExportSingle(request, Memory, system, ask, tell);
    }

    // Done ahead of the outcome, so it also holds when the dialog stays open and Export is pressed
    // again.
    if (result.untickOverwrite) chkExpOverwrite.SetValue(0);
    switch (result.outcome) {
        case exporting::ExportOutcome::Completed:
            RememberExportFile();
            Export.Hide();
            break;
        // Closes like a completed export, but the file name does not enter the recent list.
        case exporting::ExportOutcome::EndedUnwritten:
            Export.Hide();
            break;
        case exporting::ExportOutcome::StayOpen:
            break;
    }
}

void ExportWindow::RememberExportFile() {
    const std::string name = exporting::ExportFileName(cmbExpFile.Text());
    cmbExpFile.SetText(name);
    std::vector<std::string> current;
    for (int i = 0; i < cmbExpFile.ListCount(); ++i) current.push_back(cmbExpFile.List(i));
    // This assigns to the caller's vector, so the list that the settings file stores changes with
    // it; the combo is then refilled to match.
    exportFiles_ = exporting::RememberExportFile(name, current);
    FillRecentList();
}

// Disabling the three picture boxes takes the controls inside them out of use too. Each call with
// true needs a later one with false, as the window is reused and would otherwise reopen disabled.
void ExportWindow::SetBatchRunning(bool running) {
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &picSubject, &picHeadFoot, &picExport, &cmdExport, &cmdMultiple, &chkMultiple}) {
        c->SetEnabled(!running);
    }
}

}  // namespace ui
