// The single export: the result and header questions, the text of every subject and header
// kind, the recent-export list, and the destinations with their questions and failures.
#include "export/export_single.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/multiple_export.h"
#include "platform/temp_dir.h"
#include "tests/test_files.h"

namespace {

using namespace exporting;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Fills all seven tags the header question looks at, so an export with this header asks nothing
// about it. Tests that want the question clear one tag. ECO stays unset, as it is not required.
pgn::GameHeader FullHeader() {
    pgn::GameHeader h;
    h.Event = "Club Ch";
    h.Site = "Riga";
    h.Date = "1990.01.02";
    h.Round = "3";
    h.White = "Alpha, A";
    h.Black = "Beta, B";
    h.Result = pgn::ResultOption::WhiteWins;
    return h;
}

// The line ending is left at its default, for which the builder writes CR LF; the tests that need
// another one set it themselves.
ExportGame StartGame() {
    ExportGame g;
    position::WriteInitialPosition(g.position);
    g.header = FullHeader();
    return g;
}

using test_files::ReadAll;

// Binary mode keeps CR LF as given. The temporary stream is closed at the end of the statement, so
// the file is complete when the function returns.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Records every clipboard call and keeps the text it was given.
class FakeClipboard : public platform::ClipboardLayer {
public:
    bool SessionPresent() override { return Call("session"); }
    bool ServicesPresent() override { return Call("services"); }
    bool Open() override { return Call("open"); }
    bool Empty() override { return Call("empty"); }
    // The text is stored before the outcome is decided, so it is kept even when "set" is the call
    // chosen to fail.
    bool SetText(std::string_view t) override {
        text = t;
        return Call("set");
    }
    bool Close() override { return Call("close"); }
    Strings calls;
    std::string text;
    std::string failing;  // a call that reports failure

private:
    // Logs the call first and then compares its name, so a failing call appears in the list too.
    // As long as `failing` matches no name, each call succeeds.
    bool Call(const std::string& name) {
        calls.push_back(name);
        return name != failing;
    }
};

// The count starts behind the first occurrence of the result. In the third case "1-0" first stands
// inside the comment with 27 characters after it, more than six, so the result counts as missing
// although the moves end with it.
TEST(ExportResultQuestion, ResultCountsAsPresentWhenAtMostSixCharactersFollowIt) {
    struct Case {
        std::string moves;
        std::string result;
        bool missing;
    } cases[] = {
        {"33. Qg4 Kh8 34. Qh5 1-0", "1-0", false},
        {"33. Qg4 Kh8 34. Qh5 1-0", "*", true},
        {"1. e4 {1-0 was claimed} e5 2. Nf3 1-0", "1-0", true},  // first occurrence counts
        {"34. Qh5 1-0 \r\n\r\n", "1-0", false},                  // five characters after it
        {"34. Qh5 1-0 abcde", "1-0", false},                     // six
        {"34. Qh5 1-0 abcdef", "1-0", true},                     // seven
        {"", "*", true},
        {"1/2-1/2", "1/2-1/2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultMissing(c.moves, c.result), c.missing) << c.moves;
    EXPECT_EQ(ResultQuestion("1/2-1/2"), "Do you wish to add the result 1/2-1/2 to the export?");
}

TEST(ExportText, HeaderKindsSubjectsAndTheTextAroundThem) {
    ExportGame game = StartGame();
    ExportMemory memory;
    memory.ExportMovesText = "1. e4 e5 2. Nf3 1-0";
    const std::string tags =
        "[Event \"Club Ch\"]\r\n[Site \"Riga\"]\r\n[Date \"1990.01.02\"]\r\n[Round \"3\"]\r\n"
        "[White \"Alpha, A\"]\r\n[Black \"Beta, B\"]\r\n[Result \"1-0\"]\r\n";
    // The text header shows neither round nor result, and unlike the PGN tags it is followed by
    // the moves without an empty line between.
    const std::string textHeader = "W: Alpha, A\r\nB: Beta, B\r\nClub Ch\r\nRiga, 1990.01.02\r\n";

    ExportChoices pgnText;  // the defaults: text only, PGN header
    EXPECT_EQ(BuildExportText(pgnText, game, memory), tags + "\r\n1. e4 e5 2. Nf3 1-0\r\n\r\n");

    ExportChoices textHead;
    textHead.headerKind = HeaderKind::Text;
    textHead.textAbove = true;
    textHead.aboveText = "Above";
    textHead.textBelow = true;
    textHead.belowText = "Below";
    // Fixes the order of the parts: text above, header, moves with their empty line, text below.
    // The free texts get a line end of their own.
    EXPECT_EQ(BuildExportText(textHead, game, memory),
              "Above\r\n" + textHeader + "1. e4 e5 2. Nf3 1-0\r\n\r\nBelow\r\n");

    ExportChoices fen;
    fen.subject = ExportSubject::DiagramOnly;
    fen.addHeader = false;
    // Just the piece placement is exported, without side to move, castling rights or counters, and
    // with one line end instead of an added empty line.
    EXPECT_EQ(BuildExportText(fen, game, memory), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\r\n");

    ExportChoices font = fen;
    font.diagram = DiagramChoice::DiagramFont;
    const std::string fontText = BuildExportText(font, game, memory);
    // 24 characters are two whole lines: ten for the top border and ten for the black back rank,
    // each with CR LF. The 14 at the end are the bottom border, its line end and one empty line.
    EXPECT_EQ(fontText.substr(0, 24), " -------- \r\n/tJnWlNjT\\\r\n");
    EXPECT_EQ(fontText.substr(fontText.size() - 14), " ________ \r\n\r\n");

    ExportChoices board = fen;
    board.diagram = DiagramChoice::TextBoard;
    const std::string boardText = BuildExportText(board, game, memory);
    // A border line has eight times "+--" and a closing "+", 25 characters, which with CR LF makes
    // 27.
    EXPECT_EQ(boardText.substr(0, 27), "+--+--+--+--+--+--+--+--+\r\n");
    EXPECT_EQ(boardText.substr(boardText.size() - 6), "\r\n\r\n\r\n");  // empty line, then CR LF

    // No selection ever captured: only the optional parts.
    ExportChoices selected;
    selected.subject = ExportSubject::SelectedTextOnly;
    selected.addHeader = false;
    selected.textBelow = true;
    selected.belowText = "end";
    // With nothing selected the subject adds no empty line either; the text below comes first.
    // Once a selection is remembered, the same choices put it in front, followed by its empty
    // line.
    EXPECT_EQ(BuildExportText(selected, game, memory), "end\r\n");
    memory.ExportSelectionText = "2. Nf3";
    EXPECT_EQ(BuildExportText(selected, game, memory), "2. Nf3\r\n\r\nend\r\n");
}

TEST(ExportText, EveryLineEndsAsThePgnFileDoes) {
    ExportMemory memory;
    memory.ExportMovesText = "1. e4 e5\r\n2. Nf3 1-0";
    memory.ExportSelectionText = memory.ExportMovesText;
    ExportChoices moves;
    moves.textAbove = true;
    moves.aboveText = "Above\r\ntwo lines";
    moves.textBelow = true;
    moves.belowText = "Below";
    ExportChoices selected = moves;
    selected.subject = ExportSubject::SelectedTextOnly;
    selected.headerKind = HeaderKind::Text;
    ExportChoices diagram = moves;
    diagram.subject = ExportSubject::DiagramOnly;
    diagram.diagram = DiagramChoice::TextBoard;

    const ExportGame crLf = StartGame();
    const std::string moveText = BuildExportText(moves, crLf, memory);
    // Checks the CR LF text itself before it serves as the pattern for the other line ends;
    // otherwise a wrong pattern could agree with an equally wrong result.
    ASSERT_NE(moveText.find("[Result \"1-0\"]\r\n\r\n1. e4 e5\r\n2. Nf3 1-0\r\n\r\nBelow\r\n"),
              std::string::npos) << moveText;
    const std::string selectedText = BuildExportText(selected, crLf, memory);
    const std::string diagramText = BuildExportText(diagram, crLf, memory);
    struct Case {
        pgn::PgnLineEnding ending;
        const char* lineEnd;
    };
    // A file without a known line ending is treated like a CR LF file.
    for (const Case& c : {Case{pgn::kLineEndingNone, "\r\n"}, Case{pgn::kLineEndingCrLf, "\r\n"},
                          Case{pgn::kLineEndingLf, "\n"}, Case{pgn::kLineEndingCr, "\r"}}) {
        ExportGame game = StartGame();
        game.lineEnding = c.ending;
        // The same text, with every line end (free text, tags, moves, diagram) the file's.
        auto expected = [&](const std::string& inCrLf) {
            std::string out;
            // Copies the text up to each CR LF, puts the wanted line end there and goes on two
            // characters later. "a\r\nb\r\n" with LF takes at = 0, then 3, stops at 6 and gives
            // "a\nb\n".
            for (std::size_t at = 0, next; at < inCrLf.size(); at = next + 2) {
                next = inCrLf.find("\r\n", at);
                EXPECT_NE(next, std::string::npos);  // the text ends in a line end
                // The check above does not stop the loop. Without the break, npos + 2 would wrap
                // round to 1 and the scan would start again near the beginning.
                if (next == std::string::npos) break;
                out += inCrLf.substr(at, next - at) + c.lineEnd;
            }
            return out;
        };
        EXPECT_EQ(BuildExportText(moves, game, memory), expected(moveText)) << c.ending;
        EXPECT_EQ(BuildExportText(selected, game, memory), expected(selectedText)) << c.ending;
        EXPECT_EQ(BuildExportText(diagram, game, memory), expected(diagramText)) << c.ending;
    }
}

// The result has nine entries whatever the input, padded with empty ones. A new name pushes the
// last one out, so "x" drops "9", while a name already present is moved: "5" goes to the front and
// "9" stays. An empty name follows the same rule and takes the place of the earlier empty entry.
TEST(RecentExportList, NewestFirstNineEntriesExactDuplicatesOnce) {
    const Strings empty9(9, "");
    struct Case {
        std::string name;
        Strings before;
        Strings after;
    } cases[] = {
        {"a.txt", {}, {"a.txt", "", "", "", "", "", "", "", ""}},
        {"b.txt", {"a.txt", "", "", "", "", "", "", "", ""}, {"b.txt", "a.txt", "", "", "", "", "", "", ""}},
        {"a.txt", {"b.txt", "a.txt", "", "", "", "", "", "", ""}, {"a.txt", "b.txt", "", "", "", "", "", "", ""}},
        // Names differing only in letter case are different files.
        {"A.TXT", {"a.txt", "", "", "", "", "", "", "", ""}, {"A.TXT", "a.txt", "", "", "", "", "", "", ""}},
        {"x", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"x", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {"5", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"5", "1", "2", "3", "4", "6", "7", "8", "9"}},
        // A clipboard export without a file name puts an empty entry first.
        {"", {"a", "", "b", "", "", "", "", "", ""}, {"", "a", "b", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(RememberExportFile(c.name, c.before), c.after) << c.name;
}

// Runs the export with scripted answers in place of dialogs. `memory` lives through all runs of
// one test, so remembered moves and selections carry over, and the recorded questions and messages
// pile up until the test clears them.
struct ExportSingleTest : ::testing::Test {
    platform::TempDir dir;
    FakeClipboard clipboard;
    ExportMemory memory;
    ExportRequest request;
    std::vector<ExportAnswer> answers;  // given in order
    Strings asked;
    Strings titles;
    Strings told;

    void SetUp() override {
        const platform::Status created = dir.Create();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // directory that was not created.
        ASSERT_TRUE(created.ok) << created.message;
        request.game = StartGame();
        request.movesText = "1. e4 e5 2. Qh5 1-0";
        // The blanks around the name are deliberate input: the export has to trim them to reach
        // the file that OutPath names.
        request.fileText = "  " + dir.FilePath("Out.txt") + " ";
    }
    std::string OutPath() const { return dir.FilePath("Out.txt"); }

    ExportSingleResult Run() {
        auto ask = [this](const ExportQuestion& q) {
            asked.push_back(q.text);
            titles.push_back(q.title);
            // An unplanned question fails the test, and the Cancel ends the export; front() on an
            // empty vector would be undefined behaviour.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << q.text;
                return ExportAnswer::Cancel;
            }
            ExportAnswer a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        auto tell = [this](const std::string& m) { told.push_back(m); };
        return ExportSingle(request, memory, clipboard, ask, tell);
    }
};

TEST_F(ExportSingleTest, ResultQuestionAnswersAndTheBodyTheyGive) {
    request.choices.addHeader = false;
    // The result is in place: no question, appended to a new file, name kept in its case.
    ExportSingleResult r = Run();
    EXPECT_EQ(r.outcome, ExportOutcome::Completed);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(r.fileName, OutPath());
    EXPECT_EQ(ReadAll(OutPath()), "1. e4 e5 2. Qh5 1-0\r\n\r\n");

    // "*" chosen and absent: Yes adds it to the movetext; the next export appends.
    request.game.header.Result = pgn::ResultOption::NoResult;
    answers = {ExportAnswer::Yes};
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    EXPECT_EQ(asked, Strings{"Do you wish to add the result * to the export?"});
    EXPECT_EQ(ReadAll(OutPath()), "1. e4 e5 2. Qh5 1-0\r\n\r\n1. e4 e5 2. Qh5 1-0 *\r\n\r\n");

    // No leaves the movetext as it is; Cancel ends the export with nothing written.
    answers = {ExportAnswer::No};
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    // The "*" added by the earlier Yes has not stuck: while the moves box is shown, the remembered
    // movetext is taken from the request again.
    EXPECT_EQ(memory.ExportMovesText, "1. e4 e5 2. Qh5 1-0");
    // The file already holds three exports here, so the cancelled one is checked against its
    // present content rather than against an absent file.
    const std::string before = ReadAll(OutPath());
    answers = {ExportAnswer::Cancel};
    EXPECT_EQ(Run().outcome, ExportOutcome::StayOpen);
    EXPECT_EQ(ReadAll(OutPath()), before);

    // Diagram exports never ask about the result.
    asked.clear();
    // The header still says "*" and the moves still lack it, so with the moves as subject this run
    // would ask. No answer is scripted either, so a question would also fail in Run.
    request.choices.subject = ExportSubject::DiagramOnly;
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    EXPECT_TRUE(asked.empty());
}

TEST_F(ExportSingleTest, IncompleteHeaderIsAskedForWhateverTheHeaderKind) {
    request.game.header.Round.clear();
    request.choices.headerKind = HeaderKind::Text;  // which never shows the round
    // No sends the user back to the dialog before anything is created; Yes, further down, exports
    // with the header as it is.
    answers = {ExportAnswer::No};
    EXPECT_EQ(Run().outcome, ExportOutcome::StayOpen);
    EXPECT_EQ(asked, Strings{std::string(kHeaderQuestion)});
    EXPECT_FALSE(fs::exists(OutPath()));

    answers = {ExportAnswer::Yes};
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    // The 14 characters cover the whole white line, 11 characters and CR LF, and the first letter
    // of the black line.
    EXPECT_EQ(ReadAll(OutPath()).substr(0, 14), "W: Alpha, A\r\nB");

    // Without a header nothing is asked; ECO and ratings are never required.
    asked.clear();
    request.game.header = FullHeader();
    request.game.header.ECO.clear();
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    EXPECT_TRUE(asked.empty());
}

TEST_F(ExportSingleTest, SelectionIsRememberedUntilANewOneIsMade) {
    request.choices.subject = ExportSubject::SelectedTextOnly;
    request.choices.addHeader = false;
    request.movesSelection = "2. Qh5";
    Run();
    // The second run has no selection of its own and must fall back on the one in `memory`; both
    // runs append, so the selection stands in the file twice.
    request.movesSelection.clear();
    Run();
    EXPECT_EQ(ReadAll(OutPath()), "2. Qh5\r\n\r\n2. Qh5\r\n\r\n");
    EXPECT_EQ(memory.ExportSelectionText, "2. Qh5");
    // With no moves box shown the movetext of the last export is used again.
    request.movesBoxShown = false;
    // "other" must be ignored, because without the moves box the request's movetext is not taken
    // over into `memory`.
    request.movesText = "other";
    Run();
    EXPECT_EQ(memory.ExportMovesText, "1. e4 e5 2. Qh5 1-0");
}

TEST_F(ExportSingleTest, OverwriteQuestionsAndTheirAnswers) {
    request.choices.subject = ExportSubject::DiagramOnly;
    request.choices.addHeader = false;
    request.overwrite = true;
    const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\r\n";

    // Absent: created without a question.
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ReadAll(OutPath()), fen);

    // The append question comes only after No to overwriting. Just the pair No, Yes sets `untick`,
    // since there the export was written in the other mode than the one ticked; in the last two
    // cases the file stays untouched.
    struct Case {
        std::vector<ExportAnswer> answers;
        ExportOutcome outcome;
        bool untick;
        std::string content;  // after starting from "old\r\n"
    } cases[] = {
        {{ExportAnswer::Yes}, ExportOutcome::Completed, false, fen},
        {{ExportAnswer::No, ExportAnswer::Yes}, ExportOutcome::Completed, true, "old\r\n" + fen},
        {{ExportAnswer::No, ExportAnswer::No}, ExportOutcome::EndedUnwritten, false, "old\r\n"},
        {{ExportAnswer::Cancel}, ExportOutcome::EndedUnwritten, false, "old\r\n"},
    };
    for (const Case& c : cases) {
        // The cases change the file, so each one starts again from the same old content.
        WriteAll(OutPath(), "old\r\n");
        answers = c.answers;
        asked.clear();
        titles.clear();
        ExportSingleResult r = Run();
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.untickOverwrite, c.untick);
        EXPECT_EQ(ReadAll(OutPath()), c.content);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], kOverwriteQuestion);
        EXPECT_EQ(titles[0], kOverwriteTitle);
        // The second question exists only where the first was answered No, and it is shown without
        // a title.
        if (asked.size() > 1) {
            EXPECT_EQ(asked[1], kAppendQuestion);
            EXPECT_EQ(titles[1], "");
        }
    }
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename(), "Out.txt") << "a temporary file was left behind";
}

// Selected text with no selection and no header gives an empty export text. Appending it still
// creates the missing file, and overwriting with it, after a Yes, empties the old one.
TEST_F(ExportSingleTest, EmptyTextCreatesAnEmptyFileAndAppendsNothing) {
    request.choices.subject = ExportSubject::SelectedTextOnly;
    request.choices.addHeader = false;
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    EXPECT_TRUE(fs::exists(OutPath()));
    EXPECT_EQ(ReadAll(OutPath()), "");
    request.overwrite = true;
    WriteAll(OutPath(), "old");
    answers = {ExportAnswer::Yes};
    EXPECT_EQ(Run().outcome, ExportOutcome::Completed);
    EXPECT_EQ(ReadAll(OutPath()), "");
}

TEST_F(ExportSingleTest, NamesThatCannotBeWrittenAreNotValidFiles) {
    request.choices.addHeader = false;
    fs::create_directory(dir.FilePath("sub"));
    // The three ways to fail are a missing parent directory, a name that is a directory, and a
    // name of blanks that is empty once trimmed.
    const std::string names[] = {dir.FilePath("missing/dir/a.txt"), dir.FilePath("sub"), "   "};
    for (bool overwrite : {false, true}) {
        for (const std::string& name : names) {
            told.clear();
            request.overwrite = overwrite;
            request.fileText = name;
            EXPECT_EQ(Run().outcome, ExportOutcome::StayOpen) << name;
            ASSERT_EQ(told.size(), 1u) << name;
            // The message carries the trimmed name, so the expected text is built with
            // ExportFileName and not from the raw input.
            EXPECT_EQ(told[0], ExportFileName(name) + " is not a valid file");
        }
    }
    // The export must not create missing parent directories on the way to its failure.
    EXPECT_FALSE(fs::exists(dir.FilePath("missing")));
    // Holds for the overwrite rounds too: the name "sub" exists, yet it is refused without first
    // asking whether to overwrite it.
    EXPECT_TRUE(asked.empty());
}

// Without a write bit the file is refused whoever runs the program, root too.
TEST_F(ExportSingleTest, AWriteProtectedFileIsNeitherOverwrittenNorAppendedTo) {
    request.choices.addHeader = false;
    std::ofstream(OutPath()) << "old";
    fs::permissions(OutPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    request.fileText = OutPath();
    for (bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "append");
        told.clear();
        request.overwrite = overwrite;
        // The Yes is meant for the overwrite question, so the refusal comes from the write and not
        // from the answer. Assigning the list anew drops whatever a round left unused.
        answers = {ExportAnswer::Yes};
        EXPECT_EQ(Run().outcome, ExportOutcome::StayOpen);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], OutPath() + " is not a valid file");
        EXPECT_EQ(ReadAll(OutPath()), "old");
    }
}

TEST_F(ExportSingleTest, ClipboardGetsTheTextAndTheFileNameIsStillRecorded) {
    request.destination = ExportDestination::Clipboard;
    request.choices.addHeader = false;
    request.fileText = " c:\\out\\a.txt ";
    ExportSingleResult r = Run();
    EXPECT_EQ(r.outcome, ExportOutcome::Completed);
    EXPECT_EQ(r.fileName, "c:\\out\\a.txt");
    EXPECT_EQ(clipboard.text, "1. e4 e5 2. Qh5 1-0\r\n\r\n");
    // The clipboard is opened twice: emptied and closed first, then opened again for the text. The
    // exact order is checked, so each open must have its close.
    EXPECT_EQ(clipboard.calls, (Strings{"session", "services", "open", "empty", "close", "open", "set", "close"}));
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(fs::exists("c:\\out\\a.txt"));

    // A failed transfer is reported and the export still counts as done.
    clipboard.failing = "set";
    // The failure is told to the user but does not change the outcome, so a caller cannot learn of
    // it from Completed alone.
    r = Run();
    EXPECT_EQ(r.outcome, ExportOutcome::Completed);
    EXPECT_EQ(told, Strings{"Export to Clipboard failed."});
}

// Stands in for a disk that fills up: accepts `room` more bytes, then fails part way.
class FillingOutput : public platform::AppendOutput {
public:
    FillingOutput(std::string start, std::size_t room) : content(std::move(start)), room_(room) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(content.size()); }
    bool Append(std::string_view bytes) override {
        // Takes only what fits and keeps it, as a partial write does. With room 5, a text of 32
        // characters leaves "a tex" in the content and returns false, so the caller has something
        // to cut back.
        const std::size_t n = std::min(bytes.size(), room_);
        content.append(bytes.substr(0, n));
        room_ -= n;
        if (n < bytes.size()) {
            error_ = "No space left on device";
            return false;
        }
        return true;
    }
    bool Sync() override { return true; }
    bool TruncateTo(std::int64_t size) override {
        // A refused truncate leaves the content as it is, with the partial text still at its end.
        if (failTruncate) {
            error_ = "Input/output error";
            return false;
        }
        content.resize(static_cast<std::size_t>(size));
        return true;
    }
    const std::string& LastError() const override { return error_; }
    std::string content;
    bool failTruncate = false;

private:
    std::size_t room_;
    std::string error_;
};

// In the first case the content grows from 10 to 15 bytes and is cut back to 10. In the second the
// cut fails too, so "ab" stays behind "old" and the message must say so. The last one shows that a
// fitting text is kept.
TEST(ExportAppend, AFailedAppendIsCutBackToTheOldLength) {
    FillingOutput out("old game\r\n", 5);
    platform::Status r = AppendExportTextTo(out, "games.txt", "a text longer than the room left");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(out.content, "old game\r\n");
    EXPECT_EQ(r.message, "Export to games.txt failed: No space left on device. Nothing was added to the file.");

    FillingOutput stuck("old", 2);
    stuck.failTruncate = true;
    r = AppendExportTextTo(stuck, "g.txt", "abcdef");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be cut back"), std::string::npos) << r.message;

    FillingOutput roomy("old", 100);
    EXPECT_TRUE(AppendExportTextTo(roomy, "g.txt", "abc").ok);
    EXPECT_EQ(roomy.content, "oldabc");
}

// Lowers the largest file this process may write, as a full disk would stop it.
class FileSizeLimit {
public:
    // The limit applies to the whole process, so an object of this class should live only around
    // the writes under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond
        // the limit fails with EFBIG instead, which the export can report.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the saved values and lowers only the soft limit. A lowered hard limit could
        // not be raised again by an ordinary user, and the destructor could not restore it.
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // The handler comes back after the limit, so there is no moment when the low limit is in
        // force and the signal would end the process.
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

TEST(ExportDiskFull, FailedWritesKeepTheOldContentOnDisk) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    const std::string path = dir.FilePath("export.txt");
    const std::string old = "the old content\r\n";
    // The old content has 17 bytes, which leaves 47 below the limit of 64. An append of 4096 can
    // thus get part way before it fails, and the overwrite cannot fit at all.
    const std::string big(4096, 'x');
    WriteAll(path, old);
    // Declared outside the block so that the checks run once the limit is lifted; it would also
    // hold for test output written to a file.
    platform::Status appended, overwritten;
    {
        FileSizeLimit limit(64);
        appended = AppendExportText(path, big);
        // Runs on the file the failed append left, so the one comparison of the content below
        // covers both failures.
        overwritten = OverwriteExportText(path, big);
    }
    EXPECT_FALSE(appended.ok);
    EXPECT_NE(appended.message.find("Export to " + path + " failed: File too large"), std::string::npos)
        << appended.message;
    EXPECT_FALSE(overwritten.ok);
    EXPECT_NE(overwritten.message.find(path), std::string::npos) << overwritten.message;
    EXPECT_NE(overwritten.message.find("keeps its old content"), std::string::npos) << overwritten.message;
    EXPECT_EQ(ReadAll(path), old);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

}  // namespace
