/*
 * Drives TextEdit with key events, without a form or a screen, and compares the text and selection
 * that result. Most checks are table rows that RunCases applies to a new editor: set the text and
 * selection, send the keys, compare. Positions count bytes, so CR LF takes two, as does an
 * accented letter in UTF-8. The clipboard is shared between editors, so the tests that depend on
 * its content clear it first, and a row can paste what an earlier row copied.
 */
#include "forms/text_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forms {
namespace {

using Keys = std::vector<Event>;

Event K(char32_t key) { return Event::KeyPress(key); }
Event S(char32_t key) { return Event::KeyPress(key, /*shift=*/true); }
Event C(char32_t key) { return Event::KeyPress(key, false, /*ctrl=*/true); }

// Makes one key per byte, so it suits ASCII only. Accented letters are passed to K as whole code
// points instead.
Keys Type(std::string_view s) {
    Keys keys;
    // The unsigned type keeps bytes above 0x7F from being sign-extended into huge key codes.
    for (unsigned char ch : s) keys.push_back(K(ch));
    return keys;
}

struct Case {
    const char* name;
    const char* text;  // initial text, caret at SelStart with SelLength selected
    int selStart;
    int selLength;
    Keys keys;
    const char* expectText;
    // The lower end of the selection, whichever way it was made: Shift+Left twice from 3 gives
    // start 1 and length 2.
    int expectStart;
    int expectLength;
};

// Box 10 cells wide, wrapping, 3 rows a page.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        TextEdit edit;
        edit.SetLayout(10, true, 3);
        edit.SetText(c.text);
        edit.SetSelStart(c.selStart);
        // The length is counted from the current start, so the start has to be set first.
        edit.SetSelLength(c.selLength);
        // Results are ignored here; the tests below that call HandleKey directly check them.
        for (const Event& e : c.keys) edit.HandleKey(e);
        EXPECT_EQ(edit.Text(), c.expectText) << c.name;
        EXPECT_EQ(edit.SelStart(), c.expectStart) << c.name;
        EXPECT_EQ(edit.SelLength(), c.expectLength) << c.name;
    }
}

// The bytes of the text decide how a character is stored. In "x\xC3\xA9" one backspace removes two
// bytes, and in "xe\xCC\x81" it removes three, the e and its combining accent, taking the caret
// from 4 to 1. "R\xE9ti" is not valid UTF-8, so it is handled as Windows-1252, and a typed U+00FC
// is added as the single byte FC.
TEST(TextEditTest, TypingAndDeleting) {
    TextBoxClipboard().clear();
    // In the last row the requested start of 2 lies between CR and LF. The caret moves back to 1,
    // so the x lands before the pair and the caret ends at 2.
    RunCases({
        {"type into empty", "", 0, 0, Type("e4"), "e4", 2, 0},
        {"type in the middle", "e4e5", 2, 0, Type(" "), "e4 e5", 3, 0},
        {"typing replaces the selection", "1. e4 e5", 3, 2, Type("d4"), "1. d4 e5", 5, 0},
        {"enter inserts CR LF", "ab", 1, 0, {K(kKeyEnter)}, "a\r\nb", 3, 0},
        {"backspace", "abc", 2, 0, {K(kKeyBackspace)}, "ac", 1, 0},
        {"backspace at start", "abc", 0, 0, {K(kKeyBackspace)}, "abc", 0, 0},
        {"backspace joins lines", "a\r\nb", 3, 0, {K(kKeyBackspace)}, "ab", 1, 0},
        {"delete joins lines", "a\r\nb", 1, 0, {K(kKeyDelete)}, "ab", 1, 0},
        {"delete at end", "ab", 2, 0, {K(kKeyDelete)}, "ab", 2, 0},
        {"delete selection", "abcdef", 1, 3, {K(kKeyDelete)}, "aef", 1, 0},
        {"backspace selection", "abcdef", 1, 3, {K(kKeyBackspace)}, "aef", 1, 0},
        {"backspace removes a whole character", "x\xC3\xA9", 3, 0, {K(kKeyBackspace)}, "x", 1,
         0},
        {"typed character stored as UTF-8", "", 0, 0, {K(U'\u00E9')}, "\xC3\xA9", 2, 0},
        {"backspace removes a letter with its accent", "xe\xCC\x81", 4, 0, {K(kKeyBackspace)}, "x",
         1, 0},
        {"left steps over a letter with its accent", "xe\xCC\x81", 4, 0, {K(kKeyLeft)},
         "xe\xCC\x81", 1, 0},
        {"backspace in Windows-1252 removes one byte", "R\xE9\xE9", 3, 0, {K(kKeyBackspace)},
         "R\xE9", 2, 0},
        {"typed character stored as Windows-1252", "R\xE9ti", 4, 0, {K(U'\u00FC')},
         "R\xE9ti\xFC", 5, 0},
        {"caret never rests inside CR LF", "a\r\nb", 2, 0, Type("x"), "ax\r\nb", 2, 0},
    });
}

TEST(TextEditTest, CaretMovesAndShiftSelects) {
    // "1. e4 e5 2. Nf3" wraps as "1. e4 e5 " / "2. Nf3"; then CR LF and "xy".
    const char* game = "1. e4 e5 2. Nf3\r\nxy";
    // In game the first row covers positions 0 to 8, the second 9 to 14, CR LF 15 and 16, and "xy"
    // 17 and 18. End on the first row stops at 8 because 9 already belongs to the next row. Down,
    // Down, Up from 7 ends at 15: column 7 is remembered past the short "xy" row and cut to the
    // second row's end. Had it been lost, Up would land at 11.
    RunCases({
        {"left and right", "abc", 1, 0, {K(kKeyRight), K(kKeyRight), K(kKeyLeft)}, "abc", 2, 0},
        {"right steps over CR LF", "a\r\nb", 1, 0, {K(kKeyRight)}, "a\r\nb", 3, 0},
        {"left steps over CR LF", "a\r\nb", 3, 0, {K(kKeyLeft)}, "a\r\nb", 1, 0},
        {"shift right selects", "abcd", 1, 0, {S(kKeyRight), S(kKeyRight)}, "abcd", 1, 2},
        {"shift left selects backwards", "abcd", 3, 0, {S(kKeyLeft), S(kKeyLeft)}, "abcd", 1, 2},
        {"left collapses to selection start", "abcd", 1, 2, {K(kKeyLeft)}, "abcd", 1, 0},
        {"right collapses to selection end", "abcd", 1, 2, {K(kKeyRight)}, "abcd", 3, 0},
        {"home and end of a wrapped row", game, 4, 0, {K(kKeyEnd)}, game, 8, 0},
        {"end of the last row of a line", game, 10, 0, {K(kKeyEnd)}, game, 15, 0},
        {"home of second row", game, 12, 0, {K(kKeyHome)}, game, 9, 0},
        {"shift end selects to row end", game, 9, 0, {S(kKeyEnd)}, game, 9, 6},
        {"ctrl home and ctrl end", game, 5, 0, {C(kKeyEnd)}, game, 19, 0},
        {"shift ctrl home selects to start", game, 5, 0, {Event::KeyPress(kKeyHome, true, true)},
         game, 0, 5},
        {"down keeps the column", game, 3, 0, {K(kKeyDown)}, game, 12, 0},
        {"down past a short row and back", game, 7, 0, {K(kKeyDown), K(kKeyDown), K(kKeyUp)},
         game, 15, 0},
        {"up on the first row stays", game, 3, 0, {K(kKeyUp)}, game, 3, 0},
        {"page down moves three rows", "a\r\nb\r\nc\r\nd\r\ne", 0, 0, {K(kKeyPageDown)},
         "a\r\nb\r\nc\r\nd\r\ne", 9, 0},
        {"shift page up selects", "a\r\nb\r\nc\r\nd\r\ne", 10, 0, {S(kKeyPageUp)},
         "a\r\nb\r\nc\r\nd\r\ne", 1, 9},
        {"ctrl right to next word", "Nf3 Nc6", 0, 0, {C(kKeyRight)}, "Nf3 Nc6", 4, 0},
        {"ctrl left to word start", "Nf3 Nc6", 6, 0, {C(kKeyLeft)}, "Nf3 Nc6", 4, 0},
    });
}

TEST(TextEditTest, ClipboardKeysAndMenuShortcutsLeftAlone) {
    TextBoxClipboard().clear();
    // The order of the rows matters: the last one pastes the name that the row before it left on
    // the clipboard. Its é grows from one byte to two, so five bytes go in at 3 and the caret ends
    // at 8. Pasted back into Windows-1252 text the name takes four bytes, from 5 to 9.
    RunCases({
        {"cut with shift del then paste with shift ins", "e4 e5", 0, 3,
         {S(kKeyDelete), K(kKeyEnd), S(kKeyInsert)}, "e5e4 ", 5, 0},
        {"copy with ctrl ins then paste over selection", "Nf3 Nc6", 0, 3,
         {C(kKeyInsert), K(kKeyEnd), S(kKeyLeft), S(kKeyLeft), S(kKeyLeft), S(kKeyInsert)},
         "Nf3 Nf3", 7, 0},
        {"ctrl x c v are not editing keys", "abc", 0, 3, {C('x'), C('c'), C('v')}, "abc", 0, 3},
        // The clipboard holds UTF-8: a Windows-1252 name pastes into a UTF-8 text as UTF-8,
        // and back into a Windows-1252 text as its bytes.
        {"copy from Windows-1252, paste into it", "R\xE9ti ", 0, 4,
         {C(kKeyInsert), C(kKeyEnd), S(kKeyInsert)}, "R\xE9ti R\xE9ti", 9, 0},
        {"paste Windows-1252 into UTF-8", "\xC3\xBC ", 3, 0, {S(kKeyInsert)},
         "\xC3\xBC R\xC3\xA9ti", 8, 0},
    });

    TextEdit edit;
    edit.SetText("abc");
    // Ignored means the editor did not use the key, which leaves it free for a menu shortcut.
    EXPECT_EQ(edit.HandleKey(C('x')), EditResult::Ignored);
    EXPECT_EQ(edit.HandleKey(C('c')), EditResult::Ignored);
    EXPECT_EQ(edit.HandleKey(C('v')), EditResult::Ignored);
    EXPECT_EQ(edit.HandleKey(Event::KeyPress('f', false, false, true)), EditResult::Ignored);
    EXPECT_EQ(edit.HandleKey(K(kKeyTab)), EditResult::Ignored);
    EXPECT_EQ(edit.HandleKey(K(kKeyEscape)), EditResult::Ignored);
    EXPECT_EQ(edit.HandleKey(K('z')), EditResult::Changed);
    // Consumed means the key was used but the text stayed the same, unlike Changed above.
    EXPECT_EQ(edit.HandleKey(K(kKeyLeft)), EditResult::Consumed);
}

TEST(TextEditTest, SelectionProperties) {
    TextEdit edit;
    edit.SetText("1. e4\r\n1... e5");
    edit.SetSelStart(3);
    edit.SetSelLength(100);  // clamps to the end
    // The text is 14 bytes long (5, then CR LF, then 7), so 11 remain after position 3.
    EXPECT_EQ(edit.SelLength(), 11);
    EXPECT_EQ(edit.SelText(), "e4\r\n1... e5");
    edit.SetSelText("d4");
    EXPECT_EQ(edit.Text(), "1. d4");
    // Replacing a selection leaves the caret behind the new text: 3 + 2 = 5.
    EXPECT_EQ(edit.SelStart(), 5);
    edit.SetSelStart(99);
    // Positions outside the text are clamped: 99 to its length of 5, and -4 below to 0.
    EXPECT_EQ(edit.SelStart(), 5);
    edit.SetSelStart(-4);
    EXPECT_EQ(edit.SelStart(), 0);
    edit.SelectAll();
    EXPECT_EQ(edit.SelText(), "1. d4");
    edit.SetText("new");  // a new text starts with the caret at the start
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_EQ(edit.SelLength(), 0);
}

TEST(TextEditTest, SingleLineAndLocked) {
    TextEdit line(/*multiLine=*/false);
    line.SetText("Event");
    line.SetSelStart(5);
    EXPECT_EQ(line.HandleKey(K(kKeyEnter)), EditResult::Ignored);  // Enter presses Default
    // A single line has no row above, so Up is left to the caller as well.
    EXPECT_EQ(line.HandleKey(K(kKeyUp)), EditResult::Ignored);
    EXPECT_EQ(line.Text(), "Event");

    TextEdit locked;
    locked.SetText("read me");
    locked.SetLocked(true);
    locked.SetSelStart(0);
    locked.SetSelLength(4);
    // Emptied so that the "read" found at the end can only come from the locked editor.
    TextBoxClipboard().clear();
    // Only Changed is ruled out; whether a locked editor ignores or consumes the key is left open.
    EXPECT_NE(locked.HandleKey(K('x')), EditResult::Changed);
    EXPECT_NE(locked.HandleKey(S(kKeyDelete)), EditResult::Changed);  // copies, keeps text
    EXPECT_NE(locked.HandleKey(K(kKeyBackspace)), EditResult::Changed);
    EXPECT_EQ(locked.Text(), "read me");
    // This also shows that the refused 'x' left the four-character selection in place for
    // Shift+Del to copy.
    EXPECT_EQ(TextBoxClipboard(), "read");
}

}  // namespace
}  // namespace forms
