/*
 * Runs a UCI engine on the position the main window shows and writes its answers into a small
 * frame. Toggle starts the engine and hangs Tick on the application's poll; each Tick first hands
 * over a changed position, then reads the answers and redraws the labels when something changed.
 * The menu item's check mark is the on/off state that On() reads, so switching off takes effect at
 * once, while the polling goes on until the engine has ended. FollowShownPosition and ShowReport
 * use client_ without testing it, so their callers must make sure that it exists.
 */
#include "ui/engine_panel.h"

#include <algorithm>

#include "engine/analysis_line.h"
#include "engine/engine_settings.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "pgn/fen.h"
#include "pgn/position_store.h"

namespace ui {
namespace {

constexpr int kPanelTop = 6, kPanelLeft = 26, kPanelHeight = 4, kPanelWidth = 52;
// The frame's border takes one column on each side, so 52 columns leave 50 for text.
constexpr int kLineWidth = kPanelWidth - 2;
constexpr int kLoweredBottom = 24;  // the row under the window's client area
constexpr const char* kCaption = "Engine Analysis";
constexpr int kHistoryPlies = 100;

// "/usr/games/stockfish" gives "stockfish"; a name without a slash comes back whole.
std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `top` counts rows inside the frame. Mnemonics are off so that an ampersand in a caption is shown
// as it stands instead of marking an access key.
void PlaceLine(forms::Frame& frame, forms::Label& label, int top) {
    label.SetGeometry(top, 0, 1, kLineWidth);
    label.SetBackColor(7);
    label.SetForeColor(0);
    label.SetUseMnemonic(false);
    frame.Add(label);
}

}  // namespace

EnginePanel::EnginePanel(forms::Form& form, forms::MenuItem& viewMenu, core::Session& session,
                         std::function<bool()> paused)
    : mnuVSep4("mnuVSep4", "-"),
      mnuVEngine("mnuVEngine", "&Engine Analysis\tF2"),
      mnuVEngineLines("mnuVEngineLines", "Engine Lines\tShift+F2"),
      fraEngine("fraEngine"),
      lblEngineStatus("lblEngineStatus"),
      lblEngineLine("lblEngineLine"),
      lblEngineLine2("lblEngineLine2"),
      lblEngineLine3("lblEngineLine3"),
      form_(form),
      session_(session),
      state_(session.State()),
      paused_(std::move(paused)) {
    viewMenu.Add(mnuVSep4);
    viewMenu.Add(mnuVEngine);
    viewMenu.Add(mnuVEngineLines);
    mnuVEngine.Click = [this] { Toggle(); };
    mnuVEngineLines.Click = [this] { NextLineCount(); };
    // Must be set before PlaceFrame below, which takes the frame's height, the visible labels and
    // the menu caption from lines_.
    lines_ = engine::ReadEngineLines(state_.EngineLinesSetting);

    fraEngine.SetCaption(kCaption);
    fraEngine.SetGeometry(kPanelTop, kPanelLeft, kPanelHeight, kPanelWidth);
    fraEngine.SetBackColor(7);
    fraEngine.SetForeColor(0);
    fraEngine.SetVisible(false);
    form.Add(fraEngine);
    // The four labels get their rows once, here; a change of the line count then resizes the frame
    // and hides the labels not in use.
    PlaceLine(fraEngine, lblEngineStatus, 0);
    PlaceLine(fraEngine, lblEngineLine, 1);
    PlaceLine(fraEngine, lblEngineLine2, 2);
    PlaceLine(fraEngine, lblEngineLine3, 3);
    PlaceFrame();
}

// The bottom edge stays put while the top moves. One line gives height 4 at row 6, three lines
// give height 6 at row 4, and both end at row 9. Lowered, three lines start at 24 - 6 = 18 and end
// at row 23.
void EnginePanel::PlaceFrame() {
    // Each line past the first takes a header row above the frame; the rows below it (the
    // board, the moves box) stay clear.
    const int extra = lines_ - 1;
    const int height = kPanelHeight + extra;
    // Lowered, its bottom border lies on the moves box's.
    const int top = lowered_ ? kLoweredBottom - height : kPanelTop - extra;
    fraEngine.SetGeometry(top, kPanelLeft, height, kPanelWidth);
    lblEngineLine2.SetVisible(lines_ >= 2);
    lblEngineLine3.SetVisible(lines_ >= 3);
    mnuVEngineLines.SetCaption("Engine Lines: " + std::to_string(lines_) + "\tShift+F2");
}

void EnginePanel::SetLowered(bool lowered) {
    if (lowered == lowered_) return;
    lowered_ = lowered;
    PlaceFrame();
}

// The remainder makes the count wrap: with a maximum of 3, 1 becomes 2, 2 becomes 3, and 3 % 3 + 1
// is 1 again. While the panel is off only the setting and the layout change; Toggle passes the
// count on when it starts the engine.
void EnginePanel::NextLineCount() {
    lines_ = lines_ % engine::kMostLines + 1;
    session_.SetEngineLines(lines_);
    PlaceFrame();
    if (client_ && On()) {
        client_->SetLines(lines_);
        ShowReport();
    }
    form_.Refresh();
}

// The poll callback captures this, so it is taken off the application before the members go.
EnginePanel::~EnginePanel() {
    SetPolling(false);
    if (client_) client_->Quit();
}

// The application has one Poll slot, which this sets or clears outright; without a current
// application there is no loop to hook into and nothing happens.
void EnginePanel::SetPolling(bool on) {
    forms::Application* app = forms::Application::Current();
    if (!app) return;
    if (on) {
        app->Poll = [this] { Tick(); };
        app->PollIntervalMs = kEnginePollMs;
    } else {
        app->Poll = nullptr;
        app->PollIntervalMs = -1;
    }
}

// Nothing is marked as on until the engine has started, so a bad setting or a failed start leaves
// the check mark, the frame and the polling as they were.
void EnginePanel::Toggle() {
    if (On()) {
        SwitchOff();
        return;
    }
    const platform::Result<engine::EngineSettings> read = engine::ReadEngineSettings(
        state_.EngineSetting, state_.EngineThreadsSetting, state_.EngineHashSetting);
    if (!read) {
        forms::MsgBox(read.message, forms::kMbOkOnly, form_.Caption());
        return;
    }
    const engine::EngineSettings& settings = read.value;
    // The client is kept after switching off and is started again the next time.
    if (!client_) client_ = std::make_unique<engine::UciClient>(Timeouts);
    const platform::Status started =
        client_->Start(settings.command, settings.threads, settings.hashMb);
    if (!started) {
        forms::MsgBox("No chess engine could be started (" + started.message +
                          "). Install the Debian package stockfish, or name a UCI engine with "
                          "ENGINE= in do-zeza.ini.",
                      forms::kMbOkOnly, form_.Caption());
        return;
    }
    client_->SetLines(lines_);
    programName_ = BaseName(settings.command[0]);
    mnuVEngine.SetChecked(true);
    fraEngine.SetCaption(kCaption);
    // Forgets the last followed position, so that the Tick below hands it to the engine even if
    // the board has not changed since. That Tick also shows the frame without waiting for the
    // first poll.
    followed_ = false;
    wasPaused_ = false;
    SetPolling(true);
    Tick();
}

void EnginePanel::SwitchOff() {
    mnuVEngine.SetChecked(false);
    fraEngine.SetVisible(false);
    followed_ = false;
    // The engine is asked to quit; the polling goes on until it has gone.
    if (client_) client_->BeginQuit();
}

// Called on every tick while the panel is on, so it must do little when nothing has changed. A new
// analysis starts for a different position, after a pause, or after switching on.
void EnginePanel::FollowShownPosition() {
    const bool paused = paused_ && paused_();
    fraEngine.SetVisible(!paused);
    if (paused) {
        // Sent on entering setup mode, not again on each tick spent there.
        if (!wasPaused_) client_->Pause();
        wasPaused_ = true;
        return;
    }
    const position::PositionRecord& shown = state_.PositionBuffers[1];
    if (followed_ && !wasPaused_ && shown == position_) return;
    wasPaused_ = false;
    followed_ = true;
    position_ = shown;
    // An empty message means that the position can be analysed; otherwise the text is kept for
    // ShowReport to show as the status.
    problem_ = engine::CheckAnalysable(shown).message;
    if (problem_.empty()) {
        const engine::EnginePosition given = engine::EnginePositionOf(session_.RecentPositions(kHistoryPlies));
        client_->Analyse(given.fen, given.moves, given.chess960);
    } else {
        client_->Pause();
    }
    ShowReport();
}

// The order of the cases matters: a starting engine is reported before a problem with the
// position, and a problem before any report, so an old report is not shown for a position that
// cannot be analysed.
void EnginePanel::ShowReport() {
    using Phase = engine::UciClient::Phase;
    const engine::EngineReport& r = client_->Report();
    if (!client_->Name().empty()) fraEngine.SetCaption(std::string(kCaption) + ": " + client_->Name());
    std::string status;
    std::string line;
    // Room for the second and third lines. A higher engine::kMostLines would need a larger array
    // and more labels. Entries left empty also clear the text of earlier reports.
    std::string more[2];
    if (client_->CurrentPhase() == Phase::Starting || client_->CurrentPhase() == Phase::Readying) {
        status = "Starting " + programName_ + "...";
    } else if (!problem_.empty()) {
        status = problem_;
    } else if (!r.any) {
        status = "Thinking...";
    } else {
        status = "Depth " + std::to_string(r.depth);
        const bool white = position_.SideToMove == position::Side::White;
        // With one line the score stands here, which leaves the whole width of the line below to
        // the moves.
        if (r.score && lines_ == 1) status += "  " + engine::ScoreText(*r.score, white);
        if (r.nps > 0) status += "  " + engine::SpeedText(r.nps);
        // With several lines each starts with its own score.
        auto text = [&](const engine::EngineReport& report) {
            const std::vector<std::string> san = engine::LineToSan(position_, report.pv);
            if (lines_ == 1) return engine::FitWords(san, kLineWidth);
            if (!report.any) return std::string();
            std::vector<std::string> words;
            if (report.score) words.push_back(engine::ScoreText(*report.score, white));
            words.insert(words.end(), san.begin(), san.end());
            return engine::FitWords(words, kLineWidth);
        };
        line = text(r);
        for (int i = 1; i < lines_; ++i) more[i - 1] = text(client_->Report(i));
    }
    lblEngineStatus.SetCaption(status);
    lblEngineLine.SetCaption(line);
    lblEngineLine2.SetCaption(more[0]);
    lblEngineLine3.SetCaption(more[1]);
}

// Following comes before polling, so the engine has the new position before its answers are read.
// A tick with the panel off still polls, to notice when the engine has ended and then stop the
// polling.
void EnginePanel::Tick() {
    if (ticking_ || !client_) return;
    // A message box shown here runs a loop that polls again: that inner tick does nothing.
    ticking_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{ticking_};
    if (On()) FollowShownPosition();
    const bool changed = client_->Poll();
    // Everything is switched off before the message box opens, so the frame is already hidden
    // while the user reads it.
    const std::string failure = client_->TakeFailure();
    if (!failure.empty()) {
        SwitchOff();
        SetPolling(false);
        forms::MsgBox(failure + " Engine analysis is switched off.", forms::kMbOkOnly,
                      form_.Caption());
    } else if (On() && changed) {
        ShowReport();
    } else if (!On() && !client_->Running()) {
        SetPolling(false);
    }
}

}  // namespace ui
