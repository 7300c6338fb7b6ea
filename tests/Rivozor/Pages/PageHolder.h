#pragma once
// A page of the configuration tab made as the tab makes it: on a frame of its own, shown when
// the hub switches to its page type.

#include "CNVRCommand.h"
#include "ui/CWnd.h"
#include "ui/window_ops.h"

#include <gtest/gtest.h>
#include <memory>

namespace pagetest {

template <class Page>
class PageHolder {
public:
    // The frame and the page, not yet shown.
    void Create()
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 880, 440, nullptr, nullptr));
        page = std::make_unique<Page>();
        ASSERT_TRUE(page->Create(Page::IDD, &frame));
    }
    // The hub shows another page first, so that this one is shown afresh.
    static void Show(CNVRCommand& hub, int pageType)
    {
        hub.SetActivePage(0);
        hub.SetActivePage(pageType);
    }
    void Make(CNVRCommand& hub, int pageType)
    {
        Create();
        Show(hub, pageType);
    }
    // Before the fixture's own tear-down: the page's windows go while the framework still runs.
    void Drop()
    {
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
        if (IsValidWindow(&frame))
            frame.DestroyWindow();
    }
    explicit operator bool() const { return page != nullptr; }
    Page* operator->() { return page.get(); }
    Page& operator*() { return *page; }
    Page* get() { return page.get(); }

    CWnd frame;
    std::unique_ptr<Page> page;
};

}  // namespace pagetest
