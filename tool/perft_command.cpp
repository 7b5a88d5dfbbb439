// annotrix-tool perft FEN DEPTH [--divide]: counts the leaves of the legal-move tree.
#include <charconv>
#include <cstdio>
#include <string>

#include "pgn/fen.h"
#include "position/legality.h"
#include "position/perft.h"
#include "tool/commands.h"

namespace {

constexpr int kDepthLimit = 12;

// Eight ranks of eight squares each, separated by "/". The program's reader counts squares
// straight through the separators; a command-line check is stricter about the layout.
bool RanksAreWellFormed(const std::string& fen) {
    std::string placement = fen.substr(0, fen.find(' '));
    int ranks = 1, squares = 0;
    for (char c : placement) {
        if (c == '/') {
            if (squares != 8) return false;
            ++ranks, squares = 0;
        } else {
            squares += (c >= '1' && c <= '8') ? c - '0' : 1;
        }
    }
    return ranks == 8 && squares == 8;
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "annotrix-tool perft: %s\n", message.c_str());
    return 2;
}

}  // namespace

int RunPerftCommand(const std::vector<std::string>& args) {
    bool divide = false;
    std::vector<std::string> positional;
    for (const std::string& a : args) {
        if (a == "--divide") divide = true;
        else positional.push_back(a);
    }
    if (positional.size() != 2) return Refuse("usage: annotrix-tool perft FEN DEPTH [--divide]");

    const std::string& depthText = positional[1];
    int depth = -1;
    auto [end, err] = std::from_chars(depthText.data(), depthText.data() + depthText.size(), depth);
    if (err != std::errc() || end != depthText.data() + depthText.size() || depth < 0 ||
        depth > kDepthLimit)
        return Refuse("DEPTH must be a whole number from 0 to " + std::to_string(kDepthLimit) +
                      ", not '" + depthText + "'");

    // Read onto an empty board so that nothing but the FEN itself decides the position.
    position::PositionRecord empty;
    pgn::FenReadResult fen = pgn::ReadFen(positional[0], empty);
    if (!fen.ok) return Refuse("malformed FEN '" + positional[0] + "'");
    if (fen.squaresDescribed != 64 || !RanksAreWellFormed(positional[0]))
        return Refuse("the FEN placement must describe 8 ranks of 8 squares, in '" +
                      positional[0] + "'");
    const position::PositionRecord& start = fen.position;
    if (start.SideToMove != 'W' && start.SideToMove != 'B')
        return Refuse("the side to move must be w or b");
    if (fen.whiteKings != 1 || fen.blackKings != 1)
        return Refuse("the position needs exactly one white and one black king");
    const bool whiteToMove = start.SideToMove == 'W';
    if (position::IsSquareAttacked(start, start.KingSquares[whiteToMove ? 1 : 0],
                                   whiteToMove ? position::kBlack : position::kWhite))
        return Refuse("the side not to move is in check");

    if (!divide) {
        std::printf("%llu\n", static_cast<unsigned long long>(position::Perft(start, depth)));
        return 0;
    }
    std::uint64_t total = 0;
    for (const auto& d : position::PerftDivide(start, depth)) {
        std::printf("%s: %llu\n", d.move.c_str(), static_cast<unsigned long long>(d.nodes));
        total += d.nodes;
    }
    std::printf("\nNodes searched: %llu\n", static_cast<unsigned long long>(total));
    return 0;
}
