// Every way of writing an export on a small file system that is full: the single export
// (overwrite and append), the multiple export, Publish Game and Publish All. Each one tells
// the user (a message naming the file and the reason) and loses nothing: the files hold their
// old content (a multiple export: its old content and whole games only), and no temporary file
// is left beside them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "../platform/small_disk.h"
#include "export/export_single.h"
#include "export/multiple_export.h"
#include "export/publish_all.h"
#include "export/publish_game.h"
#include "export/publish_lists.h"
#include "export_test_files.h"
#include "position/position_record.h"

namespace {

using disk_test::ReadFile;
using disk_test::SmallDisk;

const std::string kOld = "old content\r\n";
const std::string kNoSpace = std::strerror(ENOSPC);

// Games enough that their export is many pages long.
std::string ManyGames(int count) {
    std::string text;
    for (int g = 1; g <= count; ++g) {
        text += "[Event \"Game " + std::to_string(g) + "\"]\n[White \"White" + std::to_string(g) +
                "\"]\n[Black \"Black\"]\n[Result \"1-0\"]\n[ECO \"C" + std::to_string(20 + g % 70) +
                "\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 {the Spanish} a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 "
                "7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 1-0\n\n";
    }
    return text;
}

// Names on the disk besides the filler and the files the test made.
int StrayEntries(const SmallDisk& disk, int made) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(disk.PathOf(""))) ++n;
    return n - 1 - made;
}

void ExpectTold(const std::string& message, const std::string& file) {
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_NE(message.find(kNoSpace), std::string::npos) << message;
}

TEST(ExportDiskFullTest, SingleExportOverwriteAndAppendKeepTheOldContent) {
    SmallDisk disk(64 * 1024);
    REQUIRE_SMALL_DISK(disk);
    const std::string out = disk.Write("export.txt", kOld);
    const std::string text(20000, 'm');
    disk.FillLeaving(4096);

    platform::Status r = exporting::OverwriteExportText(out, text);
    EXPECT_FALSE(r.ok);
    ExpectTold(r.message, out);
    EXPECT_EQ(ReadFile(out), kOld);
    EXPECT_EQ(StrayEntries(disk, 1), 0);

    r = exporting::AppendExportText(out, text);
    EXPECT_FALSE(r.ok);
    ExpectTold(r.message, out);
    EXPECT_EQ(ReadFile(out), kOld);

    // A new file that does not fit is not left behind half written.
    const std::string fresh = disk.PathOf("fresh.txt");
    r = exporting::OverwriteExportText(fresh, text);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(disk_test::FileExists(fresh));
    EXPECT_EQ(StrayEntries(disk, 1), 0);

    disk.Unfill();
    EXPECT_TRUE(exporting::AppendExportText(out, text).ok);
    EXPECT_EQ(ReadFile(out), kOld + text);
}

TEST(ExportDiskFullTest, MultipleExportKeepsWholeGamesOnly) {
    SmallDisk disk(128 * 1024);
    REQUIRE_SMALL_DISK(disk);
    export_test::IndexedFile f(ManyGames(200));
    exporting::SelectionCriteria every;
    exporting::MultipleExportOptions options;
    options.lineEnding = f.indexed.lineEnding;
    options.pieceSize = 2000;  // several records a piece, several pieces

    // What the export writes with room enough.
    const std::string reference = f.PathOf("reference.pgn");
    exporting::MultipleExportResult r =
        exporting::ExportMultiple(reference, every, f.pgnFile, f.index, options);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.exported, 200);
    const std::string all = ReadFile(reference);

    const std::string out = disk.Write("multi.pgn", kOld);
    disk.FillLeaving(16 * 1024);
    ASSERT_LT(disk.FreeBytes(), static_cast<std::int64_t>(all.size()));
    r = exporting::ExportMultiple(out, every, f.pgnFile, f.index, options);
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.ok);
    ExpectTold(r.message, out);
    EXPECT_NE(r.message.find(std::to_string(r.exported) + " game"), std::string::npos) << r.message;

    const std::string now = ReadFile(out);
    ASSERT_TRUE(now.compare(0, kOld.size(), kOld) == 0);
    const std::string added = now.substr(kOld.size());
    EXPECT_GT(r.exported, 0);
    EXPECT_LT(r.exported, 200);
    ASSERT_EQ(all.compare(0, added.size(), added), 0) << "the games written are not as exported";
    EXPECT_EQ(all.compare(added.size(), 7, "[Event "), 0) << "the file does not end on a whole game";
    std::int64_t games = 0;
    for (std::size_t at = added.find("[Event "); at != std::string::npos; at = added.find("[Event ", at + 1)) ++games;
    EXPECT_EQ(games, r.exported);
}

TEST(ExportDiskFullTest, PublishGameIsNotLeftHalfWritten) {
    SmallDisk disk(64 * 1024);
    REQUIRE_SMALL_DISK(disk);
    const std::string out = disk.Write("book.txt", kOld);
    std::string moves;
    for (int i = 0; i < 60; ++i) moves += "Nf3 Nf6 Ng1 Ng8 {back again, a comment with a diagram} ";
    position::PositionRecord start;
    position::WriteInitialPosition(start);
    pgn::GameHeader header;
    header.White = "Long";
    header.Black = "Game";
    ASSERT_GT(exporting::PublishedGameText(header, moves, start, false).text.size(), 8192u);
    disk.FillLeaving(4096);

    const exporting::PublishGameResult r = exporting::PublishGame(out, header, moves, start, false);
    EXPECT_FALSE(r.written);
    ExpectTold(r.message, out);
    EXPECT_EQ(ReadFile(out), kOld);
    EXPECT_EQ(StrayEntries(disk, 1), 0);
}

TEST(ExportDiskFullTest, PublishAllLeavesNoTrace) {
    SmallDisk disk(128 * 1024);
    REQUIRE_SMALL_DISK(disk);
    export_test::IndexedFile f(ManyGames(40));
    const std::string book = disk.PathOf("book.txt");
    const exporting::ListFileNames lists = exporting::ListFileNamesFor(book);
    disk_test::WriteFile(book, kOld);
    disk_test::WriteFile(lists.eco, "old eco list\r\n");
    disk_test::WriteFile(lists.players, "old player list\r\n");

    // The size of the publication, from a run with room enough.
    const exporting::PublishAllResult full =
        exporting::PublishAll(f.PathOf("book.txt"), f.pgnFile, f.index);
    ASSERT_TRUE(full.ok) << full.message;
    const auto bookPages = static_cast<std::int64_t>(
        (kOld.size() + ReadFile(f.PathOf("book.txt")).size() + 4095) / 4096);
    ASSERT_GT(bookPages, 4);

    // No room at all; room for half the games; room for every game but not for the lists.
    for (const std::int64_t leave : {std::int64_t{0}, bookPages / 2 * 4096, (bookPages - 1) * 4096}) {
        SCOPED_TRACE("free bytes left: " + std::to_string(leave));
        disk.Unfill();
        disk.FillLeaving(leave);
        const exporting::PublishAllResult r =
            exporting::PublishAll(book, f.pgnFile, f.index);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(kNoSpace), std::string::npos) << r.message;
        EXPECT_TRUE(ReadFile(book) == kOld) << ReadFile(book).size() << " bytes";
        EXPECT_EQ(ReadFile(lists.eco), "old eco list\r\n");
        EXPECT_EQ(ReadFile(lists.players), "old player list\r\n");
        EXPECT_EQ(StrayEntries(disk, 3), 0);
    }

    disk.Unfill();
    const exporting::PublishAllResult r = exporting::PublishAll(book, f.pgnFile, f.index);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.published, 40);
}

}  // namespace
