/*
 * Checks the compiled key constants against the key data file and against indexes and spellings
 * written out by hand. The first test walks ReadKeyData and CompiledKeys side by side, so both
 * must keep the same order, not just the same set of names. The other two pin chosen places in
 * that order and chosen values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "KeyData.h"
#include "LangKeys.h"

namespace {

std::wstring Widen(const std::string& s)
{
    // Each byte becomes one wide character with no UTF-8 decoding, which is right only for ASCII
    // names.
    return std::wstring(s.begin(), s.end());
}

TEST(LangKeys, AreTheKeysOfTheDataEachHoldingItsOwnNameInDeclarationOrder)
{
    const std::vector<KeyRecord> data = ReadKeyData();
    const std::vector<CompiledKey>& keys = CompiledKeys();
    // The count is fixed, so adding or removing a key in the data means changing it here too.
    ASSERT_EQ(data.size(), 829u);
    // Must stop the test on a mismatch, because the loop indexes data by the size of keys.
    ASSERT_EQ(keys.size(), data.size());
    std::set<std::wstring> names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(*keys[i].key, keys[i].name);
        EXPECT_EQ(keys[i].name, Widen(data[i].name)) << "at " << i;
        EXPECT_TRUE(names.insert(*keys[i].key).second) << "twice: " << data[i].name;
    }
}

TEST(LangKeys, KeySetRunsThroughTheAreasInTheirOrder)
{
    // Where each area of the key set begins and ends in declaration order.
    struct Row {
        std::size_t index;
        // A reference, so that &row.key below is the address of the constant itself.
        const std::wstring& key;
    };
    // A key inserted in the middle shifts all later indexes: one added at 100 would move the end
    // of the first area from 184 to 185.
    const Row rows[] = {
        {0, IDS_START_TITEL},        {184, IDS_SRV_MODEDSRV},
        {185, IDS_CFGERR_SUCC},      {373, IDS_REBOOT_ENABLE_TIP},
        {374, IDS_SEARCH_CAM},       {516, IDS_LOGSRC_USER},
        {517, IDS_LOGEVS_CONN},      {600, IDS_LOGEVS_UNINSTALLDISKFAILED},
        {601, IDS_LOGEVS_CONN_W},    {684, IDS_LOGEVS_UNINSTALLDISKFAILED_W},
        {685, IDS_UPDATE_IMAGEINFO1}, {747, IDS_CONFIG_NETMGRLINK},
        {748, IDS_UPDATE_FOLDER},     {751, IDS_UPDATE_CLEARALL},
        {752, IDS_SET_PC_TIME},      {753, IDS_SRV_MODE},
        {754, IDS_TIME_SYNC},         {758, IDS_REALTIME_MODE},
        {759, IDS_FILE_PROBLEM_LINK}, {763, IDS_FILE_PROBLEM_REBUILD},
        {764, IDS_FILE_PROBLEM_MORE}, {765, IDS_LANGUAGE_NOT_SAVED},
        {766, IDS_RUNNING_NO_ANSWER}, {767, IDS_RUNNING_PROCESS},
        {768, IDS_FILE_PROBLEM_APT_SOURCE}, {769, IDS_RUNNING_WAIT},
        {770, IDS_RUNNING_IN_THE_WAY},      {780, IDS_RUNNING_OTHER_USERS_FILE},
        {781, IDS_FILE_NOT_SAVED},          {785, IDS_SAVE_SYSTEM_REASON},
        {787, IDS_SAVE_TEMPORARY_REFUSED},  {789, IDS_SAVE_TEMPORARY_READ_ONLY},
        {790, IDS_START_LOCK_FOLDER},       {804, IDS_START_DO_CLOSE},
        {812, IDS_START_DO_TMPDIR_IN_TMP},  {819, IDS_SAVE_QUOTA_FULL},
        {822, IDS_START_DO_FREE_QUOTA},   {823, IDS_START_WHY_MODE_NOT_USERS},
        {828, IDS_START_DO_CLOSE_TO_GROUP},
    };
    const std::vector<CompiledKey>& keys = CompiledKeys();
    // Comparing addresses tells which constant stands at the index, whatever text it holds; at()
    // throws if the table is too short.
    for (const Row& row : rows)
        EXPECT_EQ(keys.at(row.index).key, &row.key) << "at " << row.index;
}

TEST(LangKeys, OddSpellingsStayAsTheFilesWriteThem)
{
    struct Row {
        const std::wstring& key;
        const wchar_t* value;
    };
    // A spelling corrected in both the data and the declarations would satisfy the first test, but
    // these identifiers would no longer compile.
    const Row rows[] = {
        {IDS_START_TITEL, L"IDS_START_TITEL"},
        {IDS_NVRAUTHPWD_FALIED, L"IDS_NVRAUTHPWD_FALIED"},
        {IDS_ACCOUN_TYPE, L"IDS_ACCOUN_TYPE"},
        {IDS_LOG_KWYWORD, L"IDS_LOG_KWYWORD"},
        {IDS_DISKMGR_TEMPTURE, L"IDS_DISKMGR_TEMPTURE"},
        {IDS_WAITTING, L"IDS_WAITTING"},
        {IDS_LOGEVS_SATARTRECORD, L"IDS_LOGEVS_SATARTRECORD"},
        {IDS_ONVIFSTATUC_CAM, L"IDS_ONVIFSTATUC_CAM"},
        {IDS_NAME_ILLEGALA, L"IDS_NAME_ILLEGALA"},
        {IDS_LOGENS_AUTH_W, L"IDS_LOGENS_AUTH_W"},
        {IDS_CONNNVR_FAILED, L"IDS_CONNNVR_FAILED"},
        {IDS_CONNVR_DIRECT, L"IDS_CONNVR_DIRECT"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.key, row.value);
    EXPECT_NE(IDS_NAME, IDS_NAME2);
}

}  // namespace
