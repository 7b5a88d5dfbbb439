// The number a text starts with, and its one rounding rule.
#include "core/leading_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace core {

std::optional<double> LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool digits = false;
    auto takeDigits = [&] {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            number += text[i++];
            digits = true;
        }
    };
    takeDigits();
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        takeDigits();
    }
    if (!digits) return std::nullopt;
    // strtod reads the decimal text exactly, so x.5 is exactly half way.
    return std::strtod(number.c_str(), nullptr);
}

long long RoundedLeadingNumber(std::string_view text, long long lo, long long hi, long long none) {
    const std::optional<double> value = LeadingNumber(text);
    if (!value) return none;
    // Held first, so that the rounding never sees a number beyond what it can give back.
    const double held = std::clamp(*value, static_cast<double>(lo), static_cast<double>(hi));
    return std::clamp(std::llround(held), lo, hi);
}

}  // namespace core
