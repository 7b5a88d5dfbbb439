#pragma once
// Letter case of ASCII text, independent of the locale: only 'a'..'z' change, every other byte
// (including the bytes of non-ASCII characters) stays as it is.
#include <string>
#include <string_view>

namespace platform {

inline std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace platform
