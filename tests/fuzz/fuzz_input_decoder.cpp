// The terminal input decoder: raw bytes as a terminal would send them when keys are typed and
// the mouse is used. The first byte of the input says how the rest arrives: in pieces of how
// many bytes, how far apart in time, and whether the program looks for events in between.
#include <cstdint>

#include "forms/event.h"
#include "forms/input_decoder.h"
#include "fuzz_support.h"

namespace {

void CheckEvent(const forms::Event& e) {
    using forms::Event;
    FUZZ_CHECK(e.kind == Event::Kind::Key || e.kind == Event::Kind::Mouse);
    if (e.kind == Event::Kind::Key) {
        bool character = e.key <= 0x10FFFF;
        bool named = e.key >= forms::kKeyEnter && e.key <= forms::kKeyF12;
        FUZZ_CHECK(character || named);
    } else {
        FUZZ_CHECK(e.x >= 0 && e.y >= 0);
        FUZZ_CHECK(e.button == 0 || e.button == forms::kLeftButton || e.button == forms::kRightButton ||
                   e.button == forms::kMiddleButton);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned char how = data[0];
    const std::string_view typed = fuzz::AsText(data + 1, size - 1);
    const std::size_t piece = how & 15;  // 0: everything at once
    static constexpr std::int64_t kSteps[] = {0, 5, 45, 350};
    const std::int64_t step = kSteps[(how >> 4) & 3];
    const bool expireBetween = how & 64;
    const bool popBetween = how & 128;

    forms::InputDecoder decoder((how & 1) ? 8 : 127);
    std::int64_t now = 1'000'000;
    forms::Event e;
    std::size_t at = 0;
    while (at < typed.size()) {
        std::size_t n = piece == 0 ? typed.size() : piece;
        decoder.Feed(typed.substr(at, n), now);
        at += n;
        int wait = decoder.MsUntilExpiry(now);
        FUZZ_CHECK(wait >= -1 && wait <= forms::InputDecoder::kSequenceTimeoutMs);
        now += step;
        if (expireBetween) decoder.Expire(now);
        if (popBetween) {
            while (decoder.Pop(e)) CheckEvent(e);
        }
    }
    // Once the time is up nothing stays pending: a lone ESC has become Escape, an unfinished
    // sequence has been dropped or decoded.
    now += forms::InputDecoder::kSequenceTimeoutMs + 1;
    decoder.Expire(now);
    FUZZ_CHECK(decoder.MsUntilExpiry(now) == -1);
    while (decoder.Pop(e)) CheckEvent(e);
    FUZZ_CHECK(!decoder.HasEvent());
    return 0;
}
