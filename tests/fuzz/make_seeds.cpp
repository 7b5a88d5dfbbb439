// Writes the seed inputs of the fuzz targets, one folder per target, from the PGN corpus, the
// test fixtures and a few texts of its own (key sequences, settings files, criteria).
//   make_seeds CORPUS_DIR FIXTURES_DIR OUT_DIR
// A missing corpus or fixtures folder is skipped. Inputs saved under FIXTURES_DIR/fuzz/ as
// "<target>-<name>" go to that target, so every fault once found is tried again.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kGamesPerFile = 30;       // games taken from each PGN file
constexpr std::size_t kWholeFileBytes = 16384;  // the start of each file, for the indexer

// Seeds written so far for each target. Seed takes the next file number from it, SeedsFromEpd
// reads it as a limit, and main prints it at the end.
std::map<std::string, int> counts;
fs::path outRoot;

// Needs outRoot to be set first. The count goes up before it is used, so the files of a target are
// seed-1, seed-2 and so on in call order. Binary mode keeps CR, LF and NUL bytes exactly as given.
void Seed(const std::string& target, const std::string& bytes) {
    fs::path dir = outRoot / target;
    fs::create_directories(dir);
    int n = ++counts[target];
    std::ofstream out(dir / ("seed-" + std::to_string(n)), std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cuts at LF and drops one CR before it; a lone CR ends no line. Unlike fuzz::SplitLines, a final
// LF adds no empty last line: "a\n" gives one line here and two there.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool Blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The result grows in a separate string and the search goes on behind each match in the old text,
// so inserted text is not searched again; otherwise "\n" to "\r\n" would find its own LF without
// end. `from` must not be empty, or the search would never advance.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t start = 0, at;
    while ((at = text.find(from, start)) != std::string::npos) {
        out.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    out.append(text, start);
    text = out;
}

// The value of a [FEN "..."] line, or empty.
std::string FenValue(const std::string& line) {
    // rfind with position 0 tests the start of the line only. The prefix is 6 characters long, so
    // the value begins at index 6 and runs to the next quote; without one the result is empty.
    if (line.rfind("[FEN \"", 0) != 0) return {};
    std::size_t end = line.find('"', 6);
    return end == std::string::npos ? std::string() : line.substr(6, end - 6);
}

void SeedsFromPgn(const std::string& bytes) {
    std::string head = bytes.substr(0, kWholeFileBytes);
    Seed("fuzz_game_index", head);
    if (head.size() < 4096) {  // the other line-end conventions and a DOS end-of-file mark
        // CR LF is reduced to LF first, so that a file that already has CR LF does not end up with
        // CR CR LF.
        std::string lf = head;
        ReplaceAll(lf, "\r\n", "\n");
        std::string cr = lf, crlf = lf;
        ReplaceAll(cr, "\n", "\r");
        ReplaceAll(crlf, "\n", "\r\n");
        Seed("fuzz_game_index", cr);
        Seed("fuzz_game_index", crlf + "\x1a");
    }

    std::vector<std::string> lines = Lines(bytes);
    std::size_t i = 0, games = 0;
    // A game is taken as a block of non-blank lines, a blank line and a second block. A blank line
    // inside the movetext therefore ends the game, and what follows is read as the header of the
    // next.
    while (i < lines.size() && games < kGamesPerFile) {
        while (i < lines.size() && Blank(lines[i])) ++i;
        if (i == lines.size()) break;
        std::vector<std::string> header, movetext;
        while (i < lines.size() && !Blank(lines[i])) header.push_back(lines[i++]);
        // Only one blank line is passed over. After two, the movetext stays empty and the next
        // block counts as a header.
        if (i < lines.size()) ++i;  // the blank line after the header
        while (i < lines.size() && !Blank(lines[i])) movetext.push_back(lines[i++]);
        ++games;

        Seed("fuzz_tag_reader", Join(header));
        for (const std::string& h : header) {
            std::string fen = FenValue(h);
            if (!fen.empty()) Seed("fuzz_fen", fen);
        }
        std::string moves = Join(movetext);
        if (!moves.empty()) {
            Seed("fuzz_movetext_reader", moves);
            Seed("fuzz_replay", moves);
            Seed("fuzz_game_tree", moves);
        }
        Seed("fuzz_game_loader", Join(header) + "\n" + moves);
        Seed("fuzz_game_model", Join(header) + "\n" + moves);
        // The length 4 is needed because the options end in a NUL byte, where a plain literal
        // would be cut. The run of line feeds leaves the criteria texts empty, and the game's own
        // facts follow.
        Seed("fuzz_selection_criteria", std::string("\xff\x01\x09\x00", 4) + "\n\n\n\n\n\n\n\n\n\n\n\n\n" +
                                            "Carlsen\nAnand\nB90\n2010.01.01\n2800\n2750\n" + moves.substr(0, 400));
    }
}

void SeedsFromEpd(const std::string& bytes) {
    for (const std::string& line : Lines(bytes)) {
        // An EPD line holds four FEN fields and operations; the counters make it a FEN.
        std::istringstream fields(line);
        std::string field, fen;
        for (int k = 0; k < 4 && fields >> field; ++k) fen += (k ? " " : "") + field;
        Seed("fuzz_fen", fen + " 0 1");
        // Tested after the seed is written, and the count includes the FENs from PGN files. Once
        // past 200, each further EPD file with lines still adds one seed.
        if (counts["fuzz_fen"] > 200) break;
    }
}

void BuiltInSeeds() {
    // The first byte says how the rest arrives (see fuzz_input_decoder.cpp).
    const std::vector<std::string> typed = {
        "abc\r\t\x7f\x08\x01\x1a",
        "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1b[H\x1b[F\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
        "\x1b[1;5A\x1b[1;2C\x1b[3;5~\x1b[Z\x1bx\x1b\x1b",
        "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[24~\x1b[1;2P\x1b[[A\x1b[[E\x1b[1~\x1b[4~",
        "\x1b[7~\x1b[8~\x1b[5^\x1b[6@\x1b[97;5u\x1b[27;5;97~\x1b[I\x1b[O",
        "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<64;3;3M\x1b[<65;3;3M\x1b[<2;80;25M",
        "\x1b[M !!\x1b[M#!!\x1b[M@\"\"\x1b[M`!!",
        "\xc3\xa9\xe2\x99\x94\xf0\x9f\x98\x80\xc3(\xed\xa0\x80\xff",
        "\x1b[12345678901234567890123456789012345678901234567890A\x1b[",
        "\x1b",
    };
    // Low four bits: piece size; next two: time step; 64: expire in between; 128: pop in between.
    // So 0x62 feeds 2 bytes at a time, 45 ms apart, expiring between pieces, and 0xb1 feeds single
    // bytes 350 ms apart, popping events as it goes.
    for (unsigned char how : {0x00, 0x01, 0x13, 0x21, 0x62, 0xb1, 0xf3}) {
        for (const std::string& t : typed) Seed("fuzz_input_decoder", std::string(1, static_cast<char>(how)) + t);
    }

    Seed("fuzz_configuration",
         "DEFAULTPLAYER=Zanderkoff, Quill\r\nPGNSOURCEFILE=/home/a/games.pgn\r\nPGNDIR=/home/a\r\n"
         "WHITEPIECECOLOR=12\r\nBLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=15\r\nBLACKSQUARECOLOR=11\r\n"
         "FIGURINE=1\r\nEXPORTFILE1=/tmp/a.txt\r\nEXPORTFILE2=/tmp/b.txt\r\n");
    // The first pv starts from the standard position; the second opens with b7a8q, a promoting
    // capture that the target's middle-game position allows.
    Seed("fuzz_uci_info",
         "info depth 21 seldepth 30 multipv 1 score cp -34 lowerbound nodes 123456 nps 987654 "
         "pv e2e4 e7e5 g1f3 b8c6\ninfo depth 3 score mate -2 pv b7a8q e8g8 a1a8\n"
         "info string hello\nbestmove e2e4 ponder e7e5\n");
    Seed("fuzz_configuration", "figurine = 2.5\nExportFile9=x\rexportfile10=y\nwhitepiececolor=16\n=\n");

    // In the second set, 0x02 turns on the player criterion alone, and 0x84 gives result 0, a last
    // ply of 1 + 1 * 7 = 8 and a position found.
    const std::string flags[] = {std::string("\xff\x01\x09\x00", 4), std::string("\x02\x05\x0a\x84", 4),
                                 std::string("\x7c\x0e\x13\x7f", 4)};
    for (const std::string& f : flags) {
        // The rating and length boxes hold a fraction, a negative number, a leading blank and a
        // number too large for 64 bits, which the target passes to CheckLeadingNumber.
        Seed("fuzz_selection_criteria",
             f + "carl\nanand\nA00\nE99\n1990.01.01\n2020.12.31\n2500\n2900.5\n-1\n99999999999999999999\n"
                 "20.5\n 300\ne4 e5\nCarlsen, Magnus\nAnand, Viswanathan\nC65\n2013.11.09\n2870\n2775\n"
                 "1. e4 e5 2. Nf3 Nc6 3. Bb5 Nf6 1/2-1/2\n");
    }
}

// Files under the fixtures folder: settings files, PGN files, and saved fuzz inputs.
void SeedsFromFixtures(const fs::path& fixtures) {
    for (const auto& entry : fs::recursive_directory_iterator(fixtures)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        const std::string bytes = ReadAll(p);
        const std::string name = p.filename().string();
        // Tested before the extensions, so a saved input is passed on byte for byte whatever its
        // name ends in. The target is the part before the first dash: "fuzz_replay-long" goes to
        // fuzz_replay, and a name without a dash is skipped.
        if (p.parent_path().filename() == "fuzz") {
            std::size_t dash = name.find('-');
            if (dash != std::string::npos) Seed(name.substr(0, dash), bytes);
        } else if (p.extension() == ".ini") {
            Seed("fuzz_configuration", bytes);
        } else if (p.extension() == ".pgn") {
            SeedsFromPgn(bytes);
        } else if (p.extension() == ".fen") {
            for (const std::string& line : Lines(bytes)) Seed("fuzz_fen", line);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_DIR FIXTURES_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path corpus = argv[1], fixtures = argv[2];
    outRoot = argv[3];
    // Deletes everything under OUT_DIR, so that no seeds of an earlier run remain. OUT_DIR must
    // therefore not be, or contain, the corpus or fixtures folder.
    fs::remove_all(outRoot);
    fs::create_directories(outRoot);

    if (fs::is_directory(corpus)) {
        for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
            if (!entry.is_regular_file()) continue;
            // The comparison is case-sensitive: a file ending in ".PGN" is passed over.
            const std::string ext = entry.path().extension().string();
            if (ext == ".pgn") SeedsFromPgn(ReadAll(entry.path()));
            if (ext == ".epd") SeedsFromEpd(ReadAll(entry.path()));
        }
    } else {
        std::fprintf(stderr, "make_seeds: no corpus at %s, using the fixtures only\n", argv[1]);
    }
    if (fs::is_directory(fixtures)) SeedsFromFixtures(fixtures);
    BuiltInSeeds();

    for (const auto& [target, n] : counts) std::printf("%s: %d seeds\n", target.c_str(), n);
    return 0;
}
