/*
 * Checks the settings as text and as a file. ParseConfiguration turns lines into Settings,
 * ApplyColourRule replaces four zero colours with the defaults, and ConfigurationText writes the
 * lines in a fixed order with CRLF ends. ReadConfiguration and WriteConfiguration do the same on
 * disk, where the colour rule is already applied to what a read returns. The text tests compare
 * whole Settings or whole texts, so a field changed by mistake shows up too. The disk tests each
 * work in a new directory that is removed afterwards.
 */
#include "core/configuration.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "tests/test_files.h"

namespace fs = std::filesystem;
using core::Settings;

namespace {

using test_files::ReadAll;

// Settings after reading `text`, before the colour rule.
struct ParseCase {
    const char* name;
    std::string text;
    Settings expected;
};

// Starts from default Settings, so a case names only the fields its text should change and the
// comparison proves that the others kept their defaults.
Settings With(std::function<void(Settings&)> change) {
    Settings s;
    change(s);
    return s;
}

// A line that cannot be used leaves what earlier lines set: BLACKPIECECOLOR=9 followed by 16 and
// -1 stays 9. An empty value depends on the key: DEFAULTPLAYER= clears the player, while FIGURINE=
// is not a number and is skipped.
TEST(ParseConfiguration, ReadsKeysValuesAndSkipsBadLines) {
    // Numbers are read from the start of the value and rounded, so 3.6 gives 4 and "7 grey" gives
    // 7. Export slots are gathered by number and then closed up: EXPORTFILE2=b alone gives a list
    // of one entry, "b". A slot that is given but empty still counts as an entry, as in {"a", "b",
    // ""}.
    const ParseCase cases[] = {
        {"empty file", "", Settings{}},
        {"keys in any case, values keep case and inner blanks",
         "defaultPlayer =  van der Berg, Anna  \r\nFigurine=1\r\n",
         With([](Settings& s) { s.DefaultPlayer = "van der Berg, Anna"; s.FigurineMode = 1; })},
        {"value keeps everything after the first =", "PGNSOURCEFILE=/g/a=b=c.pgn\r\n",
         With([](Settings& s) { s.PgnSourceFile = "/g/a=b=c.pgn"; })},
        {"later value wins", "PGNDIR=/one\r\nPGNDIR=/two\r\nWHITEPIECECOLOR=4\r\nwhitepiececolor=5\r\n",
         With([](Settings& s) { s.PgnDirectory = "/two"; s.WhitePieceColor = 5; })},
        {"only one colour set, others stay 0", "WHITEPIECECOLOR=4\r\n",
         With([](Settings& s) { s.WhitePieceColor = 4; })},
        {"number at the start of the value, rounded", "BLACKSQUARECOLOR=3.6\r\nWHITESQUARECOLOR=7 grey\r\n",
         With([](Settings& s) { s.BlackSquareColor = 4; s.WhiteSquareColor = 7; })},
        {"DEFAULTPLAYER= empties the player", "DEFAULTPLAYER=Someone\r\nDEFAULTPLAYER=\r\n", Settings{}},
        {"colour outside 0..15 keeps the earlier value",
         "BLACKPIECECOLOR=9\r\nBLACKPIECECOLOR=16\r\nBLACKPIECECOLOR=-1\r\n",
         With([](Settings& s) { s.BlackPieceColor = 9; })},
        {"colour and FIGURINE that are not numbers are skipped",
         "WHITESQUARECOLOR=8\r\nWHITESQUARECOLOR=white\r\nFIGURINE=1\r\nFIGURINE=yes\r\nFIGURINE=\r\n",
         With([](Settings& s) { s.WhiteSquareColor = 8; s.FigurineMode = 1; })},
        {"lines without =, empty lines and unknown keys are skipped one by one",
         "no equals here\r\n\r\n   \r\n=orphan value\r\nCOLOUR=3\r\nPGNDIR=/kept\r\n",
         With([](Settings& s) { s.PgnDirectory = "/kept"; })},
        {"board orientation and highlight colours",
         "FLIPBOARD=1\r\nLASTMOVECOLOR=10\r\nCHECKCOLOR=16\r\nCHECKCOLOR=x\r\n",
         With([](Settings& s) { s.BoardFlipped = true; s.LastMoveColor = 10; })},
        {"FLIPBOARD 0 or not a number leaves the board unflipped", "FLIPBOARD=1\r\nFLIPBOARD=0\r\nFLIPBOARD=no\r\n",
         Settings{}},
        {"LF and lone CR line ends", "PGNDIR=/lf\nFIGURINE=1\rWHITEPIECECOLOR=2",
         With([](Settings& s) { s.PgnDirectory = "/lf"; s.FigurineMode = 1; s.WhitePieceColor = 2; })},
        {"export slots in order", "EXPORTFILE1=a\r\nEXPORTFILE2=b\r\nEXPORTFILE3=\r\n",
         With([](Settings& s) { s.ExportFiles = {"a", "b", ""}; })},
        {"export slots out of order rebuild in slot order",
         "EXPORTFILE3=c\r\nexportfile1=a\r\nEXPORTFILE2=b\r\n",
         With([](Settings& s) { s.ExportFiles = {"a", "b", "c"}; })},
        {"export slot given twice takes the later value", "EXPORTFILE1=old\r\nEXPORTFILE1=new\r\n",
         With([](Settings& s) { s.ExportFiles = {"new"}; })},
        {"export keys without a usable slot are skipped",
         "EXPORTFILE=x\r\nEXPORTFILE0=x\r\nEXPORTFILE10=x\r\nEXPORTFILEA=x\r\nEXPORTFILE-1=x\r\nEXPORTFILE2=b\r\n",
         With([](Settings& s) { s.ExportFiles = {"b"}; })},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::ParseConfiguration(c.text), c.expected) << c.name;
    }
}

TEST(ParseConfiguration, MessyFixtureKeepsEveryGoodLine) {
    // The whole struct is compared, so a bad line that is taken by mistake fails the test just as
    // a good line that is lost.
    const Settings s = core::ParseConfiguration(ReadAll(fs::path(ANNOTRIX_FIXTURES) / "do-zeza-messy.ini"));
    Settings expected;
    expected.DefaultPlayer = "Smith, Jane";
    expected.PgnSourceFile = "/home/jane/games/My Games.pgn";
    expected.PgnDirectory = "/home/jane/games";
    expected.WhitePieceColor = 14;
    expected.BlackSquareColor = 4;
    expected.FigurineMode = 1;
    expected.ExportFiles = {"/tmp/a.txt", "/tmp/b=c.txt", "/tmp/c.txt"};
    EXPECT_EQ(s, expected);
}

// 0 is a valid colour, and the default for the black pieces is itself 0, so a single zero does not
// mean "not set". Only four zeros together do: {4, 0, 0, 0} stays as it is, though three of its
// colours are 0.
TEST(ColourRule, AppliesOnlyWhenAllFourAreZero) {
    struct Case {
        // The order is white pieces, black pieces, white squares, black squares.
        std::array<int, 4> before, after;
    };
    // The last row feeds the defaults back in: applying the rule a second time changes nothing.
    const Case cases[] = {
        {{0, 0, 0, 0}, {12, 0, 15, 11}},
        {{4, 0, 0, 0}, {4, 0, 0, 0}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{12, 0, 15, 11}, {12, 0, 15, 11}},
    };
    for (const auto& c : cases) {
        Settings s;
        s.WhitePieceColor = c.before[0];
        s.BlackPieceColor = c.before[1];
        s.WhiteSquareColor = c.before[2];
        s.BlackSquareColor = c.before[3];
        core::ApplyColourRule(s);
        const std::array<int, 4> got{s.WhitePieceColor, s.BlackPieceColor, s.WhiteSquareColor, s.BlackSquareColor};
        EXPECT_EQ(got, c.after);
    }
}

TEST(ConfigurationText, WritesFixedKeysThenExportSlots) {
    // The player and the check colour are left unset on purpose. The expected text shows what is
    // written for them: the standard player name in place of an empty one, and colour 5.
    Settings s;
    s.PgnSourceFile = "/g/Some File.pgn";
    s.PgnDirectory = "/g";
    s.WhitePieceColor = 12;
    s.WhiteSquareColor = 15;
    s.BlackSquareColor = 11;
    s.FigurineMode = 1;
    // The empty middle entry must still be written as EXPORTFILE2=, because reading closes up
    // missing slots: without that line the third file would come back as the second.
    s.ExportFiles = {"/e/one.txt", "", "/e/three.txt"};
    s.BoardFlipped = true;
    s.LastMoveColor = 10;
    EXPECT_EQ(core::ConfigurationText(s),
              "DEFAULTPLAYER=Zanderkoff, Quill\r\n"
              "PGNSOURCEFILE=/g/Some File.pgn\r\n"
              "PGNDIR=/g\r\n"
              "WHITEPIECECOLOR=12\r\n"
              "BLACKPIECECOLOR=0\r\n"
              "WHITESQUARECOLOR=15\r\n"
              "BLACKSQUARECOLOR=11\r\n"
              "FIGURINE=1\r\n"
              "EXPORTFILE1=/e/one.txt\r\n"
              "EXPORTFILE2=\r\n"
              "EXPORTFILE3=/e/three.txt\r\n"
              "FLIPBOARD=1\r\n"
              "LASTMOVECOLOR=10\r\n"
              "CHECKCOLOR=5\r\n");
}

TEST(ConfigurationText, NineExportFilesReadBackAndWriteTheSameLines) {
    // This text has the writer's own key order, upper-case keys and CRLF ends. Only such a text
    // can come back byte for byte; any other is read but written differently.
    std::string text =
        "DEFAULTPLAYER=Quill, Z\r\nPGNSOURCEFILE=\r\nPGNDIR=\r\nWHITEPIECECOLOR=1\r\n"
        "BLACKPIECECOLOR=2\r\nWHITESQUARECOLOR=3\r\nBLACKSQUARECOLOR=4\r\nFIGURINE=0\r\n";
    // Nine is the highest slot that is read; EXPORTFILE10 is skipped as an unknown key.
    for (int i = 1; i <= 9; ++i) text += "EXPORTFILE" + std::to_string(i) + "=/x/file " + std::to_string(i) + ".txt\r\n";
    text += "FLIPBOARD=0\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n";
    const Settings s = core::ParseConfiguration(text);
    ASSERT_EQ(s.ExportFiles.size(), 9u);
    // Slots count from 1 and the list from 0, so slot 9 is entry 8.
    EXPECT_EQ(s.ExportFiles[8], "/x/file 9.txt");
    EXPECT_EQ(core::ConfigurationText(s), text);
}

class ConfigurationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's in place, so it needs a string it can
        // change and not a literal.
        std::string pattern = (fs::temp_directory_path() / "config-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the directory exists. TearDown runs even after a failed SetUp and removes
        // whatever dir names, so it must never name a directory the test did not make.
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// What is written for untouched settings: the four board colours are still 0, and there are no
// export or engine lines.
const char* const kFirstRunText =
    "DEFAULTPLAYER=Zanderkoff, Quill\r\nPGNSOURCEFILE=\r\nPGNDIR=\r\nWHITEPIECECOLOR=0\r\n"
    "BLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=0\r\nBLACKSQUARECOLOR=0\r\nFIGURINE=0\r\n"
    "FLIPBOARD=0\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n";

// The file and the returned settings differ on purpose. The file is written before the colour rule
// and holds zeros, while the caller gets 12, 0, 15 and 11 to draw with.
TEST_F(ConfigurationFileTest, FirstRunCreatesTheFileAndUsesDefaultColours) {
    const auto path = dir / "annotrix" / "do-zeza.ini";  // its directory does not exist yet
    const auto r = core::ReadConfiguration(path.string());
    ASSERT_TRUE(r.message.empty()) << r.message;
    EXPECT_TRUE(r.created);
    EXPECT_EQ(ReadAll(path), kFirstRunText);
    EXPECT_EQ(r.settings.DefaultPlayer, "Zanderkoff, Quill");
    EXPECT_EQ(r.settings.WhitePieceColor, 12);
    EXPECT_EQ(r.settings.BlackPieceColor, 0);
    EXPECT_EQ(r.settings.WhiteSquareColor, 15);
    EXPECT_EQ(r.settings.BlackSquareColor, 11);

    // The next write stores the colours that were in use.
    Settings s = r.settings;
    // Writing takes settings it may change, so it gets a copy and not the const result.
    ASSERT_EQ(core::WriteConfiguration(s, path.string()).message, "");
    EXPECT_NE(ReadAll(path).find("WHITEPIECECOLOR=12\r\nBLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=15\r\n"
                                  "BLACKSQUARECOLOR=11\r\n"),
              std::string::npos);
}

TEST_F(ConfigurationFileTest, ExistingFileIsReadNotRewritten) {
    const auto path = dir / "do-zeza.ini";
    const std::string text = "figurine=1\r\nWHITEPIECECOLOR=4\r\n";
    std::ofstream(path, std::ios::binary) << text;
    const auto r = core::ReadConfiguration(path.string());
    EXPECT_TRUE(r.message.empty()) << r.message;
    EXPECT_FALSE(r.created);
    EXPECT_EQ(r.settings.FigurineMode, 1);
    EXPECT_EQ(r.settings.WhitePieceColor, 4);
    // WHITEPIECECOLOR=4 is enough to switch the colour rule off, so the white squares stay 0 and
    // do not become 15.
    EXPECT_EQ(r.settings.WhiteSquareColor, 0);
    // The lower-case key and the missing keys are still as they were: reading does not tidy up a
    // file that exists.
    EXPECT_EQ(ReadAll(path), text);
}

TEST_F(ConfigurationFileTest, SeedFileStartsTheNewConfiguration) {
    const auto seed = dir / "program" / "do-zeza.ini";
    fs::create_directory(dir / "program");
    std::ofstream(seed, std::ios::binary) << "DEFAULTPLAYER=Seeded, Sam\r\nFIGURINE=1\r\n";
    const auto path = dir / "home" / "do-zeza.ini";
    // The seed is the second argument and is used here because the settings file does not exist.
    // Its directory "home" is not there either and has to be made.
    const auto r = core::ReadConfiguration(path.string(), seed.string());
    ASSERT_TRUE(r.created) << r.message;
    EXPECT_EQ(r.settings.DefaultPlayer, "Seeded, Sam");
    // The seeded values must be in the new file too, not just in the result, or the next start
    // would lose them.
    EXPECT_NE(ReadAll(path).find("DEFAULTPLAYER=Seeded, Sam\r\n"), std::string::npos);
    EXPECT_NE(ReadAll(path).find("FIGURINE=1\r\n"), std::string::npos);
}

TEST_F(ConfigurationFileTest, UnreadableFileIsReportedAndNotOverwritten) {
    const auto path = dir / "do-zeza.ini";
    // This fails for every user, while a file without read permission could still be read by root.
    fs::create_directory(path);  // a directory where the file should be cannot be read
    const auto r = core::ReadConfiguration(path.string());
    EXPECT_FALSE(r.created);
    EXPECT_NE(r.message.find(path.string()), std::string::npos) << r.message;
    EXPECT_EQ(r.settings.WhitePieceColor, 12);  // defaults in use
    // A file that cannot be read may still hold the user's settings, so it must not be treated as
    // missing and created anew.
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ConfigurationFileTest, FailedWriteIsReportedAndOldFileStays) {
    std::ofstream(dir / "blocker") << "not a directory";
    Settings s;
    // "blocker" is a plain file, so nothing can exist below it and the directory for the settings
    // cannot be made.
    const auto blocked = dir / "blocker" / "do-zeza.ini";
    EXPECT_NE(core::WriteConfiguration(s, blocked.string()).message, "");

    const auto first = dir / "first-run-blocked" / "do-zeza.ini";
    std::ofstream(dir / "first-run-blocked") << "x";
    // The same obstacle on a first run: the failure to create the file comes back as a message,
    // and created stays false.
    const auto r = core::ReadConfiguration(first.string());
    EXPECT_FALSE(r.created);
    EXPECT_FALSE(r.message.empty());

    // A directory at the target: the write fails and the old content stays.
    const auto target = dir / "dir-target";
    fs::create_directory(target);
    std::ofstream(target / "inside") << "old";
    // A directory that is not empty cannot be replaced by a file, so the write has to fail at its
    // target.
    EXPECT_NE(core::WriteConfiguration(s, target.string()).message, "");
    EXPECT_EQ(ReadAll(target / "inside"), "old");
}

TEST_F(ConfigurationFileTest, WriteFillsInTheDefaultPlayer) {
    const auto path = dir / "do-zeza.ini";
    Settings s;
    ASSERT_EQ(core::WriteConfiguration(s, path.string()).message, "");
    // WriteConfiguration also changes its argument: the empty player becomes the standard name, so
    // the settings in memory agree with the file.
    EXPECT_EQ(s.DefaultPlayer, "Zanderkoff, Quill");
    EXPECT_EQ(ReadAll(path), kFirstRunText);
}

// A settings file kept as a link (as dotfile managers keep it): it is read through the link,
// and writing replaces the file the link names while the link stays; a link to a file not
// made yet gets that file on the first run.
TEST_F(ConfigurationFileTest, ALinkedSettingsFileStaysALink) {
    fs::create_directory(dir / "dotfiles");
    std::ofstream(dir / "dotfiles" / "do-zeza.ini", std::ios::binary) << "FIGURINE=1\r\n";
    const auto link = dir / "do-zeza.ini";
    // A relative link target counts from the directory of the link, not from the one the test runs
    // in.
    fs::create_symlink("dotfiles/do-zeza.ini", link);
    auto r = core::ReadConfiguration(link.string());
    ASSERT_TRUE(r.message.empty()) << r.message;
    EXPECT_EQ(r.settings.FigurineMode, 1);
    r.settings.FigurineMode = 0;
    ASSERT_EQ(core::WriteConfiguration(r.settings, link.string()).message, "");
    EXPECT_TRUE(fs::is_symlink(link));
    // The text of the link is the same relative path as before, so it was neither replaced by a
    // file nor made anew with an absolute path.
    EXPECT_EQ(fs::read_symlink(link), "dotfiles/do-zeza.ini");
    EXPECT_NE(ReadAll(dir / "dotfiles" / "do-zeza.ini").find("FIGURINE=0\r\n"), std::string::npos);
    // One entry means that no temporary file is left beside the real file, where the link leads.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);

    const auto dangling = dir / "new.ini";
    // The target does not exist yet, so a check that follows the link finds no file, and the read
    // counts as a first run.
    fs::create_symlink("dotfiles/new.ini", dangling);
    r = core::ReadConfiguration(dangling.string());
    ASSERT_TRUE(r.created) << r.message;
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadAll(dir / "dotfiles" / "new.ini"), kFirstRunText);
}

}  // namespace

TEST(ConfigurationText, EngineKeysSurviveAWriteAndAreNeverAdded) {
    // Absent keys stay absent: the file written for a user without an engine setting is the
    // same as ever.
    EXPECT_EQ(core::ConfigurationText(Settings{}).find("ENGINE"), std::string::npos);

    // The engine keys stand after all the others, in the order in which they are written.
    // ENGINEHASH=lots is no number and must still come back unchanged, so these values are kept as
    // text and not checked when read.
    const std::string text =
        "DEFAULTPLAYER=Quill, Z\r\nPGNSOURCEFILE=\r\nPGNDIR=\r\nWHITEPIECECOLOR=1\r\n"
        "BLACKPIECECOLOR=2\r\nWHITESQUARECOLOR=3\r\nBLACKSQUARECOLOR=4\r\nFIGURINE=0\r\n"
        "FLIPBOARD=0\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n"
        "ENGINE=/opt/eng/bin/engine --uci \"two words\"\r\nENGINETHREADS=4\r\nENGINEHASH=lots\r\n"
        "ENGINELINES=2\r\n";
    const Settings s = core::ParseConfiguration(text);
    EXPECT_EQ(s.EngineLines, "2");
    EXPECT_EQ(s.Engine, "/opt/eng/bin/engine --uci \"two words\"");
    EXPECT_EQ(s.EngineThreads, "4");
    EXPECT_EQ(s.EngineHash, "lots");
    EXPECT_EQ(core::ConfigurationText(s), text);

    // Blanks around the value go and the key may be in lower case, as with the other keys. Keys
    // that are not in the text have no value at all, which differs from an empty one and keeps
    // them out of the next write.
    const Settings lower = core::ParseConfiguration("engine= my-engine \r\n");
    EXPECT_EQ(lower.Engine, "my-engine");
    EXPECT_FALSE(lower.EngineThreads.has_value());
    EXPECT_FALSE(lower.EngineLines.has_value());
}
