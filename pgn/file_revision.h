#pragma once
// Writing the game in the window back into its PGN file.
//
// The bytes before the revised game and the bytes after it are kept exactly as they are (line
// ends, indentation, blank lines, a missing final line end), and the revised game is written
// between them as its model writes it: what the user did not change as the file had it, the
// lines the user changed with the file's own line end. Through a symbolic link the file it
// names is revised, with its .TMP and .BAK files beside it, and the link stays.
//
// Usually the new file is built under the .TMP name with the old file's owner, group and
// mode and its extended attributes (the access control list among them), forced to the disk,
// the PGN file gets a second name, the .BAK name, and the .TMP file is renamed over the PGN
// file in one step. A file with other names (hard links), or one whose owner or attributes
// this user cannot give a new file, is written in place instead so that it stays the same
// file: the .BAK file is made a complete copy on the disk first, the new content is then
// written into the file, which is flushed and cut to its length. Either way the old content
// is complete under the PGN name or the .BAK name at every moment, and the .BAK file is
// removed as soon as the new content is complete on the disk.
//
// A file that is read-only, that changed or was replaced since it was indexed, or that is no
// longer there, is refused. Every failure is reported with the file and the system's reason
// and says what became of the file; the .TMP file is always removed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn/game_model.h"
#include "pgn/line_reader.h"
#include "platform/revision_io.h"
#include "pgn/tag_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace pgn {

struct RevisionNames {
    std::string pgnPath;
    std::string tempPath;    // the file name's extension (from its last ".") replaced by .TMP
    std::string backupPath;  // ... and by .BAK; a name without extension gets them appended
    std::string directory;   // the directory holding all three
};

RevisionNames RevisionFileNames(const std::string& pgnPath);

struct RevisionRequest {
    std::string pgnPath;                          // PgnSourceFile
    const platform::ByteFile* pgnFile = nullptr;  // the PGN file, open since it was indexed
    const platform::RecordFile* index = nullptr;  // its game index
    PgnLineEnding lineEnding = kLineEndingNone;   // PgnLineEnding found by the indexing
    platform::FileStamp indexedStamp;             // the file as it was when indexed
    std::int64_t gameCount = 0;                   // games in the index (Max of hscPGNGame)
    std::int64_t gameNumber = 0;                  // the game revised (Value of hscPGNGame)
    GameModel game;                               // the game written in its place
    std::size_t copyChunkSize = 1 << 20;          // bytes copied per read and write
};

// A request to revise game `gameNumber` of a file just indexed into `pgnFile` and `index`, as
// that indexing found it; the caller adds the new header and movetext.
RevisionRequest RevisionRequestFor(const std::string& pgnPath, const platform::ByteFile& pgnFile,
                                   const platform::RecordFile& index, const IndexResult& indexed,
                                   std::int64_t gameNumber);

struct RevisionResult {
    bool ok = false;
    std::string message;     // on failure: what went wrong, naming the file and the reason
    std::string warning;     // on success: something the user should still be told
    RevisionNames names;       // beside the file a link names, when the PGN path is a link
    std::int64_t newSize = 0;  // bytes of the new PGN file
};

// Why a compressed PGN file is never revised (RevisePgnFile refuses it), naming it.
std::string CompressedRevisionMessage(const std::string& pgnPath);

// The bytes written in place of the revised game's lines: the game as its model writes it,
// lines the user changed ending in the file's line end. The blank lines after the game are
// kept as the file has them; an edited game that the next game followed directly gets one.
std::string RevisedGameText(const GameModel& game, PgnLineEnding ending);

// The question asked before a game whose score does not replay is written into the file: the
// messages of ScoreErrors (pgn/game_loader.h), one to a line, and whether to write it anyway.
std::string ScoreErrorQuestion(const std::vector<std::string>& scoreErrors);

// Replaces game `gameNumber` of the PGN file as described above. Refuses, changing nothing,
// when the file is not the one indexed: another device or inode, another size, modification
// or change time.
RevisionResult RevisePgnFile(const RevisionRequest& request,
                             platform::RevisionIo& io = platform::SystemRevisionIo());

}  // namespace pgn
