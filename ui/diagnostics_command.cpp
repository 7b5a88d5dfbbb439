// Help > Diagnostics: the game index written as text to the diagnostics dump and shown in a
// viewer window; a copy goes to the settings directory, where it outlasts the run (the dump
// itself lives in the private directory, which goes at exit).
#include "core/file_locations.h"
#include "forms/message_box.h"
#include "pgn/game_index.h"
#include "platform/atomic_file.h"
#include "platform/file_path.h"
#include "ui/main_window.h"
#include "ui/readme_window.h"

namespace ui {

std::string DiagnosticsCopyPath(const std::string& configFilePath) {
    const std::string dir = platform::DirectoryOf(configFilePath);
    return (dir.empty() ? std::string() : dir + "/") + core::kDiagnosticsDumpFileName;
}

void MainWindow::OnDiagnostics() {
    const platform::Status dumped =
        pgn::DumpGameIndex(state_.GameIndexFile, state_.DiagnosticsDumpPath);
    if (!dumped) {
        forms::MsgBox(dumped.message, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    const platform::Result<std::string> dump = ReadReadme(state_.DiagnosticsDumpPath);
    if (!dump.ok) {
        forms::MsgBox(dump.message, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    const std::string copyPath = DiagnosticsCopyPath(state_.ConfigFilePath);
    const platform::Status copy = platform::ReplaceFileAtomically(copyPath, dump.value);
    const std::string where = copy ? "A copy of this text is in " + copyPath
                                   : "No copy could be written: " + copy.message;
    const std::string body =
        dump.value.empty() ? "No PGN file is indexed.\r\n" : pgn::GameIndexTable(dump.value);
    ReadmeWindow window;
    window.ShowText(kDiagnosticsCaption, where + "\r\n\r\n" + body);
}

}  // namespace ui
