#pragma once
// The indexer's pass over a file whose text is read once, piece by piece, in file order
// (platform::ByteFile::ReadWholeTextInPieces): a compressed file's pieces as they are
// decoded, a plain file's read on several threads. Each piece is scanned by the block
// scanner as it comes, without the text being read a second time.
//
// The scanner reads a whole file; here it reads stretches of the text held in memory, cut
// where a blank line is followed by a tag line. The splitter goes on from one stretch to the
// next. A cut is kept only when the scanner's state there is what a new file starts with: the
// last game's lines are read again from its first line, following its brace comments, and a
// cut inside a comment (a comment holding a blank line and a tag-like line) is dropped, the
// stretch then running on to a later cut. Pieces are scanned between their first and last cuts
// on the threads that read them; the short stretches across their ends on the caller's.
#include <cstdint>
#include <functional>

#include "pgn/index_scan.h"

namespace pgn {

struct PieceScanResult {
    IndexScanResult scan;
    // No cut was found in much text (one enormous game, or lines that never meet the cut's
    // pattern): index the file as usual. A compressed file's text was decoded to its end
    // (its layout is known now), a plain file's read no further.
    bool gaveUp = false;
};

// Reads `file`'s text once and feeds it all into `splitter`, finishing it at the end of the
// text (the game still open there is passed to `gameDone` too); `gameDone` as for
// ScanFileIntoGames. A plain file is read in pieces of `pieceSize` bytes. `progress` (may be
// empty) is called after each piece with the file bytes read and the file's size; returning
// false stops the pass (scan.stopped). A failed read fails it (scan.error).
PieceScanResult ScanTextPiecesIntoGames(
    platform::ByteFile& file, std::size_t bufferSize, std::size_t pieceSize, GameSplitter& splitter,
    const std::function<bool(const SplitGame&, std::string& error)>& gameDone,
    const std::function<bool(std::int64_t done, std::int64_t total)>& progress,
    ScanInstructions instructions = ScanInstructions::Widest);

}  // namespace pgn
