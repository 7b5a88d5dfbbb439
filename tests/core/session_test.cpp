// The session's modes and the commands each mode offers, without a window.
#include <gtest/gtest.h>

#include "core/session.h"

namespace core {
namespace {

TEST(Session, ModeOfPutsSetupBeforeTheModeItReturnsTo) {
    AppState s;
    EXPECT_EQ(ModeOf(s), SessionMode::Entry);
    s.PgnMode = true;
    EXPECT_EQ(ModeOf(s), SessionMode::Pgn);
    s.PgnMode = false;
    s.AnalysisMode = true;
    EXPECT_EQ(ModeOf(s), SessionMode::Analysis);
    s.SetupMode = true;
    EXPECT_EQ(ModeOf(s), SessionMode::Setup);
}

TEST(Session, CommandsFollowTheMode) {
    struct Case {
        SessionMode mode;
        bool fileOpen;
        bool revise, analyze, resume, publishAll, find, setPly, setupChecked, pgnItems;
    } cases[] = {
        {SessionMode::Entry, false, true, false, false, false, true, true, false, false},
        {SessionMode::Pgn, true, true, true, false, true, true, true, false, true},
        {SessionMode::Pgn, false, true, false, false, false, true, true, false, true},
        {SessionMode::Analysis, true, false, false, true, false, true, true, false, false},
        {SessionMode::Setup, true, false, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const CommandStates s = CommandsFor(c.mode, c.fileOpen);
        EXPECT_EQ(s.revise, c.revise);
        EXPECT_EQ(s.analyze, c.analyze);
        EXPECT_EQ(s.resume, c.resume);
        EXPECT_EQ(s.publishAll, c.publishAll);
        EXPECT_EQ(s.findGame, c.find);
        EXPECT_EQ(s.findNext, c.find);
        EXPECT_EQ(s.setPlyToDisplay, c.setPly);
        EXPECT_EQ(s.setupChecked, c.setupChecked);
        EXPECT_EQ(s.pgnItemsVisible, c.pgnItems);
    }
}

}  // namespace
}  // namespace core
