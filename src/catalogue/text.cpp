/*
 * Case-insensitive helpers that fold only ASCII A to Z, leaving every other byte as it is.
 */
#include "catalogue/text.h"

#include <algorithm>

std::string LowerCopy(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::size_t FindLowered(std::string_view text, std::string_view part) {
    auto lowered = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto at = std::search(text.begin(), text.end(), part.begin(), part.end(),
                          [&](char c, char wanted) { return lowered(c) == wanted; });
    // An empty part matches at 0, even in empty text, because std::search returns the start.
    return at == text.end() && !part.empty() ? std::string_view::npos
                                             : static_cast<std::size_t>(at - text.begin());
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Built piece by piece: "(" + std::to_string(n) + ")" trips a false -Wrestrict in GCC 12 at -O2.
std::string NumberInParentheses(long long number) {
    std::string text = "(";
    text += std::to_string(number);
    text += ')';
    return text;
}
