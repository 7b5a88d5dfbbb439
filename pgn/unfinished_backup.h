#pragma once
// The .BAK file a revision of a PGN file leaves beside it when it is stopped before it
// finishes. One that holds other bytes than the file may be the only complete copy of the
// games: no revision replaces it, and opening the file says so.
#include <cstdint>
#include <string>

#include "platform/byte_file.h"

namespace pgn {

// Whether the file at `path` holds exactly the first `size` bytes of `file` and no more.
bool HoldsSameBytes(const platform::ByteFile& file, std::int64_t size, const std::string& path);

// What to tell the user on opening `pgnPath` (open as `pgnFile`) when a .BAK file beside it,
// left by a revision that did not finish, holds other bytes than the file: that backup may be
// the only complete copy of the games, and no revision replaces it. Empty when there is no
// such backup.
std::string UnfinishedBackupNotice(const std::string& pgnPath, const platform::ByteFile& pgnFile);

}  // namespace pgn
