// The code pages in which verrant-cli's JSON and SARIF read the catalogue's bytes.
#include "cli/code_page.h"

#include <gtest/gtest.h>

TEST(CodePage, BytesDecodeToTheirCharacters) {
    struct Row {
        int codePage;
        std::string bytes, utf8;
    };
    const Row rows[] = {
        {1252, "Kiosk 3do/a.sim", "Kiosk 3do/a.sim"},
        {1252, "gr\xfcn \xe4", "gr\xc3\xbcn \xc3\xa4"},                      // ü ä
        {1252, "\x80\x9f\xa0\xff", "\xe2\x82\xac\xc5\xb8\xc2\xa0\xc3\xbf"},  // € Ÿ nbsp ÿ
        {1252, "\x81\x9d", "\xc2\x81\xc2\x9d"},  // unassigned: the control character of the same value
        {1251, "\xc0\xff", "\xd0\x90\xd1\x8f"},  // А я
        {1251, "\xa8\xb8\x88\xb9", "\xd0\x81\xd1\x91\xe2\x82\xac\xe2\x84\x96"},  // Ё ё € №
        {1251, "\x80\xbf\x98", "\xd0\x82\xd1\x97\xc2\x98"},                      // Ђ ї, unassigned 0x98
    };
    for (const Row& row : rows) EXPECT_EQ(DecodeToUtf8(row.bytes, row.codePage), row.utf8) << row.bytes;
}

TEST(CodePage, PathsInUtf8StayAsTheyAre) {
    EXPECT_EQ(PathToUtf8("/m\xc3\xbcnchen/static.ini", 1252), "/m\xc3\xbcnchen/static.ini");
    EXPECT_EQ(PathToUtf8("C:\\M\xfcnchen", 1252), "C:\\M\xc3\xbcnchen");
    EXPECT_EQ(PathToUtf8("\xc0\xaf", 1252), "\xc3\x80\xc2\xaf");              // an overlong "/" is no UTF-8
    EXPECT_EQ(PathToUtf8("\xed\xa0\x80", 1251), "\xd0\xbd\xc2\xa0\xd0\x82");  // nor is a surrogate
}

TEST(CodePage, OnlyTheTwoWindowsCodePagesAreKnown) {
    for (int page : {1252, 1251, 866, 0}) EXPECT_EQ(IsKnownCodePage(page), page > 1000) << page;
}
