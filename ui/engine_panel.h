#pragma once
// View > Engine Analysis: a UCI engine analyses the position the main window shows, and a
// small frame over the lower header rows (clear of the board, the moves box and the step
// buttons) shows its depth, score from White's point of view, speed and best line in SAN.
// The panel follows the shown position by looking at it after every event and every tenth
// of a second; in setup mode it pauses and hides. With more than one line (View > Engine
// Lines, Shift+F2, kept as ENGINELINES) each line shows its own score and the frame grows
// upward over the header. It owns its menu items, frame and engine, so the main window only
// makes it and lets it go.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/session.h"
#include "engine/uci_client.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/menu.h"
#include "position/position_record.h"

namespace ui {

// How often the engine's answers are read while it runs.
inline constexpr int kEnginePollMs = 100;

class EnginePanel {
public:
    // Adds a separator and the item to `viewMenu` and the frame to `form` (on top of what is
    // there). `paused` tells whether the window is in setup mode.
    EnginePanel(forms::Form& form, forms::MenuItem& viewMenu, core::Session& session,
                std::function<bool()> paused);
    // Ends the engine ("quit", killed when still there a second later).
    ~EnginePanel();
    EnginePanel(const EnginePanel&) = delete;
    EnginePanel& operator=(const EnginePanel&) = delete;

    // The menu item's Click: starts the engine and shows the frame, or stops both.
    void Toggle();
    // The menu item's Click of Engine Lines: one, two, three lines, then one again.
    void NextLineCount();
    int LineCount() const { return lines_; }
    // Looks at the shown position and the engine's answers and updates the frame; the event
    // loop calls it while the engine runs.
    void Tick();
    bool On() const { return mnuVEngine.Checked(); }
    // Puts the frame over the lowest rows of the moves box (true) or back over the lower
    // header rows, as when another panel takes the header's place.
    void SetLowered(bool lowered);

    // The engine's deadlines; tests shorten them.
    engine::UciTimeouts Timeouts;

    forms::MenuItem mnuVSep4, mnuVEngine, mnuVEngineLines;
    forms::Frame fraEngine;
    forms::Label lblEngineStatus, lblEngineLine, lblEngineLine2, lblEngineLine3;

private:
    void SwitchOff();
    void FollowShownPosition();
    void ShowReport();
    void SetPolling(bool on);
    void PlaceFrame();
    // The stored positions up to the shown one since its last capture or pawn move, or the
    // shown position alone where the stores do not lead to it.

    forms::Form& form_;
    core::Session& session_;
    const core::AppState& state_;
    std::function<bool()> paused_;
    std::unique_ptr<engine::UciClient> client_;
    std::string programName_;
    bool wasPaused_ = false;
    bool followed_ = false;            // position_ holds the position last followed
    position::PositionRecord position_;
    std::string problem_;              // why position_ is not analysed, or empty
    bool ticking_ = false;
    int lines_ = 1;
    bool lowered_ = false;
};

}  // namespace ui
