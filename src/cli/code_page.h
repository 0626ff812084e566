// The code pages in which verrant-cli reads the catalogue's and the maps' bytes when it writes them
// as JSON or SARIF, whose strings are UTF-8.
#pragma once

#include <string>
#include <string_view>

const int DefaultCodePage = 1252;  // Windows Western; 1251 is Windows Cyrillic

bool IsKnownCodePage(int codePage);
// ASCII stays as it is; every other byte becomes the UTF-8 of its character in the code page. A
// byte the code page leaves unassigned becomes the control character of its own value, as Windows
// maps it.
std::string DecodeToUtf8(std::string_view bytes, int codePage);
// A path from the file system: kept when it is UTF-8 already, as on Linux; else decoded.
std::string PathToUtf8(std::string_view path, int codePage);
