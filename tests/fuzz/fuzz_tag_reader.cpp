// The tag-line reader: every line of the input as a header line of a game.
#include <cstdint>

#include "fuzz_support.h"
#include "pgn/pgn_writer.h"
#include "pgn/tag_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    pgn::GameHeader header;
    for (const std::string& line : fuzz::SplitLines(text)) {
        if (auto tag = pgn::ReadTagLine(line)) {
            // The name is cut before any ":" and keeps its letter case.
            FUZZ_CHECK(!tag->Name.empty());
            FUZZ_CHECK(tag->Name.find(':') == std::string::npos);
            FUZZ_CHECK(tag->Value.size() <= line.size());
            // Written back as the writer writes a tag pair, it reads as the same pair (a CR or
            // LF in a value, which would end the line, is written as a blank).
            const std::string written = "[" + tag->Name + " \"" + pgn::EscapeTagValue(tag->Value) + "\"]";
            const auto back = pgn::ReadTagLine(written);
            FUZZ_CHECK(back && back->Name == tag->Name);
            if (tag->Value.find_first_of("\r\n") == std::string::npos) FUZZ_CHECK(back->Value == tag->Value);
            (void)pgn::ResultOptionOf(tag->Value);
        }
        pgn::ApplyTagLine(header, line);
    }
    // The whole input as one line too, line ends and all.
    (void)pgn::ReadTagLine(text);
    pgn::ApplyTagLine(header, text);
    (void)pgn::ResultOptionOf(text);
    return 0;
}
