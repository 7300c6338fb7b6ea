// Tab through the camera-add page with each of its sub-pages as a user does: the stops come in
// the order the page shows them and reach every control that takes input.
#include "CAddCameraByOnvif.h"
#include "CDlgAddCamWithAccount.h"
#include "CDlgAddCamWithIP.h"
#include "CDlgCheckCamPwd.h"
#include "CDlgInputCamAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddAccount.h"
#include "CDlgNVRCameraAddIPPort.h"
#include "CDlgNVRCameraAddOnvifStatic.h"
#include "CDlgNVRCameraAddRegister.h"
#include "CDlgNVRCameraAddSearch.h"
#include "CNVRCameraList.h"
#include "CamPopupLayout.h"
#include "CameraAddShown.h"
#include "ClickTable.h"
#include "FocusRound.h"
#include "PageFixture.h"
#include "TabOrder.h"
#include "UserInput.h"
#include "platform/windows/event_loop.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Page = CDlgNVRCameraAdd;

using CameraAddTabOrder = pagetest::CameraAddShown;

TEST_F(CameraAddTabOrder, EverySubPageTabsInTheOrderItShowsAndReachesEveryControl)
{
    struct Row {
        const char* sub_page;
        int button;
    };
    const Row rows[] = {
        {"search", Page::kSubPageSearch},        {"ONVIF search", Page::kSubPageOnvifSearch},
        {"account", Page::kSubPageAccount},      {"IP and port", Page::kSubPageIPPort},
        {"ONVIF address", Page::kSubPageOnvifStatic},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sub_page);
        const HWND button = page->SubPageButton(row.button).GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(button), button);
        Drain();
        // The round read from the first mode button, the page's first stop.
        const HWND first = page->SubPageButton(Page::kSubPageSearch).GetSafeHwnd();
        const std::vector<HWND> round = pagetest::StartingAt(uidrive::TabRound(), first);
        ASSERT_FALSE(round.empty());
        EXPECT_EQ(round.front(), first);
        EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
        EXPECT_EQ(pagetest::MissedControls(page->GetSafeHwnd(), round), std::vector<int>{});
    }
}

// The registration sub-page has no mode button and is never shown; its layout alone, put where
// the search sub-page shows, keeps the order it would be worked in.
TEST_F(CameraAddTabOrder, TheRegistrationSubPageTabsInTheOrderItShows)
{
    page->SearchPage().ShowWindow(SW_HIDE);
    page->RegisterPage().ShowWindow(SW_SHOW);
    ASSERT_EQ(uidrive::Click(page->GetSafeHwnd(), POINT{2, 2}), page->GetSafeHwnd());
    uidrive::PressKey(uidrive::Key::tab);
    const HWND first = page->SubPageButton(Page::kSubPageSearch).GetSafeHwnd();
    const std::vector<HWND> round = pagetest::StartingAt(uidrive::TabRound(), first);
    ASSERT_FALSE(round.empty());
    EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
    EXPECT_EQ(pagetest::MissedControls(page->GetSafeHwnd(), round), std::vector<int>{});
    EXPECT_NE(std::find(round.begin(), round.end(), ::GetDlgItem(page->RegisterPage().GetSafeHwnd(), 1159)), round.end());
    page->RegisterPage().ShowWindow(SW_HIDE);
    page->SearchPage().ShowWindow(SW_SHOW);
}

// A popup of the page, made as the page makes it: it opens with the caret in its first field
// (`field`), and the round goes from the caption's close button, its first stop.
template <class Popup>
void CheckPopupRound(std::unique_ptr<Popup> popup, int field)
{
    ASSERT_TRUE(popup->Create(Popup::IDD, nullptr));
    popup->ShowWindow(SW_SHOW);
    const HWND window = popup->GetSafeHwnd();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, field));
    const HWND close = ::GetDlgItem(window, 1105);
    ASSERT_EQ(uidrive::Click(window, POINT{2, 2}), window);
    uidrive::PressKey(uidrive::Key::tab);
    const std::vector<HWND> round = pagetest::StartingAt(uidrive::TabRound(), close);
    ASSERT_FALSE(round.empty());
    EXPECT_EQ(round.front(), close);
    EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
    EXPECT_EQ(pagetest::MissedControls(window, round), std::vector<int>{});
    popup->DestroyWindow();
}

TEST_F(CameraAddTabOrder, EveryPopupTabsInTheOrderItShowsAndReachesEveryControl)
{
    struct Row {
        const char* popup;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"camera password",
         [] {
             CheckPopupRound(std::make_unique<CDlgCheckCamPwd>("front", "0123456789abcdef", "key", nullptr),
                             campopup::kPassword);
         }},
        {"camera account",
         [] { CheckPopupRound(std::make_unique<CDlgInputCamAccount>("front", nullptr), campopup::kAccount); }},
        {"address entry",
         [] { CheckPopupRound(std::make_unique<CDlgAddCamWithIP>(0, nullptr), CDlgAddCamWithIP::kIP); }},
        {"account entry",
         [] { CheckPopupRound(std::make_unique<CDlgAddCamWithAccount>(nullptr), CDlgAddCamWithAccount::kAccount); }},
        {"ONVIF entry",
         [] { CheckPopupRound(std::make_unique<CAddCameraByOnvif>(nullptr), CAddCameraByOnvif::kAccount); }},
        // An NVR whose camera list carries the ONVIF address type: its check box below the URL.
        {"ONVIF entry with the address type",
         [] {
             CNVRCameraList::Instance().CameraListLayout = 2;
             CheckPopupRound(std::make_unique<CAddCameraByOnvif>(nullptr), CAddCameraByOnvif::kAccount);
             CNVRCameraList::Instance().CameraListLayout = 0;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.popup);
        row.check();
    }
}

// The entry popups the typed-in sub-pages' add button opens: the caret is in the first field at
// once, Tab goes on to the next one, and Escape closes the popup, all before any click in it.
TEST_F(CameraAddTabOrder, EveryEntryPopupOpensWithTheCaretInItsFirstFieldAndTabGoesOnAtOnce)
{
    struct Row {
        const char* popup;
        int sub_page;
        std::function<CamAddTypedPage&(Page&)> sub;
        int first;
        int second;
    };
    const Row rows[] = {
        {"address", Page::kSubPageIPPort, [](Page& p) -> CamAddTypedPage& { return p.IPPortPage(); },
         CDlgAddCamWithIP::kIP, CDlgAddCamWithIP::kPort},
        {"account", Page::kSubPageAccount, [](Page& p) -> CamAddTypedPage& { return p.AccountPage(); },
         CDlgAddCamWithAccount::kAccount, CDlgAddCamWithAccount::kPassword},
        {"ONVIF address", Page::kSubPageOnvifStatic, [](Page& p) -> CamAddTypedPage& { return p.OnvifStaticPage(); },
         CAddCameraByOnvif::kAccount, CAddCameraByOnvif::kPassword},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.popup);
        const HWND button = page->SubPageButton(row.sub_page).GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(button), button);
        Drain();
        bool worked = false;
        pagetest::InsidePopup([&](CDialogPopup& popup) {
            worked = true;
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), row.first);
            uidrive::PressKey(uidrive::Key::tab);
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), row.second);
            uidrive::PressKey(uidrive::Key::escape);
            // Runs in the popup's loop only where Escape left it open.
            const HWND window = popup.GetSafeHwnd();
            platform::PostToUiThread([window] {
                if (::IsWindow(window)) {
                    ADD_FAILURE() << "Escape left the popup open";
                    uidrive::Click(::GetDlgItem(window, campopup::kClose));
                }
            });
        });
        const HWND add = row.sub(*page).AddButton().GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(add), add);
        EXPECT_TRUE(worked);
        Drain();
    }
}

}  // namespace
