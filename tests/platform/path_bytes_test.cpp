// A path and the file system's bytes: UTF-8 whatever the locale, and a name's bytes that are
// no UTF-8 given back as they were.
#include "platform/files/path_bytes.h"

#include "c_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathBytes, Utf8BothWaysAndStrayBytesKept)
{
    const struct {
        const char* what;
        std::string bytes;
        std::wstring text;
    } rows[] = {
        {"plain", "/home/u/nvrconfig.dat", L"/home/u/nvrconfig.dat"},
        {"Chinese folder", "/home/u/\xE4\xB8\xAD\xE6\x96\x87/x.dat", L"/home/u/\u4E2D\u6587/x.dat"},
        {"above the plane of most characters", "/tmp/\xF0\x9F\x93\x81", L"/tmp/\U0001F4C1"},
        {"a Latin-1 byte", "/tmp/caf\xE9.txt", L"/tmp/caf\xDCE9.txt"},
        {"a character cut short", "/tmp/\xE4\xB8.txt", L"/tmp/\xDCE4\xDCB8.txt"},
        {"an overlong slash", "/tmp/\xC0\xAF", L"/tmp/\xDCC0\xDCAF"},
        {"an encoded surrogate", "\xED\xB3\xA9", L"\xDCED\xDCB3\xDCA9"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80"},
        {"a stray byte between characters", "\xE4\xB8\xAD\xFF\xE6\x96\x87", L"\u4E2D\xDCFF\u6587"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::PathText(row.bytes), row.text);
        EXPECT_EQ(platform::PathBytes(row.text), row.bytes);
    }
}

// A wide text that no name read from the disk gives still becomes UTF-8, never a byte the
// disk's name does not hold.
TEST(PathBytes, LoneSurrogatesOutsideTheByteRangeBecomeTheReplacementCharacter)
{
    EXPECT_EQ(platform::PathBytes(std::wstring(L"a") + wchar_t(0xD800) + L"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(platform::PathBytes(std::wstring(L"a") + wchar_t(0xDC7F) + L"b"), "a\xEF\xBF\xBD" "b");
}

TEST(PathBytes, TheSameUnderTheCLocale)
{
    testharness::UnderCLocale c_locale;
    ASSERT_TRUE(testharness::UnderCLocale::LacksChinese());
    EXPECT_EQ(platform::PathBytes(L"/home/u/\u4E2D\u6587/x.dat"), "/home/u/\xE4\xB8\xAD\xE6\x96\x87/x.dat");
    EXPECT_EQ(platform::PathText("/home/u/\xE4\xB8\xAD\xE6\x96\x87/x.dat"), L"/home/u/\u4E2D\u6587/x.dat");
}

}  // namespace
