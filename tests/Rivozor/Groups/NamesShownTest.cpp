// Names with "&" in them (groups, cameras, accounts) as the group and account pages draw them,
// read from nvrsim over TCP: as written, an "&" alone, two together or one at the end. What is
// read is what the page draws.
#include "CDlgGrpMgrModify.h"
#include "CDlgNVRAccountSet.h"
#include "DrawnTexts.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/Base64.h"
#include "TreeItems.h"
#include "platform/text/codepage.h"

#include <string>
#include <vector>

namespace {

using pagetest::PageFixture;

bool Holds(const std::vector<std::wstring>& drawn, const std::string& name)
{
    return uidrive::HoldsLine(drawn, platform::DecodeCodePage(CP_UTF8, name));
}

// Every item of the tree shown, as a user opens them all.
void ExpandAll(CTreeCtrl& tree)
{
    for (const grouptest::TreeEntry& entry : grouptest::ReadTree(tree))
        tree.Expand(entry.item, TVE_EXPAND);
}

// nvrsim's sample with groups, cameras and accounts named with "&".
class AmpersandNames : public PageFixture {
protected:
    void SetUp() override
    {
        state.groups[5] = {5, 0, "R&D"};
        state.groups[6] = {6, 5, "A&&B"};
        state.AddSampleCameras(3);
        const char* cameras[] = {"cam&", "R&D door", "&1"};
        uint32_t at = 0;
        for (auto& [id, camera] : state.cameras)
            if (at < std::size(cameras))
                camera.name = cameras[at++];
        for (const char* name : {"R&D", "A&&B", "op&"}) {
            nvrsim::SimAccount account;
            account.type = 1;
            account.name = name;
            account.password = Base64EncodeString("pw");
            account.level = 1;
            state.settings.accounts[state.settings.nextAccountId++] = account;
        }
        PageFixture::SetUp();
    }
};

TEST_F(AmpersandNames, TheGroupTreeDrawsGroupsAndCamerasAsWritten)
{
    pagetest::PageHolder<CDlgGrpMgrModify> page;
    page.Make(hub, 3);
    Drain();
    ExpandAll(page->Tree());
    const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(page->Tree().GetSafeHwnd());
    for (const char* name : {"R&D", "A&&B", "cam&", "R&D door", "&1"})
        EXPECT_TRUE(Holds(drawn, name)) << name << " in " << uidrive::Listed(drawn);
    page.Drop();
}

TEST_F(AmpersandNames, TheAccountTreeDrawsAccountsAsWritten)
{
    pagetest::PageHolder<CDlgNVRAccountSet> page;
    page.Create();
    page.Show(hub, 11);
    Drain();
    ExpandAll(page->Tree());
    const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(page->Tree().GetSafeHwnd());
    for (const char* name : {"R&D", "A&&B", "op&"})
        EXPECT_TRUE(Holds(drawn, name)) << name << " in " << uidrive::Listed(drawn);
    page.Drop();
}

}  // namespace
