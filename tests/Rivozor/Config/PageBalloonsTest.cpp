// The balloon of an apply, worked by presses in the configuration host with the program's own
// balloon window: it points at its button's edge, leaving the button's text whole, and closes
// when its page goes; the record page keeps its pre- and post-record row with its camera's
// policy. Pictures of what the user sees, the balloon included, in English and Chinese.
#include "CDlgNVRAddGroup.h"
#include "CDlgNVRCameraRecordSet.h"
#include "CDlgNVRConfigDefault.h"
#include "CExBalloonTipW.h"
#include "CExRadio.h"
#include "ConfigPageFixture.h"
#include "HomeLinks.h"
#include "LangText.h"
#include "ScreenPicture.h"
#include "TLib/AppPaths.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"
#include "ui/CTreeCtrl.h"

namespace {

using pagetest::ItemOf;
using pagetest::Language;
using pagetest::PressRow;

constexpr int kHomeButton = 1257;
constexpr uint32_t kCamera = 1001;

// The fixture's record of every balloon, and the program's balloon window that shows it.
class ShownBalloons : public vudo::IBalloonHost {
public:
    explicit ShownBalloons(pagetest::RecordingBalloon& record) : record_(record) {}
    void ShowGlobalBalloon(const vudo::BalloonContent& content) override
    {
        record_.ShowGlobalBalloon(content);
        GetGlobalBalloon().ShowGlobalBalloon(content);
    }
    void HideGlobalBalloon() override
    {
        record_.HideGlobalBalloon();
        GetGlobalBalloon().HideGlobalBalloon();
    }

private:
    pagetest::RecordingBalloon& record_;
};

class PageBalloons : public pagetest::ConfigPage {
protected:
    void SetUp() override
    {
        // Recorded by schedule, in the extended form, with seconds before and after an event.
        nvrsim::SimPolicy& policy = state.cameras[kCamera].policy;
        policy.retentionDays = 30;
        policy.mode = 2;
        policy.flags = 0x21;
        policy.preSeconds = 7;
        policy.postSeconds = 40;
        ConfigPage::SetUp();
        vudo::SetBalloonHost(&shown);
    }
    void TearDown() override
    {
        vudo::SetBalloonHost(&balloons);
        ConfigPage::TearDown();
        ReleaseGlobalBalloon();
    }

    // The press on a home link that opens this page type.
    PressRow HomeLink(int type)
    {
        for (const auto& l : configtest::kHomeLinks) {
            if (l.type != type)
                continue;
            return {.control = "home link to page " + std::to_string(type),
                    .window = [this, panel = l.panel] { return Home().Panel(panel)->GetSafeHwnd(); },
                    .at = [this, panel = l.panel, link = l.link] {
                        const RECT r = Home().Panel(panel)->GetItems().at(link).rect;
                        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                    },
                    .request = pagetest::kAnyRequests,
                    .after = [this, type] { return hub.ActivePage == type; }};
        }
        ADD_FAILURE() << "no home link to page " << type;
        return {};
    }
    // The home button: the page goes, and its balloon with it.
    PressRow HomeButton()
    {
        return {.control = "home button", .window = ItemOf(*host, kHomeButton), .request = pagetest::kAnyRequests,
                .after = [this] { return hub.ActivePage == 18 && !BalloonShown(); }};
    }
    CDlgNVRConfigDefault& Home() { return *dynamic_cast<CDlgNVRConfigDefault*>(host->GetPage(18)); }

    static bool BalloonShown()
    {
        CExBalloonTipW& balloon = GetGlobalBalloon();
        return IsValidWindow(&balloon) && balloon.IsWindowVisible();
    }
    // The balloon stands beside the button, its tail's tip on the middle of the button's edge
    // that faces it, nothing of it over the button.
    static bool BesideItsButton(HWND button)
    {
        CExBalloonTipW& balloon = GetGlobalBalloon();
        if (!BalloonShown())
            return false;
        RECT at{};
        RECT shown{};
        ::GetWindowRect(button, &at);
        balloon.GetWindowRect(&shown);
        const BalloonGeometry& g = balloon.GetGeometry();
        const POINT tip{shown.left + g.tail[0].x, shown.top + g.tail[0].y};
        RECT overlap{};
        return !::IntersectRect(&overlap, &shown, &at) && tip.x == (at.left + at.right) / 2 &&
               tip.y == (g.tail_at_bottom ? at.top : at.bottom);
    }
    // What the user sees over the host, balloons included.
    void ShootScreen(int module_id, const std::string& state_name)
    {
        const std::string path = GetAppFolderA() + "/" + std::to_string(module_id) + "-" + state_name + "-" +
                                 pagetest::LanguageSuffix(CurrentLanguage()) + ".png";
        EXPECT_TRUE(uidrive::SaveScreenPng(host->GetSafeHwnd(), path)) << path;
    }

    ShownBalloons shown{balloons};
};

HTREEITEM FindCamera(const CTreeCtrl& tree, HTREEITEM item, const std::wstring& name)
{
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == name)
            return item;
        if (HTREEITEM inner = FindCamera(tree, tree.GetChildItem(item), name))
            return inner;
    }
    return nullptr;
}

TEST_F(PageBalloons, TheRecordPagesBalloonGoesWithThePageAndItsPreAndPostRowStaysWithThePolicy)
{
    using P = CDlgNVRCameraRecordSet;
    const std::wstring camera(state.cameras[kCamera].name.begin(), state.cameras[kCamera].name.end());
    for (const Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        MakeHost(language);
        vudo::SetBalloonHost(&shown);
        const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
        auto page = [this]() -> P& { return *dynamic_cast<P*>(host->GetPage(7)); };
        auto rowShown = [page] {
            for (int id : {P::kPre, P::kPost, P::kPreLabel, P::kPostLabel})
                if (!page().GetDlgItem(id)->IsWindowVisible())
                    return false;
            return true;
        };
        auto cameraRow = [&](uint16_t request) {
            return PressRow{.control = "the camera", .window = [page] { return page().Tree().GetSafeHwnd(); },
                            .at = [page, camera] {
                                CTreeCtrl& tree = page().Tree();
                                return pagetest::TreeItemPoint(tree, FindCamera(tree, tree.GetRootItem(), camera));
                            },
                            .request = request,
                            .after = [page, rowShown] {
                                return page().SelectedCamera() == kCamera && rowShown() &&
                                       dynamic_cast<CExRadio*>(page().GetDlgItem(P::kSchedule))->GetCheck() == BST_CHECKED;
                            }};
        };
        auto apply = [&](const std::string& name) {
            return PressRow{.control = name, .window = [page] { return page().GetDlgItem(P::kApplyPolicy)->GetSafeHwnd(); },
                            .request = 134, .balloon = applied,
                            .after = [page, rowShown] {
                                return rowShown() && BesideItsButton(page().GetDlgItem(P::kApplyPolicy)->GetSafeHwnd());
                            }};
        };
        pagetest::PressWalk walk = Walk();
        walk.Run({HomeLink(7), cameraRow(37), apply("apply")});
        ShootScreen(P::IDD, "applied");
        walk.Run({HomeButton()});
        ShootScreen(CDlgNVRConfigDefault::IDD, "after-record-apply");
        // Back on the page, the camera's policy is still there with its seconds: the same camera
        // asks nothing again, and apply writes the seconds shown.
        state.cameras[kCamera].policy.preSeconds = 1;
        walk.Run({HomeLink(7), cameraRow(0), apply("apply after coming back")});
        EXPECT_EQ(state.cameras[kCamera].policy.preSeconds, 7);
        EXPECT_EQ(state.cameras[kCamera].policy.postSeconds, 40);
        ShootScreen(P::IDD, "applied-again");
        walk.Run({HomeButton()});
    }
}

TEST_F(PageBalloons, TheAddButtonsBalloonLeavesItsTextWholeAndGoesWithThePage)
{
    for (const Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        MakeHost(language);
        vudo::SetBalloonHost(&shown);
        auto page = [this]() -> CDlgNVRAddGroup& { return *dynamic_cast<CDlgNVRAddGroup*>(host->GetPage(1)); };
        auto add = [page] { return page().GetDlgItem(1276)->GetSafeHwnd(); };
        const std::wstring name = language == Language::Chinese ? L"东门" : L"east gate";
        pagetest::PressWalk walk = Walk();
        walk.Run({HomeLink(1),
                  {.control = "add", .window = add, .before = [page, name] { uidrive::Type(page().NameBox().GetSafeHwnd(), name); },
                   .request = 11, .balloon = GetLangText(IDS_APPLY_SUCCESS), .after = [add] { return BesideItsButton(add()); }}});
        ShootScreen(CDlgNVRAddGroup::IDD, "added");
        walk.Run({HomeButton()});
        ShootScreen(CDlgNVRConfigDefault::IDD, "after-add");
    }
}

}  // namespace
