// What an engine prints: every line as an info line, its best line played out as SAN from the
// starting position and from a middle-game position, and its score and speed as text.
#include <cstdint>

#include "engine/analysis_line.h"
#include "engine/uci_info.h"
#include "fuzz_support.h"
#include "pgn/fen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const position::PositionRecord kStarts[] = {
        pgn::ReadStartFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1").position,
        pgn::ReadStartFen("r3k2r/1P3pp1/8/2pP4/8/8/6p1/R3K2R w KQkq c6 0 30").position,
    };
    for (const std::string& line : fuzz::SplitLines(fuzz::AsText(data, size))) {
        const auto info = engine::ParseInfoLine(line);
        if (!info) continue;
        for (const std::string& move : info->pv) FUZZ_CHECK(engine::LooksLikeUciMove(move));
        for (const position::PositionRecord& start : kStarts) {
            const auto words = engine::LineToSan(start, info->pv);
            FUZZ_CHECK(words.size() <= info->pv.size());
            FUZZ_CHECK(engine::FitWords(words, 50).size() <= 50);
            (void)engine::CheckAnalysable(start);
        }
        if (info->score) {
            FUZZ_CHECK(!engine::ScoreText(*info->score, true).empty());
            FUZZ_CHECK(!engine::ScoreText(*info->score, false).empty());
        }
        if (info->nps) FUZZ_CHECK(!engine::SpeedText(*info->nps).empty());
    }
    return 0;
}
