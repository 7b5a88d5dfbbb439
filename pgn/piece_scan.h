#pragma once
// The indexer's pass over a compressed file whose text is decoded once, piece by piece, in
// file order (platform::ByteFile::DecodeWholeText): each piece is scanned by the block
// scanner as it comes, without the text being decoded a second time.
//
// The scanner reads a whole file; here it reads stretches of the text held in memory, cut
// where a blank line is followed by a tag line. The splitter goes on from one stretch to the
// next. A cut is kept only when the scanner's state there is what a new file starts with: the
// last game's lines are read again from its first line, following its brace comments, and a
// cut inside a comment (a comment holding a blank line and a tag-like line) is dropped, the
// stretch then running on to a later cut. Pieces are scanned between their first and last cuts
// on the threads that decoded them; the short stretches across their ends on the caller's.
#include <cstdint>
#include <functional>

#include "pgn/index_scan.h"

namespace pgn {

struct PieceScanResult {
    IndexScanResult scan;
    // No cut was found in much text (one enormous game, or lines that never meet the cut's
    // pattern): the pass decoded the whole text without indexing it; index the file as usual.
    bool gaveUp = false;
};

// Decodes `file`'s text once and feeds it all into `splitter`, finishing it at the end of the
// text (the game still open there is passed to `gameDone` too); `gameDone` as for
// ScanFileIntoGames. `progress` (may be empty) is called after each piece with the file bytes
// decoded and the file's size; returning false stops the pass (scan.stopped).
PieceScanResult ScanTextPiecesIntoGames(
    platform::ByteFile& file, std::size_t bufferSize, GameSplitter& splitter,
    const std::function<bool(const SplitGame&, std::string& error)>& gameDone,
    const std::function<bool(std::int64_t done, std::int64_t total)>& progress,
    ScanInstructions instructions = ScanInstructions::Widest);

}  // namespace pgn
