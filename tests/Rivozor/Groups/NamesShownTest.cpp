// Names from outside (groups, cameras, accounts) as the group and account pages and the group
// picker draw them, read from nvrsim over TCP: an "&" alone, two together or one at the end as
// written; names that would pass for each other drawn apart, by the one rule for outside names.
// What is read is what the page draws.
#include "CDlgGrpMgrMdyGrp.h"
#include "CDlgGrpMgrModify.h"
#include "CDlgNVRAccountSet.h"
#include "CDlgNVRCameraModify.h"
#include "CDlgNVRMoveToGroup.h"
#include "CameraModifyLayout.h"
#include "DrawnTexts.h"
#include "GroupPageTools.h"
#include "OutsideNames.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "PickerLayout.h"
#include "TLib/Base64.h"
#include "TreeItems.h"
#include "platform/text/codepage.h"
#include "UserInput.h"

#include <algorithm>
#include <set>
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

// nvrsim's sample with groups below the root and accounts named as the table names them; or,
// in a tree that shows them all at once, the cameras instead.
class OutsideNames : public PageFixture {
protected:
    void SetUp() override
    {
        if (namedCameras) {
            state.AddSampleCameras(static_cast<int>(std::size(pagetest::kOutsideNames)));
            size_t at = 0;
            for (auto& [id, camera] : state.cameras)
                if (at < std::size(pagetest::kOutsideNames))
                    camera.name = pagetest::kOutsideNames[at++].name;
        } else {
            uint32_t group = 10;
            for (const pagetest::OutsideName& name : pagetest::kOutsideNames) {
                state.groups[group] = {group, 0, name.name};
                ++group;
            }
            for (const pagetest::OutsideName& name : pagetest::kOutsideNames) {
                nvrsim::SimAccount account;
                account.type = 1;
                account.name = name.name;
                account.password = Base64EncodeString("pw");
                account.level = 1;
                state.settings.accounts[state.settings.nextAccountId++] = account;
            }
        }
        PageFixture::SetUp();
    }

    // Each name of the table drawn once, as the rule draws it.
    static void ExpectEachNameDrawnOnce(const std::vector<std::wstring>& drawn)
    {
        for (const pagetest::OutsideName& name : pagetest::kOutsideNames)
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name.drawn), 1)
                << platform::EncodeCodePage(CP_UTF8, name.drawn) << " in " << uidrive::Listed(drawn);
    }

    // The group tree's words, every item opened, in the language.
    std::vector<std::wstring> GroupTreeDrawn(pagetest::Language language, const std::string& state)
    {
        UseLanguage(language);
        pagetest::PageHolder<CDlgGrpMgrModify> groups;
        groups.Make(hub, 3);
        Drain();
        ExpandAll(groups->Tree());
        const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(groups->Tree().GetSafeHwnd());
        EXPECT_FALSE(Shoot(*groups, CDlgGrpMgrModify::IDD, state).empty());
        groups.Drop();
        return drawn;
    }

    bool namedCameras = false;
};

class OutsideCameraNames : public OutsideNames {
protected:
    OutsideCameraNames() { namedCameras = true; }
};

TEST(OutsideNameTable, NoTwoNamesDrawAlike)
{
    std::set<std::wstring> drawn;
    for (const pagetest::OutsideName& name : pagetest::kOutsideNames)
        EXPECT_TRUE(drawn.insert(name.drawn).second) << name.name;
}

TEST_F(OutsideNames, TheGroupTreeAndTheAccountTreeDrawEachNameApart)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        ExpectEachNameDrawnOnce(GroupTreeDrawn(language, "outside-group-names"));

        pagetest::PageHolder<CDlgNVRAccountSet> accounts;
        accounts.Create();
        accounts.Show(hub, 11);
        Drain();
        ExpandAll(accounts->Tree());
        ExpectEachNameDrawnOnce(uidrive::TextsDrawnIn(accounts->Tree().GetSafeHwnd()));
        EXPECT_FALSE(Shoot(*accounts, CDlgNVRAccountSet::IDD, "outside-names").empty());
        accounts.Drop();
    }
}

TEST_F(OutsideCameraNames, TheGroupTreeDrawsEachCameraApart)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        ExpectEachNameDrawnOnce(GroupTreeDrawn(language, "outside-camera-names"));
    }
}

// The editors beside the group tree: a button that carries a group's name draws it by the rule,
// while the name box the user changes and sends back holds the name itself, so that a rename
// never writes the marks into the NVR.
class OutsideNamesEdited : public PageFixture {
protected:
    void SetUp() override
    {
        state.groups[30] = {30, 0, "abc\u202Efed"};
        state.groups[31] = {31, 30, "Trail "};
        state.AddSampleCameras(1);
        camera = state.cameras.rbegin()->first;
        state.cameras.rbegin()->second.name = "x\u200Fy";
        state.cameras.rbegin()->second.group = 30;
        PageFixture::SetUp();
    }
    // Clicks the tree's item of that group or camera.
    void ClickItem(pagetest::PageHolder<CDlgGrpMgrModify>& page, uint32_t id, bool isCamera)
    {
        CTreeCtrl& tree = page->Tree();
        const HTREEITEM item = grouptest::FindData(tree, id, isCamera);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(uidrive::Click(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, item)), tree.GetSafeHwnd());
        Drain();
    }
    uint32_t camera = 0;
};

TEST_F(OutsideNamesEdited, AButtonDrawsTheRuleAndANameBoxHoldsTheName)
{
    pagetest::PageHolder<CDlgGrpMgrModify> page;
    page.Make(hub, 3);
    Drain();
    ExpandAll(page->Tree());

    ClickItem(page, 31, false);
    CDlgGrpMgrMdyGrp& editor = page->GroupEditor();
    EXPECT_EQ(editor.NameEdit().GetWindowText(), L"Trail ");
    const std::vector<std::wstring> parent = uidrive::TextsDrawnIn(editor.ParentButton().GetSafeHwnd());
    EXPECT_TRUE(uidrive::HoldsLine(parent, L"abc\\u202Efed")) << uidrive::Listed(parent);
    // Renamed to the name it has: the NVR keeps it as it was.
    ASSERT_EQ(uidrive::Click(editor.RenameButton().GetSafeHwnd()), editor.RenameButton().GetSafeHwnd());
    Drain();
    EXPECT_EQ(state.groups[31].name, "Trail ");

    ClickItem(page, camera, true);
    CWnd& child = page->CameraChild();
    EXPECT_EQ(child.GetDlgItem(cameramodify::kName)->GetWindowText(), L"x\u200Fy");
    const std::vector<std::wstring> group = uidrive::TextsDrawnIn(child.GetDlgItem(cameramodify::kGroup)->GetSafeHwnd());
    EXPECT_TRUE(uidrive::HoldsLine(group, L"abc\\u202Efed")) << uidrive::Listed(group);
    EXPECT_FALSE(Shoot(*page, CDlgGrpMgrModify::IDD, "outside-names-edited").empty());
    page.Drop();
}

TEST_F(OutsideNames, TheGroupPickerDrawsEachNameApart)
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kCameraMode, 0, nullptr);
    std::vector<std::wstring> drawn;
    grouptest::RunModal<CDlgNVRMoveToGroup>(picker, [&](CDlgNVRMoveToGroup& p) {
        drawn = uidrive::TextsDrawnIn(p.Tree().GetSafeHwnd());
        EXPECT_FALSE(Shoot(p, CDlgNVRMoveToGroup::IDD, "outside-names").empty());
        uidrive::Click(::GetDlgItem(p.GetSafeHwnd(), picker::kCancel));
    });
    ExpectEachNameDrawnOnce(drawn);
}

}  // namespace
