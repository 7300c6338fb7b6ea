#pragma once
// The configuration host with the page fixture's NVR, for the tests of the pages it holds:
// a page is reached as the user reaches it, through the host's page types.
#include "CDlgNVRConfig.h"
#include "CTsStaticText.h"
#include "LangText.h"
#include "PageFixture.h"
#include "TLib/RivozorSettings.h"
#include "platform/windows/event_loop.h"

#include <algorithm>
#include <memory>
#include <string>

namespace pagetest {

class ConfigPage : public PageFixture {
protected:
    // The tests' own settings (loopback time servers) in place of the shipped file.
    void SetUp() override
    {
        SetRivozorSettingsFile(RIVOZOR_CONFIG_TEST_SETTINGS);
        PageFixture::SetUp();
        MakeHost(Language::English);
    }
    // A new host (and pages) in that language; the host starts on its home page.
    void MakeHost(Language language)
    {
        if (host && IsValidWindow(host.get()))
            host->DestroyWindow();
        host.reset();
        // As the NVR list leaves an NVR: the next host's home page then shows itself.
        hub.SetActivePage(0);
        UseLanguage(language);
        host = std::make_unique<CDlgNVRConfig>();
        ASSERT_TRUE(host->Create(CDlgNVRConfig::IDD, nullptr));
        host->ShowWindow(SW_SHOW);
        // The host shows its home page by a message it posts.
        Settle([&] {
            CWnd* home = host->GetPage(18);
            return hub.ActivePage == 18 && IsValidWindow(home) && home->IsWindowVisible();
        });
    }
    void TearDown() override
    {
        if (host && IsValidWindow(host.get()))
            host->DestroyWindow();
        host.reset();
        PageFixture::TearDown();
        SetRivozorSettingsFile("");
    }

    template <class Page>
    Page& Show(int type)
    {
        host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, static_cast<WPARAM>(type), 0);
        Drain();
        return *dynamic_cast<Page*>(host->GetPage(type));
    }

    // Requests of this code that nvrsim received since the last call (or the test's start).
    size_t Sent(uint16_t code)
    {
        return static_cast<size_t>(std::count(nvr.requests.begin(), nvr.requests.end(), code));
    }
    void ForgetRequests() { nvr.requests.clear(); }

    static void Type(CWnd& page, int id, const std::wstring& text) { page.GetDlgItem(id)->SetWindowText(text.c_str()); }
    static std::wstring Text(CWnd& page, int id) { return page.GetDlgItem(id)->GetWindowText(); }
    static std::wstring Label(CWnd& page, int id) { return dynamic_cast<CTsStaticText*>(page.GetDlgItem(id))->GetText(); }
    static COLORREF Colour(CWnd& page, int id) { return dynamic_cast<CTsStaticText*>(page.GetDlgItem(id))->GetTextColor(); }
    static bool Shown(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static void Click(CWnd& page, int id)
    {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->GetSafeHwnd()));
    }

    // The last balloon's text, and forgets the balloons.
    std::wstring Balloon()
    {
        const std::wstring last = balloons.Last();
        balloons.shown.clear();
        return last;
    }

    std::unique_ptr<CDlgNVRConfig> host;
};

}  // namespace pagetest
