#pragma once
// Writing the game in the window back into its PGN file.
//
// The new file is built beside the PGN file under the .TMP name: the bytes before the revised
// game and the bytes after it are copied exactly as they are (line ends, indentation, blank
// lines, a missing final line end), and the revised game is written between them with the
// file's own line end on every line. The .TMP file is forced to the disk, the PGN file gets a
// second name, the .BAK name, and the .TMP file is then renamed over the PGN file in one step.
// So at every moment the old content is complete under the PGN name or the .BAK name, and the
// PGN name always holds a complete file. Any failure is reported with the file and the
// system's reason, the PGN file is left exactly as it was, and the .TMP file is removed.
//
// After a successful revision the caller indexes the file again and then removes the .BAK
// file with FinishRevision; if the indexing fails the .BAK file keeps the old content.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pgn/game_index.h"
#include "pgn/line_reader.h"
#include "pgn/revision_io.h"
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
    platform::FileStamp indexedStamp;             // size and time of the file when indexed
    std::int64_t gameCount = 0;                   // games in the index (Max of hscPGNGame)
    std::int64_t gameNumber = 0;                  // the game revised (Value of hscPGNGame)
    GameHeader header;                            // the header controls, SetupGame, StartFen
    bool analysisMode = false;
    std::string movetext;                         // the moves box's text, lines split by CR LF
    std::size_t copyChunkSize = 1 << 20;          // bytes copied per read and write
};

struct RevisionResult {
    bool ok = false;
    std::string message;     // on failure: what went wrong, naming the file and the reason
    std::string warning;     // on success: something the user should still be told
    RevisionNames names;
    std::int64_t newSize = 0;  // bytes of the new PGN file
};

// The bytes written for the revised game: the tag header, an empty line, the wrapped
// movetext and an empty line, every line ending in the file's line end.
std::string RevisedGameText(const GameHeader& header, bool analysisMode,
                            const std::string& movetext, PgnLineEnding ending);

// Replaces game `gameNumber` of the PGN file as described above. Refuses, changing nothing,
// when the file's size or modification time differ from those it had when it was indexed.
RevisionResult RevisePgnFile(const RevisionRequest& request,
                             RevisionIo& io = SystemRevisionIo());

// Removes the .BAK file once the new file has been indexed. Returns an empty string, or the
// failure naming the file.
std::string FinishRevision(const RevisionNames& names, RevisionIo& io = SystemRevisionIo());

}  // namespace pgn
