#pragma once
// The file chooser `frmCmnDlg`: a drive list, a directory list, a file list filtered by a
// pattern and a file-name box, with OK and Cancel. It only selects a name; the caller decides
// what to do with it. The result is left in the controls: the Tag of `cmdOpenCancel` ("TRUE"
// cancelled, "FALSE" a file was chosen), the Text of `txtOpenFile` (the file name) and the
// Path of `filOpenList` (its directory).
//
// Callers normally use RunFileDialog, which prepares the dialog, shows it modally, reads the
// result and moves the remembered directory on. Each use builds the dialog afresh.
#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/file_lists.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/text_box.h"

namespace ui {

inline constexpr const char* kFileOpenTitle = "File Open";
inline constexpr const char* kExportToFileTitle = "Export to File";
inline constexpr const char* kPgnPattern = "*.pgn";
// Under the PGN pattern the file list also shows compressed collections (games.pgn.zst,
// games.pgn.gz): opening tells them by their first bytes, the list goes by their names.
inline const std::vector<std::string> kCompressedEndings = {".zst", ".gz"};
inline constexpr const char* kFileNotFound = "File Not Found";

class FileDialog {
public:
    FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // ---- handlers ----
    void OnOK();
    void OnCancel();
    void OnFileClick();
    void OnFileDblClick();
    void OnDirChange();
    void OnDriveChange();
    void OnFilePathChange();
    void OnFilePatternChange();
    void OnFileNameGotFocus();
    // Gives the name box the focus, hides the dialog and records "FALSE" in the Cancel Tag.
    void Accept();
    // When set, OK also takes a name that is not in the list (a file still to be written), as
    // long as its directory exists; otherwise such a name is refused with "File Not Found".
    bool AcceptNewNames = false;

    // ---- the dialog and its controls, under their own names ----
    forms::Form frmCmnDlg;
    forms::PictureBox pctFileOpen;
    forms::Label lblOpenPath;
    forms::Label lblOpenFile;
    forms::TextBox txtOpenFile;
    forms::Label lblFiles;
    forms::DriveListBox drvOpenList;
    forms::FileListBox filOpenList;
    forms::DirListBox dirOpenList;
    forms::CommandButton cmdOpenOK;
    forms::CommandButton cmdOpenCancel;

private:
    // A failure inside a handler: a message box titled with the dialog's caption.
    void ReportFailure(const std::string& message);
    // Accepts `leaf` in the directory of `full` when that directory exists.
    bool AcceptNewName(const std::string& full, const std::string& leaf);
};

// What the caller learns from one use of the dialog.
struct FileChoice {
    bool cancelled = true;
    std::string fileName;   // as in the name box, without directory
    std::string directory;  // the directory the file list showed
    std::string path;       // directory and name joined by one "/" (empty when cancelled)
};

// The calling protocol: the file list's pattern and the name box start as `pattern`; the
// directory lists start in `pgnDirectory` when it is set (a directory that cannot be entered
// is replaced by the current directory); the dialog is titled `title` and shown modally.
// Afterwards `pgnDirectory` holds the directory the dialog showed, also when cancelled.
// With `acceptNewNames` a name not yet on disk can be chosen (a file to be written).
FileChoice RunFileDialog(std::string& pgnDirectory, const std::string& title,
                         const std::string& pattern = kPgnPattern, bool acceptNewNames = false);

// The same protocol on a dialog the caller built (tests reach its controls while it is open).
FileChoice RunFileDialog(FileDialog& dialog, std::string& pgnDirectory, const std::string& title,
                         const std::string& pattern = kPgnPattern, bool acceptNewNames = false);

// The pattern a browse for `target` starts with: "*" and the target's extension, or "*.*"
// when it has none.
std::string PatternForTarget(const std::string& target);

}  // namespace ui
