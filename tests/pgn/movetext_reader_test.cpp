#include "pgn/movetext_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace pgn {
namespace {

// Writes what the reader hands over as one line: "tok@start", "{pos", "}pos".
class Recorder : public MovetextVisitor {
public:
    std::string events;
    std::string stopAt;  // token on which to end the reading

    bool OnToken(std::string_view token, std::size_t start) override {
        Add(std::string(token) + "@" + std::to_string(start));
        return token != stopAt;
    }
    void OnCommentOpen(std::size_t bracePos) override { Add("{" + std::to_string(bracePos)); }
    void OnCommentClose(std::size_t, std::size_t closePos) override {
        Add("}" + std::to_string(closePos));
    }

protected:
    void Add(const std::string& e) { events += events.empty() ? e : " " + e; }
};

std::string Read(std::string_view text, const std::string& stopAt = "") {
    Recorder r;
    r.stopAt = stopAt;
    ReadMovetext(text, r);
    return r.events;
}

TEST(MovetextReader, TokensAndSeparators) {
    struct Case {
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        {"1. e4 e5\r\n", "1@1 e4@4 e5@7"},
        {"1.e4 1... e5", "1@1 e4@3 1@6 e5@11"},
        {"e4+ Nf3!? Qxf7#", "e4@1 Nf3@5 Qxf7@11"},
        {"e8=Q exd6 e.p.", "e8=Q@1 exd6@6 e@11"},
        {"1/2-1/2 *", "1@1 2-1@3 2@7"},
        {"o-o Pe4 Sf3", "-@2 e4@6 f3@10"},    // lower-case o, P and S separate tokens
        {"e4", "e4@1"},                        // a last token without a separator after it
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.events) << c.text;
}

TEST(MovetextReader, SkippedText) {
    struct Case {
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        // NAGs, whole numbers included, never become tokens.
        {"e4 $1 e5$14 Nf3 $0", "e4@1 e5@7 Nf3@13"},
        // Variations, nested, with comments holding parentheses and braces.
        {"e4 (1... c5 (1... e6 {x) y}) 2. Nf3) e5", "e4@1 e5@38"},
        {"e4(d4)e5", "e4@1 e5@7"},
        {"e4 (d4 ; ) {\n d5) e5", "e4@1 e5@19"},
        {"e4 (d4 (c4", "e4@1"},                 // an open variation runs to the end
        {"e4 ) e5", "e4@1 e5@6"},               // a stray ")" only separates
        // ";" runs to the end of its line; braces inside it open nothing.
        {"e4 ; {c5\r\ne5", "e4@1 e5@11"},
        {"e4;c5\ne5", "e4@1 e5@7"},
        // "%" in the first column skips its line; elsewhere it only separates.
        {"%3. a4 {x}\ne5", "e5@12"},
        {"e4\r\n%a4 {x}\r\ne5 %a5", "e4@1 e5@14 a5@18"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.events) << c.text;
}

TEST(MovetextReader, BraceComments) {
    struct Case {
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        {"e4 {Best by test} e5", "e4@1 {4 }17 e5@19"},
        {"e4{x}e5", "e4@1 {3 }5 e5@6"},              // the move comes before its comment
        {"e4 {a {b} c5", "e4@1 {4 }9 c5@11"},         // comments do not nest
        {"e4 {(d4) ; %x\r\n%y} e5", "e4@1 {4 }18 e5@20"},  // nothing inside a comment counts
        {"e4 {open", "e4@1 {4"},                      // a comment left open runs to the end
        {"{first} e4", "{1 }7 e4@9"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.events) << c.text;
}

TEST(MovetextReader, VisitorEndsTheReading) {
    Recorder r;
    r.stopAt = "0-1";
    EXPECT_FALSE(ReadMovetext("e4 0-1 {after} e5", r));
    EXPECT_EQ(r.events, "e4@1 0-1@4");
    Recorder all;
    EXPECT_TRUE(ReadMovetext("e4 e5", all));
}


// A visitor that asks for variations sees their tokens, comments and NAGs inside "(" and ")";
// move marks come as NAGs 1 to 6. The same text read for the main line alone keeps only the
// tokens outside the parentheses.
TEST(MovetextReader, VariationsForTheVisitorThatAsks) {
    class VariationRecorder : public Recorder {
    public:
        bool SeesVariations() const override { return true; }
        void OnVariationOpen(std::size_t pos) override { Add("(" + std::to_string(pos)); }
        void OnVariationClose(std::size_t pos) override { Add(")" + std::to_string(pos)); }
        void OnNag(std::size_t pos, int nag) override {
            Add("$" + std::to_string(nag) + "@" + std::to_string(pos));
        }
    };
    struct Case {
        std::string text, withVariations, mainLine;
    };
    const Case cases[] = {
        {"e4 (d4 {x)} $2) e5", "e4@1 (4 d4@5 {8 }11 $2@13 )15 e5@17", "e4@1 e5@17"},
        {"e4!? (d4?? (c4!)) e5", "e4@1 $5@3 (6 d4@7 $4@9 (12 c4@13 $1@15 )16 )17 e5@19",
         "e4@1 e5@19"},
        {"e4 ) e5 (d4", "e4@1 e5@6 (9 d4@10", "e4@1 e5@6"},
        {"e4 (d4 ; c4)\n) e5", "e4@1 (4 d4@5 )14 e5@16", "e4@1 e5@16"},
        {"e4 !!! e5", "e4@1 e5@8", "e4@1 e5@8"},
    };
    for (const Case& c : cases) {
        VariationRecorder r;
        ReadMovetext(c.text, r);
        EXPECT_EQ(r.events, c.withVariations) << c.text;
        EXPECT_EQ(Read(c.text), c.mainLine) << c.text;
    }
}

}  // namespace
}  // namespace pgn
