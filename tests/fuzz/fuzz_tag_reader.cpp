// The tag-line reader: every line of the input as a header line of a game.
#include <cstdint>

#include "fuzz_support.h"
#include "pgn/tag_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    pgn::GameHeader header;
    for (const std::string& line : fuzz::SplitLines(text)) {
        if (auto tag = pgn::ReadTagLine(line)) {
            // The name is upper-cased and cut before any ":".
            FUZZ_CHECK(tag->Name.find(':') == std::string::npos);
            for (char c : tag->Name) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
            FUZZ_CHECK(tag->Value.size() <= line.size());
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
