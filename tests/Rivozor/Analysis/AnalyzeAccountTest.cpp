/*
 * Checks how AccountFromReply turns the NVR's temporary-account reply into wide texts, with Reply
 * building the raw structure it reads. Texts of 32 bytes and one with a zero inside try both ways
 * a text can end.
 */
#include "AnalyzeAccount.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

GetAnalyzeTmpAccountReply Reply(uint32_t result, const std::string& user, const std::string& password)
{
    GetAnalyzeTmpAccountReply reply{};
    reply.Result = result;
    reply.Value = 7;
    // Adds no terminator: the reply starts zeroed, so a shorter text is followed by zeros, while
    // one as long as the field leaves no zero to stop at.
    std::memcpy(reply.UserName, user.data(), std::min(user.size(), sizeof reply.UserName));
    std::memcpy(reply.Password, password.data(), std::min(password.size(), sizeof reply.Password));
    return reply;
}

TEST(AnalyzeAccount, TextsEndAtTheirFirstZeroOrTheirLastByte)
{
    struct Case {
        std::string user, password;
        std::wstring wantUser, wantPassword;
    };
    const Case cases[] = {
        {"tmpuser", "tmppass", L"tmpuser", L"tmppass"},
        {std::string(32, 'u'), std::string(32, 'p'), std::wstring(32, L'u'), std::wstring(32, L'p')},
        {std::string("ab\0cd", 5), "", L"ab", L""},
    };
    for (const Case& c : cases) {
        const auto account = AccountFromReply(Reply(0, c.user, c.password));
        ASSERT_TRUE(account.has_value()) << c.user;
        EXPECT_EQ(account->MediaCamera, 7u);
        EXPECT_EQ(account->UserName, c.wantUser);
        EXPECT_EQ(account->Password, c.wantPassword);
    }
}

TEST(AnalyzeAccount, NonZeroResultGivesNoAccount)
{
    EXPECT_FALSE(AccountFromReply(Reply(1, "user", "pass")).has_value());
}

}  // namespace
