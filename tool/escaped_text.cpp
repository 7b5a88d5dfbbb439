/*
 * Escapes byte by byte and appends to what is there; bytes of 128 and up pass unchanged, so UTF-8
 * stays readable.
 */
#include "tool/escaped_text.h"

void AppendEscaped(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    // Unsigned, because as a negative char the byte 0xE9 would pass the test below 32.
    for (unsigned char ch : text) {
        if (ch == '\r') out += "\\r";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\t') out += "\\t";
        else if (ch == '\\') out += "\\\\";
        else if (ch < 32 || ch == 127) {
            out += "\\x";
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
}

std::string Escaped(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}
