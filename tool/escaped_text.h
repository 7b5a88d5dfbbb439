#pragma once
// Text made safe for one line of the tool's output: CR, LF and TAB written as \r, \n and \t,
// other control characters as \xNN, and a backslash doubled.
#include <string>
#include <string_view>

void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);
