/*
 * Three list controls browse the file system: one picks a drive, one walks directories, one lists
 * the files of a directory. Each keeps its own state and refills its rows from disk, and none
 * refers to another, so a program links them through their events. New paths are resolved and
 * checked first; on failure the old path or drive stays and error_ holds the reason. A successful
 * change stores the new path and refills the rows before raising its event, so a handler reads the
 * new state.
 */
#include "forms/file_lists.h"

#include <algorithm>

#include "forms/file_lists_fs.h"
#include "forms/file_pattern.h"
#include "platform/file_status.h"

namespace forms {

namespace {
const char kPathNotFound[] = "Path not found";
const char kDeviceUnavailable[] = "Device unavailable";

// `path` resolved against `current` into `target`. False, with "Path not found" in `error`,
// when that is no directory; otherwise `error` is cleared.
bool ResolveDirectory(const std::string& path, const std::string& current, std::string& target,
                      std::string& error) {
    // The target is written even when the check below fails, so callers pass a local string and
    // copy it to path_ only on success.
    target = NormalizePath(path, current);
    if (!platform::IsDirectory(target)) {
        error = kPathNotFound;
        return false;
    }
    error.clear();
    return true;
}
}  // namespace

// ---- DriveListBox ----

DriveListBox::DriveListBox(std::string name) : ComboBox(std::move(name)) {
    // The drive list must be filled first, because DriveOfPath picks the current directory's drive
    // from drives_.
    Reload();
    ComboBox::SetText(DriveOfPath(drives_, CurrentDirectory()));
}

void DriveListBox::Reload() {
    drives_ = SystemDrives();
    Clear();
    for (const std::string& d : drives_) AddItem(d);
    SyncListIndex();
}

// Selects the drive that holds the path. An empty path counts as "/", and a relative one is
// resolved against the drive now shown. On failure the shown text is left alone.
bool DriveListBox::SetDrive(const std::string& path) {
    drives_ = SystemDrives();
    const std::string drive =
        DriveOfPath(drives_, NormalizePath(path.empty() ? "/" : path, Text().empty() ? "/" : Text()));
    if (!platform::IsDirectory(drive)) {
        error_ = kDeviceUnavailable;
        return false;
    }
    error_.clear();
    SetText(drive);
    return true;
}

bool DriveListBox::HandleKey(const Event& e) {
    if (e.kind != Event::Kind::Key) return false;
    const bool plain = !e.ctrl && !e.alt;
    // Alt+Down or F4 (kKeyF1 + 3) opens the list, which is read again first so that it shows the
    // drives present now. Plain Up and Down go to ComboBox without a fresh read.
    const bool opens = (e.alt && !e.ctrl && e.key == kKeyDown) || (plain && e.key == kKeyF1 + 3);
    if (opens || (plain && (e.key == kKeyUp || e.key == kKeyDown))) {
        if (opens) Reload();
        return ComboBox::HandleKey(e);
    }
    // The drive shown cannot be typed over.
    const bool editing = e.key < 0x110000 || e.key == kKeyBackspace || e.key == kKeyDelete ||
                         e.key == kKeyLeft || e.key == kKeyRight || e.key == kKeyHome ||
                         e.key == kKeyEnd || e.key == kKeyInsert;
    // Editing keys are reported as handled though nothing is done with them, which keeps them from
    // changing the text. Others, such as Enter, Tab or Ctrl and Alt combinations, return false.
    return plain && editing;
}

void DriveListBox::HandleMouse(const Event& e, int, int) {
    if (e.button != kLeftButton) return;
    if (e.action == MouseAction::Press || e.action == MouseAction::DoubleClick) {
        Reload();
        DropDown();  // a click anywhere on the box opens the list
    }
}

// ---- DirListBox ----

DirListBox::DirListBox(std::string name) : ListView(std::move(name)) {
    path_ = CurrentDirectory();
    Fill();
}

// Rows are the chain from "/" down to path_, each indented one step more, then the subdirectories
// at one common indent. For /a/b the chain takes rows 0 to 2, subdirectories start at row 3, and
// the highlight goes to row 2, the current directory.
void DirListBox::Fill() {
    chain_ = PathChain(path_);
    subdirs_ = ReadSubdirectories(path_);
    std::vector<std::string> rows;
    std::vector<int> indents;
    const int depth = ChainLength();
    for (int i = 0; i < depth; ++i) {
        rows.push_back(i == 0 ? "/" : PathLeaf(chain_[i]));
        indents.push_back(i);
    }
    for (const std::string& name : subdirs_) {
        rows.push_back(name);
        indents.push_back(depth);
    }
    SetRows(std::move(rows), std::move(indents));
    Highlight(depth - 1);
}

bool DirListBox::SetPath(const std::string& path) {
    std::string target;
    if (!ResolveDirectory(path, path_, target, error_)) return false;
    const bool changed = target != path_;
    path_ = target;
    Fill();
    if (changed) RaiseChange();
    return true;
}

// The highlight is kept by position, not by name. A negative index, meaning a chain row, is not
// restored: Fill has already highlighted the current directory.
void DirListBox::Reload() {
    const int keep = ListIndex();
    Fill();
    if (keep >= 0 && keep < ListCount()) SetListIndex(keep);
}

// Indices count from the first subdirectory, so chain rows are negative. With /a/b open, -1 is
// /a/b, -2 is /a, -3 is "/" and 0 is the first subdirectory; anything outside gives an empty
// string.
std::string DirListBox::List(int i) const {
    if (i < 0) {
        const int row = ChainLength() + i;
        return row >= 0 ? chain_[row] : std::string();
    }
    return i < ListCount() ? JoinPath(path_, subdirs_[i]) : std::string();
}

// The inverse of the row arithmetic in List: with a chain of three, row 2 gives -1 and row 3 gives
// 0. No highlight also gives -1, the same value as the current directory.
int DirListBox::ListIndex() const {
    const int row = HighlightedRow();
    return row < 0 ? -1 : row - ChainLength();
}

void DirListBox::SetListIndex(int i) {
    const int row = i + ChainLength();
    if (row < 0 || row >= RowCount()) return;
    Highlight(row);
}

void DirListBox::OnHighlight(int) { RaiseClick(); }
void DirListBox::OnRowClick(int) { RaiseClick(); }

void DirListBox::OnActivate(int row) {
    // List returns a copy, which stays valid while SetPath replaces chain_ and subdirs_.
    const std::string target = List(row - ChainLength());
    if (!target.empty() && !SetPath(target)) {
        // The directory went away since it was listed: show what is there now.
        Fill();
    }
}

char32_t DirListBox::RowMark(int row) const {
    return row < ChainLength() ? U'▼' : U'►';
}

// ---- FileListBox ----

FileListBox::FileListBox(std::string name) : ListView(std::move(name)) {
    path_ = CurrentDirectory();
    Reload();
}

void FileListBox::Reload() {
    // The name is copied before SetRows replaces the rows it is read from. The highlight then
    // follows the name to its new row, or is cleared when the file is no longer listed.
    const std::string chosen = FileName();
    SetRows(ReadFiles(path_, pattern_, endings_));
    int keep = -1;
    for (int i = 0; i < RowCount(); ++i)
        if (RowText(i) == chosen) keep = i;
    Highlight(keep);
}

// The rows are read again and the highlight cleared even when the path is the same; only
// PathChange depends on a real change.
bool FileListBox::SetPath(const std::string& path) {
    std::string target;
    if (!ResolveDirectory(path, path_, target, error_)) return false;
    const bool changed = target != path_;
    path_ = target;
    SetRows(ReadFiles(path_, pattern_, endings_));
    Highlight(-1);
    if (changed && PathChange) PathChange();
    return true;
}

// An equal pattern returns early, with no disk read and no event. Otherwise Reload keeps the
// chosen file highlighted if it still matches.
void FileListBox::SetPattern(std::string pattern) {
    if (pattern == pattern_) return;
    pattern_ = std::move(pattern);
    Reload();
    if (PatternChange) PatternChange();
}

void FileListBox::SetEndingsBeyondPattern(std::vector<std::string> endings) {
    if (endings == endings_) return;
    endings_ = std::move(endings);
    Reload();
}

std::string FileListBox::FileName() const {
    const int row = HighlightedRow();
    return row >= 0 && row < RowCount() ? RowText(row) : std::string();
}

bool FileListBox::SetFileName(const std::string& name) {
    if (name.empty()) return true;
    const std::size_t slash = name.rfind('/');
    const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    if (slash != std::string::npos) {
        // The slash stays in the directory part, so "/x" gives "/" and not an empty string.
        const std::string dir = name.substr(0, slash + 1);
        const std::string target = NormalizePath(name, path_);
        // "dir/" and "dir" alike open the directory; "dir/*.pgn" opens it, then filters.
        if (!IsFilePattern(leaf) && platform::IsDirectory(target)) return SetPath(target);
        if (!SetPath(dir)) return false;
    } else if (!IsFilePattern(leaf) && platform::IsDirectory(NormalizePath(leaf, path_))) {
        return SetPath(leaf);
    }
    if (leaf.empty()) return true;
    if (IsFilePattern(leaf)) {
        SetPattern(leaf);
        return true;
    }
    for (int i = 0; i < RowCount(); ++i) {
        if (RowText(i) == leaf) {
            Highlight(i);
            RaiseDblClick();
            return true;
        }
    }
    return true;
}

// Accepts -1 to clear the highlight, which raises no click; other values out of range are ignored.
void FileListBox::SetListIndex(int i) {
    if (i < -1 || i >= RowCount()) return;
    Highlight(i);
    if (i >= 0) RaiseClick();
}

void FileListBox::OnHighlight(int) { RaiseClick(); }
void FileListBox::OnRowClick(int) { RaiseClick(); }
void FileListBox::OnActivate(int) { RaiseDblClick(); }

}  // namespace forms
