// annotrix-tool perft FEN DEPTH [--divide]: counts the leaves of the legal-move tree.
#include <charconv>
#include <cstdio>
#include <string>

#include "pgn/fen.h"
#include "position/perft.h"
#include "tool/commands.h"

namespace {

constexpr int kDepthLimit = 12;

int Refuse(const std::string& message) {
    std::fprintf(stderr, "annotrix-tool perft: %s\n", message.c_str());
    return 2;
}

}  // namespace

// The FEN contains spaces, so it has to arrive quoted as one argument: unquoted, its six fields
// and the depth would make seven positionals and be refused. --divide may stand anywhere, but any
// other option, such as --div, is kept as a positional and so upsets the count too.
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
    // from_chars neither skips spaces nor throws. For "5x" it reads 5 and stops at the x, so the
    // end check is what refuses it; "-1" parses and falls to the range check, and a number too big
    // for int sets err.
    auto [end, err] = std::from_chars(depthText.data(), depthText.data() + depthText.size(), depth);
    if (err != std::errc() || end != depthText.data() + depthText.size() || depth < 0 ||
        depth > kDepthLimit)
        return Refuse("DEPTH must be a whole number from 0 to " + std::to_string(kDepthLimit) +
                      ", not '" + depthText + "'");

    // The position is read and held to the rules exactly as a game's start position is.
    pgn::FenReadResult fen = pgn::ReadStartFen(positional[0]);
    if (!fen.ok) return Refuse(fen.message + ": " + fen.reason + ", in '" + positional[0] + "'");
    const position::PositionRecord& start = fen.position;

    if (!divide) {
        std::printf("%llu\n", static_cast<unsigned long long>(position::Perft(start, depth)));
        return 0;
    }
    // The total is the sum of the lines printed, so no second count of the tree is run.
    std::uint64_t total = 0;
    for (const auto& d : position::PerftDivide(start, depth)) {
        std::printf("%s: %llu\n", d.move.c_str(), static_cast<unsigned long long>(d.nodes));
        total += d.nodes;
    }
    std::printf("\nNodes searched: %llu\n", static_cast<unsigned long long>(total));
    return 0;
}
