#pragma once
// The three lists of a file chooser over the real file system.
//   DriveListBox: the places to start from (the root, the home directory, file systems mounted
//     under /media and /mnt), one shown, the others in a drop-down list; Change when Drive
//     changes.
//   DirListBox: the directories from the root down to Path, then Path's subdirectories.
//     Indices follow the classic scheme: List(-1) is Path itself, List(-2) its parent and so
//     on up to the root; List(0) .. List(ListCount - 1) are the subdirectories. Arrows move the
//     highlight (ListIndex); a double click opens the entry (Path changes, Change).
//   FileListBox: the files of Path that match Pattern ("*", "?", several joined by ";",
//     letters in any case). Click when an entry is chosen, DblClick on a double click;
//     PathChange and PatternChange when those change.
// Setters that can fail return false, leave the list as it was, and keep a message in
// Error() for the caller to show ("Path not found", "Device unavailable"). A directory that
// exists but cannot be read shows an empty list.
#include <functional>
#include <string>
#include <vector>

#include "forms/combo_box.h"
#include "forms/list_view.h"

namespace forms {

class DriveListBox : public ComboBox {
public:
    explicit DriveListBox(std::string name = {});
    DriveListBox(const DriveListBox& other) = default;

    // The drive shown, as its directory ("/", "/home/ann", "/media/ann/STICK").
    const std::string& Drive() const { return Text(); }
    // Shows the drive a path lies on. Fails when that drive is gone.
    bool SetDrive(const std::string& path);
    const std::string& Error() const { return error_; }
    // Reads the drives again.
    void Reload();

    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;

private:
    std::vector<std::string> drives_;
    std::string error_;
};

class DirListBox : public ListView {
public:
    explicit DirListBox(std::string name = {});
    DirListBox(const DirListBox& other) = default;

    const std::string& Path() const { return path_; }
    // Opens a directory (relative to Path when not absolute); Change when Path changes.
    bool SetPath(const std::string& path);
    const std::string& Error() const { return error_; }

    // Number of subdirectories of Path.
    int ListCount() const { return static_cast<int>(subdirs_.size()); }
    // Full path of entry i (see the top of this file); empty outside the list.
    std::string List(int i) const;
    // The highlighted entry (-1 is Path itself).
    int ListIndex() const;
    void SetListIndex(int i);
    // Reads the subdirectories again.
    void Reload();

protected:
    void OnHighlight(int row) override;
    void OnRowClick(int row) override;
    void OnActivate(int row) override;
    char32_t RowMark(int row) const override;

private:
    int ChainLength() const { return static_cast<int>(chain_.size()); }
    void Fill();

    std::string path_;
    std::vector<std::string> chain_;    // root .. Path
    std::vector<std::string> subdirs_;  // names
    std::string error_;
};

class FileListBox : public ListView {
public:
    explicit FileListBox(std::string name = {});
    FileListBox(const FileListBox& other) = default;

    std::function<void()> PathChange;
    std::function<void()> PatternChange;

    const std::string& Path() const { return path_; }
    bool SetPath(const std::string& path);
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(std::string pattern);
    // Endings a name may have beyond what the pattern matches (".zst", ".gz"); none at first.
    void SetEndingsBeyondPattern(std::vector<std::string> endings);
    // The chosen file's name (without directory), empty when none is chosen.
    std::string FileName() const;
    // A text with "*" or "?" becomes the Pattern; a directory becomes the Path; the name of a
    // file in the list chooses it and raises DblClick. A directory part before the last "/"
    // is applied first ("../games/*.pgn"). Any other name changes nothing. False when the
    // directory could not be opened.
    bool SetFileName(const std::string& name);
    const std::string& Error() const { return error_; }

    int ListCount() const { return RowCount(); }
    std::string List(int i) const { return i >= 0 && i < RowCount() ? RowText(i) : ""; }
    int ListIndex() const { return HighlightedRow(); }
    void SetListIndex(int i);
    // Reads the directory again.
    void Reload();

protected:
    void OnHighlight(int row) override;
    void OnRowClick(int row) override;
    void OnActivate(int row) override;

private:
    std::string path_;
    std::string pattern_ = "*.*";
    std::vector<std::string> endings_;
    std::string error_;
};

}  // namespace forms
