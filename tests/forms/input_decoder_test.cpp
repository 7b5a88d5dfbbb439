/*
 * Feeds terminal bytes to InputDecoder and compares the events that come out, written as short
 * text. Feed takes bytes with a time in milliseconds, Expire settles input still waiting at a
 * given time, and Pop hands over finished events; the tests pass the times themselves, so none of
 * them sleeps. Table tests use a new decoder for each case through DecodeAll, while the timing and
 * split-read tests keep one decoder, so their steps depend on the state left by the steps before.
 */
#include "forms/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forms {
namespace {

// One event as a short text, so a case can list what it expects.
std::string Describe(const Event& e) {
    std::string out;
    if (e.kind == Event::Kind::Key) {
        // Indexed by distance from kKeyEnter, so the names must stay in the order of the key
        // constants up to kKeyRight.
        static const char* const kNames[] = {"Enter", "Esc",  "Tab",  "Bksp", "Del",
                                             "Ins",   "Home", "End",  "PgUp", "PgDn",
                                             "Up",    "Down", "Left", "Right"};
        if (e.key >= kKeyF1 && e.key <= kKeyF12) {
            out = "F" + std::to_string(e.key - kKeyF1 + 1);
        } else if (e.key >= kKeyEnter && e.key <= kKeyRight) {
            out = kNames[e.key - kKeyEnter];
        } else if (e.key < 0x80) {
            out = std::string(1, static_cast<char>(e.key));
        } else {
            // The number is decimal, not the usual hex: U+2654 is listed as "U+9812".
            out = "U+" + std::to_string(static_cast<unsigned>(e.key));
        }
    } else if (e.kind == Event::Kind::Mouse) {
        // Indexed by the value of MouseAction, so the order here must follow that enum.
        static const char* const kActions[] = {"press", "release", "double", "drag", "wheelup",
                                               "wheeldown"};
        out = std::string(kActions[static_cast<int>(e.action)]) + std::to_string(e.button) + "@" +
              std::to_string(e.x) + "," + std::to_string(e.y);
    } else {
        out = "?";
    }
    // Prefixes are put in front one after another, so Shift ends up outermost: Ctrl+Shift+Down
    // reads "S-C-Down" and Alt+Ctrl+X reads "A-C-x".
    if (e.ctrl) out = "C-" + out;
    if (e.alt) out = "A-" + out;
    if (e.shift) out = "S-" + out;
    return out;
}

// Empties the queue, so a later Drain on the same decoder lists new events alone. A space key
// prints as itself after the separator, which is why "aZ9 " gives "a Z 9" and two spaces.
std::string Drain(InputDecoder& d) {
    std::string out;
    Event e;
    while (d.Pop(e)) out += (out.empty() ? "" : " ") + Describe(e);
    return out;
}

// Feeds the bytes at once, lets any pending input time out, and lists the events.
std::string DecodeAll(const std::string& bytes, unsigned char erase = 127) {
    InputDecoder d(erase);
    d.Feed(bytes, 0);
    // Far beyond the escape timeout, so a trailing ESC comes out as Esc and an unfinished sequence
    // is given up.
    d.Expire(10'000);
    return Drain(d);
}

TEST(InputDecoderTest, KeysFromTheByteStringsTerminalsSend) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* events;
    };
    // The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4: in "1;6B" the 6 means 1
    // + 1 + 4, Shift and Ctrl with Down. The case with a zero byte passes its length, since a
    // plain literal would end there. Literals are split after "\x1B" where the next letter is a
    // hex digit, which the escape would otherwise swallow.
    const Case cases[] = {
        {"printable", "aZ9 ", "a Z 9  "},
        {"utf-8", "\xC3\xA9\xE2\x99\x94", "U+233 U+9812"},
        {"enter tab backspace", "\r\t\x7F", "Enter Tab Bksp"},
        {"shift tab", "\x1B[Z", "S-Tab"},
        {"ctrl letters", "\x01\x03\x08\x0A\x0F\x13\x1A", "C-a C-c C-h C-j C-o C-s C-z"},
        {"ctrl space and symbols", std::string("\x00\x1C\x1D", 3), "C-  C-\\ C-]"},
        {"alt letters", "\x1B" "f\x1B" "F\x1B\x7F", "A-f A-F A-Bksp"},
        {"alt ctrl", "\x1B\x18", "A-C-x"},
        {"xterm arrows", "\x1B[A\x1B[B\x1B[C\x1B[D", "Up Down Right Left"},
        {"application arrows", "\x1BOA\x1BOD\x1BOH\x1BOF", "Up Left Home End"},
        {"modified arrows", "\x1B[1;2A\x1B[1;5D\x1B[1;3C\x1B[1;6B",
         "S-Up C-Left A-Right S-C-Down"},
        {"editing keys", "\x1B[2~\x1B[3~\x1B[5~\x1B[6~\x1B[H\x1B[F", "Ins Del PgUp PgDn Home End"},
        {"console and rxvt home end", "\x1B[1~\x1B[4~\x1B[7~\x1B[8~", "Home End Home End"},
        {"modified editing keys", "\x1B[3;2~\x1B[2;5~\x1B[5;5~", "S-Del C-Ins C-PgUp"},
        {"xterm F1-F4", "\x1BOP\x1BOQ\x1BOR\x1BOS", "F1 F2 F3 F4"},
        {"vt220 F1-F12",
         "\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~"
         "\x1B[23~\x1B[24~",
         "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12"},
        {"linux console F1-F5", "\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E", "F1 F2 F3 F4 F5"},
        {"ctrl F4 in xterm and tmux", "\x1B[1;5S\x1B[14;5~", "C-F4 C-F4"},
        {"ctrl F4 in rxvt", "\x1B[14^", "C-F4"},
        {"shift F3", "\x1B[1;2R\x1BO2R", "S-F3 S-F3"},
        {"csi u and modifyOtherKeys", "\x1B[97;5u\x1B[27;5;105~\x1B[9;2u", "C-a C-i S-Tab"},
        {"keypad enter", "\x1BOM", "Enter"},
        {"lone esc at the end", "x\x1B", "x Esc"},
        {"esc esc", "\x1B\x1B", "Esc Esc"},
        {"esc then sequence", "\x1B\x1B[A", "Esc Up"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.events) << c.name;
}

TEST(InputDecoderTest, BrokenAndUnknownSequencesAreDroppedWithoutLosingTheNextKey) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* events;
    };
    // Most cases end in a plain key that must survive the bad input before it. An ESC inside a
    // sequence drops that sequence and starts a new one, and a control byte there still counts as
    // a key. Codes sent as numbers are checked too: 55296 is 0xD800, the first surrogate, and 155
    // is 0x9B, a C1 control.
    const Case cases[] = {
        {"unknown tilde code", "\x1B[99~a", "a"},
        {"unknown final", "\x1B[5yb", "b"},
        {"focus reports", "\x1B[I\x1B[Oc", "c"},
        {"control byte inside csi", "\x1B[12\x01x", "C-a x"},
        {"esc inside csi", "\x1B[1;\x1B[B", "Down"},
        {"over-long parameters", "\x1B[" + std::string(200, '1') + "Aq", "q"},
        {"private mode reply", "\x1B[?1;2cz", "z"},
        {"bracketed paste markers", "\x1B[200~hi\x1B[201~", "h i"},
        {"stray continuation byte", "\x80k", "k"},
        {"invalid lead byte", "\xFF\xC0m", "m"},
        {"broken utf-8", "\xE2\x99" "n", "n"},
        {"overlong utf-8", "\xC1\x81o", "o"},
        {"utf-8 C1 control", "\xC2\x9Bp", "p"},
        {"sgr with four fields", "\x1B[<0;5;3;9Mr", "r"},
        {"sgr at column zero", "\x1B[<0;0;3Mr", "r"},
        {"sgr with missing field", "\x1B[<0;5Ms", "s"},
        {"incomplete at the end", "t\x1B[1;5", "t"},
        {"incomplete sgr", "u\x1B[<0;10", "u"},
        {"lone csi introducer", "\x1B[", "A-["},
        {"linux console junk", "\x1B[[Zv", "v"},
        {"surrogate and C1 codes as keys", "\x1B[55296;5u\x1B[27;5;56000~\x1B[155u\x1B[27;1;133~w",
         "w"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.events) << c.name;
}

TEST(InputDecoderTest, MouseReportsInBothEncodings) {
    auto x10 = [](int code, int x, int y) {
        // X10 sends each value as one byte offset by 32, with positions counted from 1, hence 33
        // for the zero-based x and y. Cell 4,2 becomes bytes 37 and 35.
        return std::string("\x1B[M") + char(32 + code) + char(33 + x) + char(33 + y);
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* events;
    };
    // Reports count cells from 1 and events from 0, so "5;3" is 4,2. Adding 32 to the button code
    // means motion, so 32 is a left drag, while 35 has no button held and gives no event. An X10
    // release has code 3 for any button, so the decoder must remember which one was pressed.
    const Case cases[] = {
        {"sgr press and release", "\x1B[<0;5;3M\x1B[<0;5;3m", "press1@4,2 release1@4,2"},
        {"sgr right and middle", "\x1B[<2;1;1M\x1B[<1;80;25M", "press2@0,0 press4@79,24"},
        {"sgr drag", "\x1B[<0;5;3M\x1B[<32;6;3M\x1B[<32;7;3M\x1B[<0;7;3m",
         "press1@4,2 drag1@5,2 drag1@6,2 release1@6,2"},
        {"sgr wheel", "\x1B[<64;10;10M\x1B[<65;10;10M", "wheelup0@9,9 wheeldown0@9,9"},
        {"sgr modifiers", "\x1B[<4;2;2M\x1B[<16;2;2m", "S-press1@1,1 C-release1@1,1"},
        {"sgr motion without button", "\x1B[<35;2;2M", ""},
        {"x10 press and release", x10(0, 4, 2) + x10(3, 4, 2), "press1@4,2 release1@4,2"},
        {"x10 release of the right button", x10(2, 0, 0) + x10(3, 1, 0), "press2@0,0 release2@1,0"},
        {"x10 drag and wheel", x10(32, 9, 9) + x10(64, 1, 1) + x10(65, 1, 1),
         "drag1@9,9 wheelup0@1,1 wheeldown0@1,1"},
        {"x10 report then key", x10(0, 79, 24) + "k", "press1@79,24 k"},
        {"x10 report bytes that look like keys", x10(0, 127 - 33, 0x9B - 33) + "w", "press1@94,122 w"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.events) << c.name;
}

TEST(InputDecoderTest, DoubleClickIsTheSecondPressOnTheSameCellSoonAfter) {
    InputDecoder d;
    d.Feed("\x1B[<0;5;3M\x1B[<0;5;3m", 0);
    // 300 ms after the first press still makes a double click.
    d.Feed("\x1B[<0;5;3M\x1B[<0;5;3m", 300);
    EXPECT_EQ(Drain(d), "press1@4,2 release1@4,2 double1@4,2 release1@4,2");
    // Only 100 ms after the last press, yet not a double: a double click uses up the pair.
    d.Feed("\x1B[<0;5;3M", 400);  // a third press starts a new click
    EXPECT_EQ(Drain(d), "press1@4,2");
    // 500 ms after the press at 400, so the limit lies between 300 and 500 ms.
    d.Feed("\x1B[<0;5;3M", 900);  // too late
    EXPECT_EQ(Drain(d), "press1@4,2");
    d.Feed("\x1B[<0;6;3M", 1000);  // another cell
    EXPECT_EQ(Drain(d), "press1@5,2");
    d.Feed("\x1B[<2;6;3M", 1100);  // another button
    EXPECT_EQ(Drain(d), "press2@5,2");
    // Byte 0x22 is 34, less 32 gives button code 2; 0x26 and 0x23 less 33 give cell 5,2. It pairs
    // with the SGR press at 1100, so both encodings share the click state.
    d.Feed("\x1B[M" "\x22\x26\x23", 1200);  // X10 right button at the same cell
    EXPECT_EQ(Drain(d), "double2@5,2");
}

TEST(InputDecoderTest, LoneEscapeWaitsOnlyBriefly) {
    InputDecoder d;
    d.Feed("\x1B", 1000);
    EXPECT_FALSE(d.HasEvent());
    EXPECT_EQ(d.MsUntilExpiry(1000), InputDecoder::kEscapeTimeoutMs);
    EXPECT_LE(InputDecoder::kEscapeTimeoutMs, 50);
    // One millisecond short of the timeout the ESC is still held; at exactly the timeout it is
    // released.
    d.Expire(1000 + InputDecoder::kEscapeTimeoutMs - 1);
    EXPECT_FALSE(d.HasEvent());
    d.Expire(1000 + InputDecoder::kEscapeTimeoutMs);
    EXPECT_EQ(Drain(d), "Esc");
    // With nothing pending there is no deadline, shown as -1.
    EXPECT_EQ(d.MsUntilExpiry(5000), -1);

    // An ESC followed quickly by a letter is Alt+letter; followed late, two keys.
    d.Feed("\x1B", 2000);
    d.Feed("x", 2010);
    EXPECT_EQ(Drain(d), "A-x");
    d.Feed("\x1B", 3000);
    // No Expire comes between the two calls: Feed itself must settle the overdue ESC before it
    // reads the new byte.
    d.Feed("x", 3100);
    EXPECT_EQ(Drain(d), "Esc x");
}

TEST(InputDecoderTest, SequencesSplitAcrossReadsAreJoined) {
    InputDecoder d;
    d.Feed("\x1B[1;", 0);
    d.Feed("5", 5);
    EXPECT_FALSE(d.HasEvent());
    // One read ends a sequence and begins the next, so the rest must be kept after Up is queued.
    // The pieces arrive at most 10 ms apart, within the escape timeout.
    d.Feed("A\x1B[<0;1", 10);
    EXPECT_EQ(Drain(d), "C-Up");
    d.Feed(";1M\xE2\x99", 20);
    d.Feed("\x94", 25);
    EXPECT_EQ(Drain(d), "press1@0,0 U+9812");
    // The split falls after the button byte; the position bytes 0x22 and 0x21 then give 34 - 33 =
    // 1 and 33 - 33 = 0.
    d.Feed("\x1B[M\x20", 30);
    d.Feed("\x22\x21", 35);
    EXPECT_EQ(Drain(d), "press1@1,0");
}

TEST(InputDecoderTest, EraseCharacterTellsBackspaceFromCtrlH) {
    EXPECT_EQ(DecodeAll("\x7F\x08", 127), "Bksp C-h");
    // Byte 127 remains Backspace even when the erase character is 8; byte 8 is Ctrl+H unless it is
    // the erase character.
    EXPECT_EQ(DecodeAll("\x08\x7F", 8), "Bksp Bksp");
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

TEST(InputDecoderTest, RandomBytesNeverStopTheKeysThatFollow) {
    // A fixed seed makes failures repeatable. It runs on from round to round, so a failing round
    // needs the earlier ones run first.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        InputDecoder d;
        std::string noise;
        for (int i = 0; i < 64; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Mostly the bytes sequences are made of, to reach deep into the parser.
            const char alphabet[] = "\x1B[O<;M~0123456789mABPZ\x7F\x80\xC3\xE2";
            noise += (seed >> 8) % 4 == 0 ? char(seed >> 16) : alphabet[(seed >> 16) % 22];
        }
        d.Feed(noise, 0);
        // Noise may stop in the middle of a sequence; it is settled and drained here so that the
        // next event popped can come from the arrow key alone.
        d.Expire(1000);
        Drain(d);
        d.Feed("\x1B[A", 2000);
        Event e;
        ASSERT_TRUE(d.Pop(e)) << "round " << round;
        EXPECT_EQ(Describe(e), "Up") << "round " << round;
        EXPECT_FALSE(d.HasEvent());
    }
}

}  // namespace
}  // namespace forms
