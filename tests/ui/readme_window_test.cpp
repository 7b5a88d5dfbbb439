// The readme window: a large readme shown whole, an empty one, a missing or unreadable one
// reported by name, the layout, closing, and reading the file afresh each time.
#include "ui/readme_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "forms/application.h"
#include "forms/headless_backend.h"
#include "forms/message_box.h"
#include "platform/temp_dir.h"

namespace ui {
namespace {

// The backend is declared before the application because the application is constructed on it.
// Members are destroyed in reverse order, so the application goes first.
struct ReadmeWindowTest : ::testing::Test {
    forms::HeadlessBackend backend;
    forms::Application app{backend};
    platform::TempDir dir;
    std::string path;

    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running. Only the path is prepared
        // here; each test creates the file itself, or leaves it out.
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        path = dir.FilePath("readme.txt");
    }
    // Binary mode keeps LF and CR LF as given. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before the window reads them.
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
};

TEST_F(ReadmeWindowTest, ALargeReadmeIsShownWholeWithItsLayout) {
    // About 100 KiB of numbered lines, LF ends as a Linux readme has them.
    std::string text;
    int lines = 0;
    while (text.size() < 100 * 1024) text += "Line " + std::to_string(++lines) + " of the readme\n";
    // The last line has no line end, which checks that an unterminated tail is kept too.
    text += "The last line";
    Write(text);
    ReadmeWindow w;
    // ShowReadme returns only once the window is closed, so checks on the open window are queued
    // beforehand and run from inside it. The lambdas capture by reference, so the window and the
    // text must outlive that call.
    backend.PushAction([&] {
        EXPECT_EQ(w.txtAnnot.Text(), text);
        EXPECT_EQ(w.Annot.Caption(), "ReadMe.Txt");
        EXPECT_EQ(w.Annot.Top(), 1);
        EXPECT_EQ(w.Annot.Left(), 0);
        EXPECT_EQ(w.Annot.Height(), 24);
        EXPECT_EQ(w.Annot.Width(), 80);
        EXPECT_EQ(w.txtAnnot.Height(), 21);
        EXPECT_EQ(w.txtAnnot.Width(), 78);
        EXPECT_EQ(w.cmdAnnotClose.Top(), 21);
        EXPECT_EQ(w.cmdAnnotClose.Left(), 24);
        EXPECT_EQ(w.cmdAnnotClose.Height(), 1);
        EXPECT_EQ(w.cmdAnnotClose.Width(), 25);
        app.Render();
        EXPECT_NE(backend.Row(1).find("ReadMe.Txt"), std::string::npos);
        // Screen rows follow from the layout: the frame starts at row 1 and its border takes that
        // row, so the 21 text rows are 2 to 22. The button at inner row 21 lands on 1 + 1 + 21 =
        // 23.
        EXPECT_NE(backend.Row(2).find("Line 1 of the readme"), std::string::npos);
        EXPECT_NE(backend.Row(23).find("Close Help Window"), std::string::npos);
        EXPECT_EQ(backend.CellAt(1, 2).bg, 15);
        EXPECT_EQ(backend.CellAt(1, 2).fg, 0);
    });
    // Ctrl+End goes to the end of the text: its last line is on screen.
    backend.PushKey(forms::kKeyEnd, false, true);
    backend.PushAction([&] {
        app.Render();
        EXPECT_NE(backend.Text().find("The last line"), std::string::npos);
        EXPECT_NE(backend.Text().find("Line " + std::to_string(lines) + " of"), std::string::npos);
    });
    backend.PushClickOn(w.cmdAnnotClose, 3, 0);
    EXPECT_TRUE(w.ShowReadme(path));
    EXPECT_FALSE(w.Annot.Visible());
    EXPECT_FALSE(backend.Starved());
    EXPECT_TRUE(backend.Boxes().empty());
}

// The same window is shown twice. The second showing must replace the text typed during the first,
// and the CR LF ends must arrive unchanged.
TEST_F(ReadmeWindowTest, EachShowingReadsTheFileAgain) {
    Write("");
    ReadmeWindow w;
    backend.PushAction([&] { EXPECT_EQ(w.txtAnnot.Text(), ""); });
    backend.PushText("typed");
    backend.PushAction([&] { EXPECT_EQ(w.txtAnnot.Text(), "typed"); });
    backend.PushKey(forms::kKeyEscape);
    EXPECT_TRUE(w.ShowReadme(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);  // typing saves nothing

    Write("First\r\nSecond\r\n");
    backend.PushAction([&] { EXPECT_EQ(w.txtAnnot.Text(), "First\r\nSecond\r\n"); });
    backend.PushKey(forms::kKeyEscape);
    EXPECT_TRUE(w.ShowReadme(path));
    EXPECT_FALSE(backend.Starved());
}

TEST_F(ReadmeWindowTest, AMissingOrUnreadableReadmeIsReportedByName) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string expected;  // after the path
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, " is missing."},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); },
         ": Is a directory"},
    };
    for (const Case& c : cases) {
        // Clears whatever the previous case left at the path; remove_all accepts a path that does
        // not exist.
        std::filesystem::remove_all(path);
        c.make(path);
        ReadmeWindow w;
        backend.PushBoxAnswer(forms::kIdOk);
        EXPECT_FALSE(w.ShowReadme(path)) << c.name;
        ASSERT_FALSE(backend.Boxes().empty()) << c.name;
        EXPECT_EQ(backend.Boxes().back().text, path + c.expected) << c.name;
        EXPECT_EQ(backend.Boxes().back().kind, forms::kMbOkOnly) << c.name;
        EXPECT_FALSE(w.Annot.Visible()) << c.name;
    }
    // The backend is shared by both cases and its log keeps growing, so two boxes means one
    // message for each.
    EXPECT_EQ(backend.Boxes().size(), 2u);
    EXPECT_FALSE(backend.Starved());
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// The readme shipped with the program opens, and every line fits the box without wrapping
// (78 cells less the scroll bar).
TEST_F(ReadmeWindowTest, TheShippedReadmeFitsTheWindow) {
    // The macro is wrapped in a std::string so that the relative path can be added with +.
    const std::string shipped = std::string(ANNOTRIX_FIXTURES) + "/../../readme.txt";
    platform::Result<std::string> readme = ReadReadme(shipped);
    ASSERT_TRUE(readme.ok) << readme.message;
    EXPECT_NE(readme.value.find("Close Help Window"), std::string::npos);
    std::size_t start = 0;
    int lineNo = 1;
    while (start < readme.value.size()) {
        std::size_t end = readme.value.find('\n', start);
        // A last line without a line end runs to the end of the text. Then start becomes size + 1
        // and the loop stops.
        if (end == std::string::npos) end = readme.value.size();
        // The limit is 78 - 1 = 77. The length is counted in bytes, so a character of several
        // bytes counts more than once, and a CR before the LF would count as well.
        EXPECT_LE(end - start, 77u) << "line " << lineNo;
        // A tab is one byte but can fill several cells, so the length check alone would miss it.
        EXPECT_EQ(readme.value.substr(start, end - start).find('\t'), std::string::npos)
            << "line " << lineNo;
        start = end + 1;
        ++lineNo;
    }
}

}  // namespace
}  // namespace ui
