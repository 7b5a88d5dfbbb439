// The session's modes and the commands each one offers.
#include "core/session.h"

namespace core {

SessionMode ModeOf(const AppState& state) {
    if (state.SetupMode) return SessionMode::Setup;
    if (state.AnalysisMode) return SessionMode::Analysis;
    if (state.PgnMode) return SessionMode::Pgn;
    return SessionMode::Entry;
}

CommandStates CommandsFor(SessionMode mode, bool pgnFileOpen) {
    CommandStates c;
    const bool browsing = mode == SessionMode::Pgn && pgnFileOpen;
    c.pgnItemsVisible = mode == SessionMode::Pgn;
    c.revise = mode == SessionMode::Pgn || mode == SessionMode::Entry;
    c.publishAll = browsing;
    c.analyze = browsing;
    c.resume = mode == SessionMode::Analysis;
    c.findGame = mode != SessionMode::Setup;
    c.findNext = mode != SessionMode::Setup;
    c.setPlyToDisplay = mode != SessionMode::Setup;
    c.setupChecked = mode == SessionMode::Setup;
    return c;
}

CommandStates CommandsFor(const AppState& state) {
    return CommandsFor(ModeOf(state), state.PgnFile.IsOpen());
}

}  // namespace core
