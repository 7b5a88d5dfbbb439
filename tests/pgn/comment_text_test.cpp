#include "pgn/comment_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pgn {
namespace {

// The braces of every comment of `text`, in order.
std::vector<std::size_t> Braces(const std::string& text) {
    std::vector<std::size_t> out;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
        out.push_back(at + 1);
    return out;
}

TEST(JoinComments, CommentsOfOneMoveMakeOneText) {
    struct Case {
        const char* text;
        const char* joined;
        std::size_t lastBrace;  // the "{" of the comment that ends the joined text
        std::size_t lastFrom;
    };
    const Case cases[] = {
        {"e4 {a}", "a", 4, 0},
        {"e4 {a} {b c}", "a\r\n\r\nb c", 8, 5},
        // A blank comment beside others adds nothing; alone it shows as it is written.
        {"e4 { } {Topalov} {\r\n}", "Topalov", 8, 0},
        {"e4 {} {  }", "  ", 7, 0},
        {"e4 {}", "", 0, 0},
        // A comment left open runs to the end of the text.
        {"e4 {a} {open\r\n", "a\r\n\r\nopen\r\n", 8, 5},
    };
    for (const Case& c : cases) {
        const std::optional<JoinedComments> j = JoinComments(c.text, Braces(c.text));
        ASSERT_TRUE(j.has_value()) << c.text;
        EXPECT_EQ(j->text, c.joined) << c.text;
        EXPECT_EQ(j->lastBrace, c.lastBrace) << c.text;
        EXPECT_EQ(j->lastFrom, c.lastFrom) << c.text;
    }
    // A place where no "{" stands any more: the text has changed.
    EXPECT_FALSE(JoinComments("e4 {a} {b}", {4, 9}).has_value());
    EXPECT_FALSE(JoinComments("e4 {a}", {40}).has_value());
}

}  // namespace
}  // namespace pgn
