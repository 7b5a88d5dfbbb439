#pragma once
// The `Colors` window: the four board colours (light squares, dark squares, White pieces,
// Black pieces) and the two highlights (the last move's squares, the king in check) chosen on
// a preview board. Six item options say which colour is being chosen, sixteen colour options
// (each drawn in its colour) choose it. The choice is kept in pending colours that live as
// long as the window; Save Changes applies them to the main
// board and the settings and writes the settings file, Cancel only hides the window.
//
// The window is built once and loaded on its first showing; afterwards it is only hidden, so
// a cancelled choice is shown again next time.
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/session.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/option_button.h"

namespace ui {

inline constexpr const char* kColorsCaption = "Colors";

// Names of the sixteen text colours, by number.
extern const char* const kColourNames[16];

// The standard board colours (also chosen by Defaults).
inline constexpr int kDefaultWhiteSquareColor = 15;
inline constexpr int kDefaultBlackSquareColor = 11;
inline constexpr int kDefaultWhitePieceColor = 12;
inline constexpr int kDefaultBlackPieceColor = 0;

// The preview's squares that show the highlights: a move e2-e4 and the Black king in check.
inline constexpr int kPreviewLastMoveFrom = 52, kPreviewLastMoveTo = 36, kPreviewCheck = 4;

// Whether board square i (0 = a8) is a light square.
inline bool IsLightSquare(int i) { return (i % 2) == ((i / 8) % 2); }

class ColorsWindow {
public:
    // `exportFiles` is the recent-export list written to the settings file with the colours.
    // `mainBoard`, when given, is the main window's 64 square labels, recoloured by Save.
    ColorsWindow(core::Session& session, const std::vector<std::string>& exportFiles,
                 forms::ControlArray<forms::Label>* mainBoard = nullptr);
    ColorsWindow(const ColorsWindow&) = delete;
    ColorsWindow& operator=(const ColorsWindow&) = delete;

    // Shows the window modally. True when Save Changes ended it and changed at least one of
    // the four colours.
    bool ShowColors();

    // Repaints the preview from the pending colours.
    void RefreshPreview();

    // ---- handlers ----
    void OnLoad();
    void OnItemClick(int k);
    void OnColorClick(int n);
    void OnDefaults();
    void OnSave();
    void OnCancel();

    // Pending colours, 0..15.
    int PendingWhiteSquareColor = 0;
    int PendingBlackSquareColor = 0;
    int PendingWhitePieceColor = 0;
    int PendingBlackPieceColor = 0;
    int PendingLastMoveColor = 0;
    int PendingCheckColor = 0;

    // ---- the window and its controls, under their own names ----
    forms::Form Colors;
    forms::ControlArray<forms::OptionButton> optItem{"optItem"};
    forms::ControlArray<forms::Label> lblSquare{"lblSquare"};
    forms::PictureBox picColors;
    forms::ControlArray<forms::OptionButton> optColor{"optColor"};
    forms::CommandButton cmdSave;
    forms::CommandButton cmdDefaults;
    forms::CommandButton cmdCancel;

private:
    // The pending colour of item k (0 light squares, 1 dark squares, 2 White, 3 Black pieces,
    // 4 the last move, 5 check).
    int& PendingOf(int k);
    void RecolourMainBoard();

    core::Session& session_;
    const core::AppState& state_;
    const std::vector<std::string>& exportFiles_;
    forms::ControlArray<forms::Label>* mainBoard_;
    bool changed_ = false;
};

}  // namespace ui
