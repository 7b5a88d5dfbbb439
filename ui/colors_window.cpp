/*
 * Lets the user recolour six parts of the board and judge them on a preview before anything is
 * kept. Loading copies the state's colours into pending values; choosing an item marks the button
 * of its pending colour, and choosing a colour writes it to the chosen item and repaints the
 * preview. Saving recolours the main board's labels while the state still holds the old colours,
 * then hides the dialog and hands the new colours to the session. Cancel only hides the dialog and
 * leaves the state as it was.
 */
#include "ui/colors_window.h"

#include <array>

#include "core/configuration.h"
#include "forms/message_box.h"

namespace ui {

// The index is the colour number itself, used both for the button and for its background, so the
// order of the names is fixed.
const char* const kColourNames[16] = {
    "Black", "Blue",        "Green",        "Cyan",        "Red",        "Magenta",
    "Brown", "Light Gray",  "Gray",         "Bright Blue", "Bright Green", "Bright Cyan",
    "Bright Red", "Pink",   "Yellow",       "White"};

namespace {

// The position of a caption is the item number k that ItemRow and PendingOf work with, so a new
// item or another order has to be carried into both.
constexpr int kItems = 6;
constexpr const char* kItemCaptions[kItems] = {"White Squares", "Black Squares", "White Pieces",
                                               "Black Pieces",  "Last Move",     "Check"};

// The item's row: the four board colours above the preview, the highlights below it.
int ItemRow(int k) { return k < 4 ? k : k + 8; }

// The back rank in letters and, one rank nearer the middle, in figurine codes; the pawns in
// both forms side by side. So the preview shows both piece forms whatever the display mode.
std::string Byte(int code) { return std::string(1, static_cast<char>(code)); }

// Square 0 gives R, square 8 code 232, square 19 (row 2, column 3) the letter P and square 20 code
// 235; rows 3 and 4 stay empty.
std::string PreviewCaption(int i) {
    static const char kLetters[] = "RNBQKBNR";
    static const int kFigurines[8] = {232, 234, 233, 231, 230, 233, 234, 232};
    const int row = i / 8, col = i % 8;
    if (row == 0 || row == 7) return std::string(1, kLetters[col]);
    if (row == 1 || row == 6) return Byte(kFigurines[col]);
    if (row == 2 || row == 5) return col < 4 ? std::string("P") : Byte(235);
    return {};
}

}  // namespace

ColorsWindow::ColorsWindow(core::Session& session, const std::vector<std::string>& exportFiles,
                           forms::ControlArray<forms::Label>* mainBoard)
    : Colors("Colors", kColorsCaption),
      picColors("picColors"),
      cmdSave("cmdSave", "&Save Changes"),
      cmdDefaults("cmdDefaults", "&Defaults"),
      cmdCancel("cmdCancel", "&Cancel"),
      session_(session),
      state_(session.State()),
      exportFiles_(exportFiles),
      mainBoard_(mainBoard) {
    Colors.SetGeometry(2, 21, 18, 57);
    Colors.SetBackColor(7);

    int tab = 0;
    forms::OptionButton& item0 = optItem[0];
    item0.SetGeometry(0, 0, 1, 17);
    item0.SetCaption(kItemCaptions[0]);
    item0.SetTabIndex(tab++);
    Colors.Add(item0);
    for (int k = 1; k < kItems; ++k) {
        forms::OptionButton& item = optItem.Load(k);
        item.SetGeometry(ItemRow(k), 0, 1, 17);
        item.SetCaption(kItemCaptions[k]);
        item.SetTabIndex(tab++);
        item.SetVisible(true);
    }

    // OnLoad makes the other 63 preview squares from this one, so what they have in common is set
    // here and only their place and caption later.
    forms::Label& square0 = lblSquare[0];
    square0.SetGeometry(4, 0, 1, 3);
    square0.SetAlignment(2);
    square0.SetUseMnemonic(false);
    square0.SetShowsPieces(true);
    square0.SetTabIndex(tab++);
    Colors.Add(square0);

    picColors.SetGeometry(0, 24, 16, 16);
    picColors.SetBackColor(0);
    picColors.SetTabIndex(tab++);
    Colors.Add(picColors);
    // The colour buttons belong to picColors and not to the form, which keeps them a group apart
    // from the items: choosing a colour must leave the chosen item on, since OnColorClick looks
    // for it.
    forms::OptionButton& colour0 = optColor[0];
    picColors.Add(colour0);
    for (int n = 0; n < 16; ++n) {
        forms::OptionButton& colour = n == 0 ? colour0 : optColor.Load(n);
        colour.SetGeometry(n, 0, 1, 16);
        colour.SetCaption(kColourNames[n]);
        colour.SetBackColor(n);
        // White text on colours 0 to 9 and blue text on 10 to 15, so a caption never has the
        // colour of its own background.
        colour.SetForeColor(n <= 9 ? 15 : 1);
        colour.SetTabIndex(n);
        colour.SetVisible(true);
    }

    cmdSave.SetGeometry(0, 41, 3, 14);
    cmdDefaults.SetGeometry(3, 41, 3, 14);
    cmdCancel.SetGeometry(6, 41, 3, 14);
    for (forms::CommandButton* b : {&cmdSave, &cmdDefaults, &cmdCancel}) {
        b->SetTabIndex(tab++);
        Colors.Add(*b);
    }
    cmdCancel.SetCancel(true);  // Esc leaves without saving

    Colors.Load = [this] { OnLoad(); };
    optItem.Click = [this](int k) { OnItemClick(k); };
    optColor.Click = [this](int n) { OnColorClick(n); };
    cmdSave.Click = [this] { OnSave(); };
    cmdDefaults.Click = [this] { OnDefaults(); };
    cmdCancel.Click = [this] { OnCancel(); };
}

bool ColorsWindow::ShowColors() {
    // Only OnSave sets this again, so leaving by Cancel answers false.
    changed_ = false;
    Colors.ShowModal();
    return changed_;
}

void ColorsWindow::OnLoad() {
    for (int i = 1; i < 64; ++i) {
        forms::Label& square = lblSquare.Load(i);
        square.SetGeometry(i / 8 + 4, (i % 8) * 3, 1, 3);
        square.SetVisible(true);
    }
    for (int i = 0; i < 64; ++i) lblSquare[i].SetCaption(PreviewCaption(i));

    // The pending colours are filled before "White Squares" is chosen: choosing it marks the
    // colour the light squares have now, and the preview is painted from the settings.
    PendingWhiteSquareColor = state_.WhiteSquareColor;
    PendingBlackSquareColor = state_.BlackSquareColor;
    PendingWhitePieceColor = state_.WhitePieceColor;
    PendingBlackPieceColor = state_.BlackPieceColor;
    PendingLastMoveColor = state_.LastMoveColor;
    PendingCheckColor = state_.CheckColor;
    optItem[0].SetValue(true);
    RefreshPreview();
    optItem[0].SetFocus();
}

void ColorsWindow::RefreshPreview() {
    for (int i = 0; i < 64; ++i) {
        forms::Label& square = lblSquare[i];
        square.SetBackColor(IsLightSquare(i) ? PendingWhiteSquareColor : PendingBlackSquareColor);
        // Squares 0 to 23 are the three rows with Black's pieces and 40 to 63 those with White's;
        // the two rows between show no piece and need no text colour.
        if (i < 24) square.SetForeColor(PendingBlackPieceColor);
        if (i >= 40) square.SetForeColor(PendingWhitePieceColor);
    }
    // The highlights come after the loop, which has just given these squares their plain colours
    // and would otherwise paint over them.
    lblSquare[kPreviewLastMoveFrom].SetBackColor(PendingLastMoveColor);
    lblSquare[kPreviewLastMoveTo].SetBackColor(PendingLastMoveColor);
    lblSquare[kPreviewCheck].SetBackColor(PendingCheckColor);
}

// Returns a reference, so OnItemClick reads and OnColorClick writes through the same mapping. A
// number outside 0 to 4 means the check colour.
int& ColorsWindow::PendingOf(int k) {
    switch (k) {
    case 0: return PendingWhiteSquareColor;
    case 1: return PendingBlackSquareColor;
    case 2: return PendingWhitePieceColor;
    case 3: return PendingBlackPieceColor;
    case 4: return PendingLastMoveColor;
    default: return PendingCheckColor;
    }
}

// The mask keeps the index within the 16 buttons: 7 stays 7, and 23 would give 7.
void ColorsWindow::OnItemClick(int k) { optColor[PendingOf(k) & 15].SetValue(true); }

void ColorsWindow::OnColorClick(int n) {
    // With no item chosen the loop changes nothing and the preview is painted as it was.
    for (int k = 0; k < kItems; ++k) {
        if (optItem[k].Value()) {
            PendingOf(k) = n;
            break;
        }
    }
    RefreshPreview();
}

// Touches the pending colours and the preview only; the state and the main board keep theirs until
// OnSave.
void ColorsWindow::OnDefaults() {
    PendingWhiteSquareColor = kDefaultWhiteSquareColor;
    PendingBlackSquareColor = kDefaultBlackSquareColor;
    PendingWhitePieceColor = kDefaultWhitePieceColor;
    PendingBlackPieceColor = kDefaultBlackPieceColor;
    PendingLastMoveColor = core::kDefaultLastMoveColor;
    PendingCheckColor = core::kDefaultCheckColor;
    RefreshPreview();
}

// Has to run before the new colours reach the state, because the old White piece colour is what
// identifies White's labels. With 15 in the state and 14 pending, a label showing 15 turns to 14,
// and one showing another colour takes the pending Black colour.
void ColorsWindow::RecolourMainBoard() {
    if (!mainBoard_) return;
    for (int i : mainBoard_->Indices()) {
        if (i < 0 || i > 63) continue;
        forms::Label& square = (*mainBoard_)[i];
        square.SetBackColor(IsLightSquare(i) ? PendingWhiteSquareColor : PendingBlackSquareColor);
        // Pieces are told apart by colour: what showed the White colour is White.
        square.SetForeColor(square.ForeColor() == state_.WhitePieceColor ? PendingWhitePieceColor
                                                                          : PendingBlackPieceColor);
    }
}

void ColorsWindow::OnSave() {
    RecolourMainBoard();
    const std::array<int, 6> before = {state_.WhitePieceColor,  state_.BlackPieceColor,
                                       state_.WhiteSquareColor, state_.BlackSquareColor,
                                       state_.LastMoveColor,    state_.CheckColor};
    // Same order as the array before it, pieces ahead of squares, unlike the item numbers. The two
    // are compared element by element, and SaveBoardColors receives the values in this order too.
    const std::array<int, 6> after = {PendingWhitePieceColor,  PendingBlackPieceColor,
                                      PendingWhiteSquareColor, PendingBlackSquareColor,
                                      PendingLastMoveColor,    PendingCheckColor};
    // Records whether the colours differ, not whether they could be stored: saving without a
    // change answers false.
    changed_ = before != after;
    // Hidden before the save, so a message about a failure comes up after the dialog is gone.
    Colors.Hide();

    const platform::Status saved = session_.SaveBoardColors(
        {after[0], after[1], after[2], after[3], after[4], after[5]}, exportFiles_);
    if (!saved) forms::MsgBox(saved.message, forms::kMbOkOnly, kColorsCaption);
}

void ColorsWindow::OnCancel() { Colors.Hide(); }

}  // namespace ui
