// The session's modes and the commands each one offers.
#include "core/session.h"

#include <algorithm>

#include "pgn/fen.h"
#include "pgn/record_file_store.h"
#include "platform/file_status.h"
#include "position/legal_moves.h"
#include "position/legality.h"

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

void EnterSetup(AppState& state) {
    if (state.SetupMode) return;
    state.SetupMode = true;
    state.SetupReturnsToPgn = state.PgnMode;
    state.PgnMode = false;
}

void LeaveSetup(AppState& state) {
    if (!state.SetupMode) return;
    state.SetupMode = false;
    state.PgnMode = state.SetupReturnsToPgn;
    state.SetupReturnsToPgn = false;
}

std::string StartGameFrom(AppState& state, const position::PositionRecord& start, bool setUp) {
    LeaveSetup(state);
    if (state.AnalysisMode) EndAnalysis(state);
    state.PgnMode = false;
    state.PgnFile.Close();
    state.GameIndexFile.Close();

    position::PositionBuffers& buffers = state.PositionBuffers;
    buffers[1] = start;
    position::CopyPosition(buffers, position::kCopyCurrentToWork);
    const bool white = start.SideToMove == 'W';
    state.SideToMoveInCheck = position::IsSquareAttacked(
        start, start.KingSquares[white ? 0 : 1], white ? position::kWhite : position::kBlack);
    state.LastPly = state.CurrentPly = state.ChosenPly = 1;
    state.SetupGame = setUp;
    if (setUp) state.StartFen = pgn::PositionToFen(start, 1);
    state.LegalMovesText = position::ListLegalMoves(buffers).text;

    // Record 1 is the start; later records of the store are no longer read.
    pgn::RecordFilePositionStore store(state.PlyStoreFile);
    return store.WritePly(1, buffers[1]) ? std::string() : store.LastError();
}

pgn::LoadedGame ShowGame(AppState& state, std::int64_t n) {
    pgn::RecordFilePositionStore store(state.PlyStoreFile);
    pgn::LoadedGame game =
        pgn::LoadGame(state.PgnFile, state.GameIndexFile, n, state.PositionBuffers, store);
    if (!game.ok) return game;
    state.CurrentGameRecord = game.record;
    state.SetupGame = game.header.SetupGame;
    state.StartFen = game.header.StartFen;
    state.GameFileTags = game.header.FileTags;
    // The store now holds this game's positions, however far the replay got.
    state.LastPly = game.replay.LastPly < 1 ? 1 : game.replay.LastPly;
    state.SideToMoveInCheck = game.replay.SideToMoveInCheck;
    state.CurrentPly = std::clamp(state.CurrentPly, 1, state.LastPly);
    return game;
}

int PlyToShow(int plySelection, int chosenPly, int currentPly, int lastPly) {
    const int last = std::max(lastPly, 1);
    int ply;
    if (plySelection == 999)
        ply = last;
    else if (plySelection > 0)
        ply = plySelection;
    else if (plySelection < 0)
        ply = last + plySelection;
    else if (chosenPly > 0)
        ply = chosenPly;
    else
        ply = currentPly == 0 ? 1 : currentPly;
    return std::clamp(ply, 1, last);
}

std::string BeginAnalysis(AppState& state) {
    // The store is made first, so that a failure leaves the game as it was.
    platform::RecordFile& file = state.AnalysisStoreFile;
    file.Close();
    platform::RemoveFileIfExists(state.AnalysisStorePath);
    const int start = state.CurrentPly;
    pgn::RecordFilePositionStore store(file);
    if (!file.Open(state.AnalysisStorePath, static_cast<int>(position::kPositionRecordSize), true) ||
        !store.WritePly(start, state.PositionBuffers[1])) {
        const std::string why = file.LastError();
        file.Close();
        platform::RemoveFileIfExists(state.AnalysisStorePath);
        return why.empty() ? "The analysis store could not be made" : why;
    }
    state.AnalysisMode = true;
    state.AnalysisReturnPly = start;
    state.GameStartFen = state.StartFen;
    state.StartFen = pgn::PositionToFen(state.PositionBuffers[1], 1);
    // The analysis line starts here: the step buttons and the moves see only its positions.
    state.GameLastPly = state.LastPly;
    state.LastPly = start;
    state.PgnMode = false;
    return {};
}

void EndAnalysis(AppState& state) {
    state.AnalysisMode = false;
    state.StartFen = state.GameStartFen;
    state.LastPly = state.GameLastPly;
    state.AnalysisStoreFile.Close();
    platform::RemoveFileIfExists(state.AnalysisStorePath);
}

}  // namespace core
