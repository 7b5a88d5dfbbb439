#pragma once
// The number a typed or stored text starts with ("12", " -4", "2.6 rounds", "3."), read one
// way everywhere: optional blanks, an optional sign, digits with an optional fraction. Whole
// numbers come from it by one rule, half away from zero (2.5 gives 3, -2.5 gives -3).
#include <optional>
#include <string_view>

namespace core {

// The number at the start of `text`, or nothing when it does not start with one.
std::optional<double> LeadingNumber(std::string_view text);

// That number rounded half away from zero and held within lo..hi; `none` when there is no
// number.
long long RoundedLeadingNumber(std::string_view text, long long lo, long long hi, long long none = 0);

}  // namespace core
