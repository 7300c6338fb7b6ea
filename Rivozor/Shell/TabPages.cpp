/*
 * Keeps one page object per tab in static pointers, where null means not made yet. A lookup makes
 * the page on demand, recreation replaces only a page that exists, and destruction sets the
 * pointers back to null, so a later lookup would make a new page.
 */
#include "TabPages.h"

#include "CDlgNVRConfig.h"
#include "CDlgNVRLog.h"
#include "CDlgNVRVideoPlayback.h"
#include "CDlgNVRVideoRealtime.h"
#include "textkeys/LangKeys.h"
#include <utility>

namespace {

CDialogChild* realtime_page = nullptr;
CDialogChild* playback_page = nullptr;
CDialogChild* config_page = nullptr;
CDialogChild* log_page = nullptr;

template <typename Page>
CDialogChild* Ensure(CDialogChild*& page)
{
    if (page == nullptr)
        page = new Page;
    return page;
}

// A page not made yet stays unmade, as its first lookup builds it fresh anyway. Pointers fetched
// earlier from GetTabPage dangle after this and must be fetched again.
template <typename Page>
void Recreate(CDialogChild*& page)
{
    if (page == nullptr)
        return;
    // The pointer is null before the destructor runs, so a lookup during it cannot return the
    // dying page.
    delete std::exchange(page, nullptr);
    page = new Page;
}

}  // namespace

CDialogChild* GetTabPage(unsigned long bit)
{
    switch (bit) {
    case kTabRealtime: return Ensure<CDlgNVRVideoRealtime>(realtime_page);
    case kTabPlayback: return Ensure<CDlgNVRVideoPlayback>(playback_page);
    case kTabConfig: return Ensure<CDlgNVRConfig>(config_page);
    case kTabLog: return Ensure<CDlgNVRLog>(log_page);
    default: return nullptr;
    }
}

UINT TabPageDialog(unsigned long bit)
{
    switch (bit) {
    case kTabRealtime: return CDlgNVRVideoRealtime::IDD;
    case kTabPlayback: return CDlgNVRVideoPlayback::IDD;
    case kTabConfig: return CDlgNVRConfig::IDD;
    case kTabLog: return CDlgNVRLog::IDD;
    default: return 0;
    }
}

// The text belongs to the key string; the caller must not free it.
const wchar_t* TabTitleKey(unsigned long bit)
{
    switch (bit) {
    case kTabRealtime: return IDS_REALTIME.c_str();
    case kTabPlayback: return IDS_PLAYBACK.c_str();
    case kTabConfig: return IDS_CONFIG.c_str();
    case kTabLog: return IDS_LOG.c_str();
    default: return nullptr;
    }
}

void RecreateRealtimePage() { Recreate<CDlgNVRVideoRealtime>(realtime_page); }
void RecreatePlaybackPage() { Recreate<CDlgNVRVideoPlayback>(playback_page); }
void RecreateConfigPage() { Recreate<CDlgNVRConfig>(config_page); }

void DestroyTabPages()
{
    for (CDialogChild** page : {&playback_page, &realtime_page, &config_page, &log_page})
        delete std::exchange(*page, nullptr);
}
