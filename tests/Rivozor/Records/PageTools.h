#pragma once
// What the record page tests share: a page of the configuration tab made on a frame of its own
// and shown by the hub as its page type.

#include "CNVRCommand.h"
#include "TreeItems.h"
#include "ui/CWnd.h"
#include "ui/window_ops.h"

#include <gtest/gtest.h>
#include <memory>

namespace recordtest {

// The tree item of a group (images 7 and 8) or of a camera (any other image) with this data.
inline HTREEITEM FindItem(const CTreeCtrl& tree, uint32_t data, bool camera)
{
    for (const grouptest::TreeEntry& entry : grouptest::ReadTree(tree))
        if (entry.data == data && (entry.image != 7 && entry.image != 8) == camera)
            return entry.item;
    return nullptr;
}

template <class Page>
class PageHolder {
public:
    void Make(CNVRCommand& hub, int pageType)
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 880, 440, nullptr, nullptr));
        page = std::make_unique<Page>();
        ASSERT_TRUE(page->Create(Page::IDD, &frame));
        hub.SetActivePage(0);
        hub.SetActivePage(pageType);
    }
    void Drop()
    {
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
        if (IsValidWindow(&frame))
            frame.DestroyWindow();
    }
    Page* operator->() { return page.get(); }
    Page& operator*() { return *page; }

    CWnd frame;
    std::unique_ptr<Page> page;
};

}  // namespace recordtest
