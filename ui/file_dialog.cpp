#include "ui/file_dialog.h"

#include <cctype>

#include "forms/file_lists_fs.h"
#include "forms/file_pattern.h"
#include "forms/message_box.h"
#include "platform/file_status.h"

namespace ui {

namespace {

std::string ToUpperAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The part of a typed name after its last "/".
std::string LeafOf(const std::string& typed) {
    const std::size_t slash = typed.rfind('/');
    return slash == std::string::npos ? typed : typed.substr(slash + 1);
}

}  // namespace

FileDialog::FileDialog()
    : frmCmnDlg("frmCmnDlg"),
      pctFileOpen("pctFileOpen"),
      lblOpenPath("lblOpenPath"),
      lblOpenFile("lblOpenFile", "File &Name:"),
      txtOpenFile("txtOpenFile"),
      lblFiles("lblFiles", "&Files"),
      drvOpenList("drvOpenList"),
      filOpenList("filOpenList"),
      dirOpenList("dirOpenList"),
      cmdOpenOK("cmdOpenOK", "OK"),
      cmdOpenCancel("cmdOpenCancel", "Cancel") {
    frmCmnDlg.SetGeometry(1, 9, 22, 58);
    frmCmnDlg.SetBackColor(7);
    pctFileOpen.SetGeometry(0, 0, 20, 56);
    pctFileOpen.SetBackColor(7);
    frmCmnDlg.Add(pctFileOpen);

    lblOpenPath.SetGeometry(0, 1, 1, 33);
    lblOpenPath.SetUseMnemonic(false);  // a path may hold "&"
    lblOpenFile.SetGeometry(1, 1, 1, 10);
    txtOpenFile.SetGeometry(1, 11, 1, 23);
    lblFiles.SetGeometry(2, 1, 1, 12);
    drvOpenList.SetGeometry(2, 19, 1, 16);
    filOpenList.SetGeometry(3, 0, 15, 17);
    dirOpenList.SetGeometry(3, 18, 15, 23);
    cmdOpenOK.SetGeometry(0, 43, 3, 10);
    cmdOpenCancel.SetGeometry(3, 43, 3, 10);

    // Tab order: the name box, the files (Alt+F through their label), the directories, the
    // drives, the buttons. Each label comes right before the control its access key reaches.
    forms::Control* order[] = {&lblOpenPath, &lblOpenFile, &txtOpenFile, &lblFiles,   &filOpenList,
                               &dirOpenList, &drvOpenList, &cmdOpenOK,   &cmdOpenCancel};
    int tab = 0;
    for (forms::Control* c : order) {
        c->SetTabIndex(tab++);
        pctFileOpen.Add(*c);
    }

    lblOpenPath.SetCaption(dirOpenList.Path());
    filOpenList.SetPath(dirOpenList.Path());

    cmdOpenOK.Click = [this] { OnOK(); };
    cmdOpenCancel.Click = [this] { OnCancel(); };
    filOpenList.Click = [this] { OnFileClick(); };
    filOpenList.DblClick = [this] { OnFileDblClick(); };
    filOpenList.PathChange = [this] { OnFilePathChange(); };
    filOpenList.PatternChange = [this] { OnFilePatternChange(); };
    dirOpenList.Change = [this] { OnDirChange(); };
    drvOpenList.Change = [this] { OnDriveChange(); };
    txtOpenFile.GotFocus = [this] { OnFileNameGotFocus(); };
}

void FileDialog::ReportFailure(const std::string& message) {
    forms::MsgBox(message, forms::kMbOkOnly, frmCmnDlg.Caption());
}

void FileDialog::Accept() {
    txtOpenFile.SetFocus();
    frmCmnDlg.Hide();
    cmdOpenCancel.SetTag("FALSE");
}

void FileDialog::OnCancel() {
    txtOpenFile.SetFocus();
    frmCmnDlg.Hide();
    cmdOpenCancel.SetTag("TRUE");
}

void FileDialog::OnOK() {
    cmdOpenCancel.SetTag("");

    // A directory highlighted but not yet opened becomes the current one.
    const int highlighted = dirOpenList.ListIndex();
    if (highlighted != -1) {
        const std::string target = dirOpenList.List(highlighted);
        if (!target.empty() && !dirOpenList.SetPath(target)) {
            ReportFailure(dirOpenList.Error());
            txtOpenFile.SetFocus();
            return;
        }
    }

    const std::string typed = txtOpenFile.Text();
    if (!typed.empty() && filOpenList.FileName() == typed) {
        Accept();
        return;
    }

    // The file list sorts the typed text out: a pattern filters, a directory opens, a listed
    // file is chosen (its DblClick accepts and hides the dialog).
    const std::string rememberedPattern = filOpenList.Pattern();
    const std::string pathBefore = filOpenList.Path();
    if (!filOpenList.SetFileName(typed)) {
        ReportFailure(filOpenList.Error());
        txtOpenFile.SetFocus();
        return;
    }
    if (!frmCmnDlg.Visible()) return;

    const std::string leaf = LeafOf(typed);
    const bool namedDirectory =
        !typed.empty() && platform::IsDirectory(forms::NormalizePath(typed, pathBefore));
    if (leaf.empty() || forms::IsFilePattern(leaf) || namedDirectory) {
        txtOpenFile.SetText(filOpenList.Pattern());
    } else if (AcceptNewNames && AcceptNewName(forms::NormalizePath(typed, pathBefore), leaf)) {
        return;
    } else {
        forms::MsgBox(kFileNotFound, forms::kMbOkOnly, frmCmnDlg.Caption());
        filOpenList.SetPattern(rememberedPattern);
    }
    // Back to the name box with its text selected, so that the next name typed replaces it.
    txtOpenFile.SetFocus();
    OnFileNameGotFocus();
}

bool FileDialog::AcceptNewName(const std::string& full, const std::string& leaf) {
    // A name not yet on disk is chosen when its directory exists: the lists move there and the
    // name box keeps only the name.
    const std::size_t slash = full.rfind('/');
    const std::string dir = slash == std::string::npos ? filOpenList.Path()
                            : slash == 0               ? std::string("/")
                                                       : full.substr(0, slash);
    if (!platform::IsDirectory(dir)) return false;
    if (dir != filOpenList.Path() && !filOpenList.SetPath(dir)) return false;
    txtOpenFile.SetText(leaf);
    Accept();
    return true;
}

void FileDialog::OnFileClick() { txtOpenFile.SetText(filOpenList.FileName()); }

void FileDialog::OnFileDblClick() {
    // A name typed with a directory part ("games/a.pgn") leaves only the name in the box.
    const std::string chosen = filOpenList.FileName();
    if (!chosen.empty()) txtOpenFile.SetText(chosen);
    Accept();
}

void FileDialog::OnDirChange() {
    if (!filOpenList.SetPath(dirOpenList.Path())) {
        ReportFailure(filOpenList.Error());
        txtOpenFile.SetFocus();
        return;
    }
    lblOpenPath.SetCaption(dirOpenList.Path());
    txtOpenFile.SetText(filOpenList.Pattern());
}

void FileDialog::OnDriveChange() {
    const std::string drive = drvOpenList.Drive();
    // Choosing the drive the directory list is on already keeps its directory.
    if (forms::DriveOfPath(forms::SystemDrives(), dirOpenList.Path()) == drive) return;
    if (!dirOpenList.SetPath(drive)) {
        ReportFailure(dirOpenList.Error());
        drvOpenList.SetDrive(dirOpenList.Path());
    }
}

void FileDialog::OnFilePathChange() {
    // The directory list first: its Change finds the file list in step already, and the drive
    // list then names the drive of a directory that is already shown.
    const std::string path = filOpenList.Path();
    std::string failure;
    if (!dirOpenList.SetPath(path))
        failure = dirOpenList.Error();
    else if (!drvOpenList.SetDrive(path))
        failure = drvOpenList.Error();
    if (failure.empty()) return;
    ReportFailure(failure);
    drvOpenList.SetDrive(dirOpenList.Path());
    filOpenList.SetPath(dirOpenList.Path());
}

void FileDialog::OnFilePatternChange() {
    filOpenList.SetPattern(ToUpperAscii(filOpenList.Pattern()));
}

void FileDialog::OnFileNameGotFocus() {
    txtOpenFile.SetSelStart(0);
    txtOpenFile.SetSelLength(static_cast<int>(txtOpenFile.Text().size()));
}

FileChoice RunFileDialog(FileDialog& dialog, std::string& pgnDirectory, const std::string& title,
                         const std::string& pattern, bool acceptNewNames) {
    dialog.AcceptNewNames = acceptNewNames;
    dialog.filOpenList.SetEndingsBeyondPattern(pattern == kPgnPattern ? kCompressedEndings
                                                                      : std::vector<std::string>{});
    dialog.filOpenList.SetPattern(pattern);
    dialog.txtOpenFile.SetText(pattern);
    if (!pgnDirectory.empty()) {
        if (dialog.dirOpenList.SetPath(pgnDirectory))
            dialog.lblOpenPath.SetCaption(dialog.dirOpenList.Path());
        else
            pgnDirectory = forms::CurrentDirectory();
    }
    dialog.cmdOpenOK.SetDefault(true);
    dialog.cmdOpenCancel.SetCancel(true);
    dialog.frmCmnDlg.SetCaption(title);
    dialog.txtOpenFile.SetFocus();
    dialog.frmCmnDlg.ShowModal();

    FileChoice choice;
    choice.fileName = dialog.txtOpenFile.Text();
    choice.directory = dialog.filOpenList.Path();
    pgnDirectory = choice.directory;
    // Only an accepted dialog says "FALSE"; a loop ended any other way (the program is being
    // closed) chooses nothing.
    choice.cancelled = dialog.cmdOpenCancel.Tag() != "FALSE";
    dialog.frmCmnDlg.Unload();
    if (!choice.cancelled) choice.path = forms::JoinPath(choice.directory, choice.fileName);
    return choice;
}

FileChoice RunFileDialog(std::string& pgnDirectory, const std::string& title,
                         const std::string& pattern, bool acceptNewNames) {
    FileDialog dialog;
    return RunFileDialog(dialog, pgnDirectory, title, pattern, acceptNewNames);
}

std::string PatternForTarget(const std::string& target) {
    const std::string leaf = LeafOf(target);
    const std::size_t dot = leaf.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == leaf.size() ||
        forms::IsFilePattern(leaf))
        return "*.*";
    return "*" + leaf.substr(dot);
}

}  // namespace ui
