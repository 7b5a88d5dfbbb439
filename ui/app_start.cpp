// Start-up in its order: the command line (usage and version end here), the check that a
// display can be had, the file locations with the run's private directory, the position
// store, the settings file (created on the first run), the main window with its Load handler,
// the file named on the command line, and the event loop. The run's private directory goes
// away when this function returns, whatever the way out.
#include "ui/app_start.h"

#include <exception>
#include <ostream>

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/configuration.h"
#include "core/file_locations.h"
#include "forms/application.h"
#include "forms/backend.h"
#include "forms/message_box.h"
#include "platform/file_status.h"
#include "platform/temp_dir.h"
#include "position/position_record.h"
#include "ui/main_window.h"

namespace ui {
namespace {

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int FailStart(std::ostream& err, const std::string& why) {
    err << "annotrix: " << why << "\n";
    err.flush();
    return kStartFailureStatus;
}

}  // namespace

int RunAnnotrix(const std::vector<std::string>& arguments, const BackendSource& backend,
                std::ostream& out, std::ostream& err, const DisplayCheck& displayCheck) {
    const std::string programName = arguments.empty() ? "annotrix" : BaseName(arguments[0]);
    const std::vector<std::string> rest(arguments.empty() ? arguments.end() : arguments.begin() + 1,
                                        arguments.end());
    const core::CommandLineDecision decision =
        core::DecideCommandLine(core::CommandLineText(rest), core::CommandLineFileExists);
    if (decision.action == core::StartAction::ShowHelp) {
        out << core::UsageText(programName);
        return 0;
    }
    if (decision.action == core::StartAction::ShowVersion) {
        out << core::VersionText();
        return 0;
    }

    // A start without a display is refused before the settings directory and file exist.
    if (displayCheck) {
        if (const std::string why = displayCheck(); !why.empty()) {
            err << why << "\n";
            err.flush();
            return kStartFailureStatus;
        }
    }

    // The three position buffers come with the state. The figurine codes need no font: the
    // board and the setup palette show codes 230..235 as the chess symbols.
    core::AppState state;

    platform::TempDir privateDirectory;
    const core::FileLocations where = core::FindFileLocations(privateDirectory);
    if (!where.ok) return FailStart(err, where.message);
    core::SetFileLocations(state, where);

    if (!state.PlyStoreFile.Open(state.PlyStorePath, static_cast<int>(position::kPositionRecordSize),
                                 false)) {
        return FailStart(err, "cannot create the position store: " + state.PlyStoreFile.LastError());
    }

    core::ConfigurationReadResult settings =
        core::ReadConfiguration(state.ConfigFilePath, state.ConfigSeedPath);
    core::TakeSettings(state, settings.settings);
    state.ConfigFileUnreadable = !settings.message.empty() && !settings.created &&
                                 platform::PathExists(state.ConfigFilePath);
    // The recent-export list; held here until the Export window keeps it.
    std::vector<std::string> exportFiles = settings.settings.ExportFiles;

    forms::Backend* display = nullptr;
    try {
        display = &backend();
    } catch (const std::exception& e) {
        // The display words its own message.
        err << e.what() << "\n";
        err.flush();
        return kStartFailureStatus;
    }

    forms::Application app(*display);
    app.Title = "Annotrix";
    MainWindow window(state, exportFiles);
    window.EndProgram = [&app] { app.Quit(); };
    // A hang-up or terminate request closes the files; the private directory goes with them.
    app.QuitRequested = [&app, &window] {
        window.CloseRunFiles();
        app.Quit();
    };

    window.Show();
    if (!settings.message.empty())
        forms::MsgBox(settings.message, forms::kMbOkOnly, window.Annotrix.Caption());
    if (decision.action == core::StartAction::OpenFile) window.OpenCommandLineFile(decision.fileName);
    const int status = app.Run();
    // Ended by a signal: the status a shell expects of a program that a signal stopped.
    if (app.QuitSignal() > 0) return kSignalStatusBase + app.QuitSignal();
    return status;
}

}  // namespace ui
