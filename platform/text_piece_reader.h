#pragma once
// A pass over the whole text of a file read with pread on several threads: the text is cut
// into pieces of one size, each read and worked on by whichever thread is free, and handed
// over in file order on the calling thread. Only a few pieces per thread are read ahead of
// the one handed over, so the memory held stays bounded whatever the file's size.
#include <cstddef>
#include <string>

#include "platform/byte_file.h"
#include "platform/text_pieces.h"

namespace platform {

// Bytes readable after each piece's text given to `work` (TextPiece::readableAfter).
constexpr std::size_t kTextPieceSlack = 64;

// Reads the text of `file`, Size() bytes as the pass starts, in pieces of `pieceSize` bytes
// (the last one shorter) on `threads` threads of their own; with fewer than one thread, or
// without `work`, every piece is read and handed over on the caller's thread. A read error,
// or a file that has become shorter, ends the pass as Failed, with `error` saying why.
TextPassEnd ReadTextPieces(const ByteFile& file, std::size_t pieceSize, int threads,
                           const TextPieceCalls& calls, std::string& error);

}  // namespace platform
