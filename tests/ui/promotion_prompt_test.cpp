// The promotion prompt driven through the headless backend's box answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/headless_backend.h"
#include "forms/message_box.h"
#include "position/legal_moves.h"
#include "position/move_execution.h"
#include "ui/promotion_prompt.h"

namespace ui {
namespace {

// White has just moved a pawn to b8: buffer 1 still has White to move, buffer 2 the pawn.
position::PositionBuffers PawnOnB8() {
    position::PositionBuffers buffers;
    position::SetInitialPosition(buffers);
    // The initial position has a black knight on b8, so both the piece and the colour are
    // overwritten. Index 1 being b8 puts a8 at index 0, with the far rank first.
    buffers[2].Squares[1].Piece = 'P';
    buffers[2].Squares[1].Colour = position::Side::White;
    return buffers;
}

// Flattens the box log into one list in the order shown. The "ask: " prefix keeps input boxes
// apart from plain messages, so a single comparison checks wording, kind and sequence together.
std::vector<std::string> MessagesShown(const forms::HeadlessBackend& backend) {
    std::vector<std::string> shown;
    for (const forms::BoxRecord& box : backend.Boxes())
        shown.push_back(box.input ? "ask: " + box.text : box.text);
    return shown;
}

TEST(PromotionPrompt, AsksUntilOneOfTheFourPiecesIsChosen) {
    struct Case {
        std::vector<std::string> answers;
        char piece;
        std::vector<std::string> shown;
    };
    const std::string ask = "ask: Promote Pawn to: Q, R, B or N:";
    const std::vector<Case> cases = {
        {{"q"}, 'Q', {ask}},
        {{"Queen"}, 'Q', {ask}},
        {{"n"}, 'N', {ask}},
        {{"K", "x", "1", "r"}, 'R',
         {ask, "You must select a Q R B or N!", ask, "You must select a Q R B or N!", ask,
          "You must select a Q R B or N!", ask}},
        {{"", "b"}, 'B', {ask, "You must select a piece!", ask}},
    };
    for (const Case& c : cases) {
        forms::HeadlessBackend backend;
        forms::Application app(backend);
        // Each answer but the last is rejected and followed by a message that needs its own OK.
        // For K, x, 1, r that makes four input answers and three OKs, which gives the seven boxes
        // listed in the case.
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            backend.PushInputAnswer(c.answers[i]);
            if (i + 1 < c.answers.size()) backend.PushBoxAnswer(forms::kIdOk);
        }
        position::PositionBuffers buffers = PawnOnB8();
        EXPECT_TRUE(PromotePawnByPrompt(buffers)) << c.answers.front();
        EXPECT_EQ(buffers[2].Squares[1].Piece, c.piece) << c.answers.front();
        EXPECT_EQ(buffers[2].Squares[1].Colour, position::Side::White);
        EXPECT_EQ(MessagesShown(backend), c.shown) << c.answers.front();
        EXPECT_FALSE(backend.Starved());
    }
}

// The starting position has only black pieces on the far rank, so the prompt must return false,
// open no box and leave buffer 2 equal to the copy taken before the call.
TEST(PromotionPrompt, AsksNothingWithoutAPawnOnTheFarRank) {
    forms::HeadlessBackend backend;
    forms::Application app(backend);
    position::PositionBuffers buffers;
    position::SetInitialPosition(buffers);
    const position::PositionRecord before = buffers[2];
    EXPECT_FALSE(PromotePawnByPrompt(buffers));
    EXPECT_TRUE(backend.Boxes().empty());
    EXPECT_EQ(buffers[2], before);
}

TEST(PromotionPrompt, AClosingProgramEndsTheQuestionWithoutAPiece) {
    // No answer scripted: the box finds no input, the application quits, and the prompt must
    // not ask forever.
    forms::HeadlessBackend backend;
    forms::Application app(backend);
    position::PositionBuffers buffers = PawnOnB8();
    // False covers both ways of ending without a promotion: no pawn to promote, and a quit during
    // the question. The pawn stays a 'P' here, so no default piece is put in its place.
    EXPECT_FALSE(PromotePawnByPrompt(buffers));
    EXPECT_EQ(buffers[2].Squares[1].Piece, 'P');
}

}  // namespace
}  // namespace ui
