/*
 * Checks the dialog's choices one after another and returns the message of the first that fails,
 * so a request comes back only when limit, sides and marks all hold. Only the box of the chosen
 * kind of limit is read; the other may hold anything.
 */
#include "engine/annotation_choices.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// A plain decimal number ("0.5", "2", " 1.25 "); nothing for anything else.
std::optional<double> Decimal(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    // The number must reach to the end, so "1.5x" fails; "inf" and "nan" are numbers to from_chars
    // and are turned away by isfinite.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

platform::Result<AnnotationRequest> ReadAnnotationChoices(const AnnotationChoices& c) {
    AnnotationRequest r;
    if (c.byNodes) {
        const std::optional<double> nodes = Decimal(c.nodes);
        // "3.0" passes as 3 and "2.5" does not; the range also keeps the cast below exact.
        if (!nodes || *nodes < 1 || *nodes > 1e9 || std::floor(*nodes) != *nodes) {
            return platform::Failure{"The node count must be a whole number from 1 to 1000000000."};
        }
        r.limit = {static_cast<long long>(*nodes), 0};
    } else {
        const std::optional<double> seconds = Decimal(c.seconds);
        if (!seconds || *seconds < 0.1 || *seconds > 3600) {
            return platform::Failure{
                "The time per move must be a number of seconds from 0.1 to 3600."};
        }
        // Rounded to whole milliseconds: "1.2346" gives 1235.
        r.limit = {0, static_cast<int>(std::lround(*seconds * 1000))};
    }
    if (!c.white && !c.black) {
        return platform::Failure{"Choose White, Black or both to annotate."};
    }
    const std::optional<double> a = Decimal(c.inaccuracy), b = Decimal(c.mistake),
                                d = Decimal(c.blunder);
    // Equal thresholds are allowed; the chain of comparisons keeps all three above 0 and at most
    // 100.
    if (!a || !b || !d || *a <= 0 || *a > *b || *b > *d || *d > 100) {
        return platform::Failure{
            "The marks need losses in pawns with 0 < ?! <= ? <= ?? (as 0.5, 1.0, 2.0)."};
    }
    r.settings.white = c.white;
    r.settings.black = c.black;
    r.settings.inaccuracy = *a;
    r.settings.mistake = *b;
    r.settings.blunder = *d;
    return r;
}

}  // namespace engine
