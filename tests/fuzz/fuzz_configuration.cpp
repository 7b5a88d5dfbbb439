// The do-zeza.ini reader: any bytes as the settings file. What was read, written out again,
// reads back the same, so a save never changes a setting it did not mean to.
#include <cstdint>

#include "core/configuration.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::Settings s = core::ParseConfiguration(fuzz::AsText(data, size));
    for (int colour : {s.WhitePieceColor, s.BlackPieceColor, s.WhiteSquareColor, s.BlackSquareColor}) {
        FUZZ_CHECK(colour >= 0 && colour <= 15);
    }
    FUZZ_CHECK(s.ExportFiles.size() <= static_cast<std::size_t>(core::kExportFileSlots));

    const std::string text = core::ConfigurationText(s);
    core::Settings back = core::ParseConfiguration(text);
    if (s.DefaultPlayer.empty()) s.DefaultPlayer = core::kDefaultPlayerName;
    FUZZ_CHECK(back == s);
    FUZZ_CHECK(core::ConfigurationText(back) == text);

    core::ApplyColourRule(back);
    FUZZ_CHECK(back.WhitePieceColor + back.BlackPieceColor + back.WhiteSquareColor + back.BlackSquareColor != 0);
    return 0;
}
