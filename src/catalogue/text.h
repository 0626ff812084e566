// Small text helpers shared by the readers. Text is 8-bit, never decoded.
#pragma once

#include <string>
#include <string_view>

// Letters lowered as the system lowers 8-bit text for the ASCII texts the program looks for.
std::string LowerCopy(std::string_view text);
// Where the text, lowered so, first holds part (given in lower case); npos when nowhere. No lowered
// copy is made, so a line of any length costs nothing more.
std::size_t FindLowered(std::string_view text, std::string_view part);
// Inline: checks try prefixes on every line.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
bool Contains(std::string_view text, std::string_view part);
// "(" + the number + ")", the way number lines and object lists write an object's number.
std::string NumberInParentheses(long long number);
