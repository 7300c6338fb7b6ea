// The words of a file that could not be saved: the reasons a user meets in plain words, any other
// in the system's own, the name as the box and a terminal can show it, and one line on standard
// error.
#include "LangText.h"
#include "UnsavedFile.h"
#include "c_locale.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

std::wstring Widened(const char* text) { return platform::DecodeCodePage(CP_ACP, text); }

TEST(UnsavedFile, EachReasonInItsWordsTheNameWhole)
{
    const struct {
        int error;
        std::wstring reason;
    } rows[] = {
        {ENOSPC, GetLangText(IDS_SAVE_NO_SPACE)},
        // The disk may have room while the user's quota on it has none.
        {EDQUOT, L"Your disk quota on its disk is used up."},
        {EACCES, GetLangText(IDS_SAVE_NOT_PERMITTED)},
        {EPERM, GetLangText(IDS_SAVE_NOT_PERMITTED)},
        {EROFS, GetLangText(IDS_SAVE_READ_ONLY)},
        {EIO, L"The system says: " + Widened(std::strerror(EIO))},
        {ENAMETOOLONG, L"The system says: " + Widened(std::strerror(ENAMETOOLONG))},
        // A failure without a reason is no success.
        {0, L"The system says: " + Widened(std::strerror(EIO))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        testing::internal::CaptureStderr();
        const std::wstring text = TellUnsavedFile(IDS_FILE_NOT_SAVED, "/home/u/log.xlsx", row.error);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text, L"The file could not be saved:\n/home/u/log.xlsx\n" + row.reason);
        EXPECT_EQ(told, std::string("rivozor: cannot save /home/u/log.xlsx: ") + std::strerror(row.error ? row.error : EIO) +
                            "\n");
    }
}

// What failed in the temporary folder where the file was assembled names that folder in the
// reason, since it is that folder's disk that wants room, or that folder that refuses it; the
// reasons a user meets are in plain words, as the file's own are.
TEST(UnsavedFile, AReasonMetInTheTemporaryFolderNamesIt)
{
    const std::string longFolder = "/home/u/" + std::string(60, 't');
    const struct {
        int error;
        std::string folder;
        std::wstring reason;
    } rows[] = {
        {ENOSPC, "/var/tmp", L"There is no space left in the temporary folder /var/tmp."},
        {EACCES, "/var/tmp", L"Permission denied: you may not write to the temporary folder /var/tmp."},
        {EROFS, "/var/tmp", L"The temporary folder /var/tmp is on a read-only disk."},
        {EIO, "/var/tmp", L"The temporary folder /var/tmp cannot be used: " + Widened(std::strerror(EIO))},
        {EDQUOT, "/var/tmp", L"Your disk quota on the disk of the temporary folder /var/tmp is used up."},
        // The folder shares its line with the reason.
        {ENOSPC, longFolder, L"There is no space left in the temporary folder " +
                                 platform::ShownNameText(longFolder, 48) + L"."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        testing::internal::CaptureStderr();
        const std::wstring text = TellUnsavedFile(IDS_FILE_NOT_SAVED, "/home/u/log.xlsx", row.error, row.folder);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text, L"The file could not be saved:\n/home/u/log.xlsx\n" + row.reason);
        EXPECT_EQ(told, "rivozor: cannot save /home/u/log.xlsx: in the temporary folder " + row.folder + ": " +
                            std::strerror(row.error) + "\n");
    }
}

// A name is data: a line end or a terminal's escape in it breaks no line and orders nothing, and
// a right-to-left override turns nothing around; so is the temporary folder's.
TEST(UnsavedFile, ANamesControlCharactersAreShownAsMarks)
{
    testing::internal::CaptureStderr();
    const std::wstring text = TellUnsavedFile(IDS_FILE_NOT_SAVED, "/tmp/a\nb\x1b[31m\u202Etxt.exe", ENOSPC, "/t\x1b]0;x\x07");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, L"The file could not be saved:\n/tmp/a\\u000Ab\\u001B[31m\\u202Etxt.exe\n"
                    L"There is no space left in the temporary folder /t\\u001B]0;x\\u0007.");
    EXPECT_EQ(told, std::string("rivozor: cannot save /tmp/a\\u000Ab\\u001B[31m\\u202Etxt.exe: in the temporary folder "
                                "/t\\u001B]0;x\\u0007: ") +
                        std::strerror(ENOSPC) + "\n");
}

// A session under LANG=C saving into a folder named in Chinese: the box and the line show the
// name as the file manager does, and a byte of no character as a mark, not as nothing.
TEST(UnsavedFile, ANameIsReadAsUtf8WhateverTheLocale)
{
    testharness::UnderCLocale c_locale;
    ASSERT_TRUE(testharness::UnderCLocale::LacksChinese());
    testing::internal::CaptureStderr();
    const std::wstring text =
        TellUnsavedFile(IDS_FILE_NOT_SAVED, "/home/u/\xE6\x97\xA5\xE5\xBF\x97/log\xFF.xlsx", ENOSPC);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, L"The file could not be saved:\n/home/u/\u65E5\u5FD7/log\\xFF.xlsx\n" + GetLangText(IDS_SAVE_NO_SPACE));
    EXPECT_EQ(told, std::string("rivozor: cannot save /home/u/\u65E5\u5FD7/log\\xFF.xlsx: ") + std::strerror(ENOSPC) +
                        "\n");
}

}  // namespace
