// A control made in code and one attached to an existing window (as a dialog item is) come out
// with the same set-up.
#include "CListCtrlCl.h"
#include "CTsCheckBox.h"
#include "CTsEditBase.h"
#include "CTsStaticBasic.h"

#include "ui/commctrl.h"
#include "ui/dialog_template.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table: how to make the control object, how to give it a window, and how to tell
// that its set-up ran. `window_class` serves only the attached way; on the other way the control's
// Create picks the class itself.
struct Kind {
    const char* name;
    const wchar_t* window_class;
    DWORD style;
    std::function<std::unique_ptr<CWnd>()> make;
    // Makes the window through the control's own Create.
    std::function<BOOL(CWnd& control, CWnd& parent, DWORD style, const RECT& place, UINT id)> create;
    // What the control's set-up leaves behind.
    std::function<bool(CWnd& control)> set_up;
};

// The object comes back without a window, so the same factory serves both ways.
template <class Control>
std::unique_ptr<CWnd> Make()
{
    return std::make_unique<Control>();
}

// GetHeaderCtrl may hand out a temporary wrapper for any header, so a non-null result proves
// little. FromHandlePermanent finds only a header that a CWnd object has been attached to.
bool HeaderHasItsObject(CWnd& list)
{
    CWnd* header = static_cast<CListCtrl&>(list).GetHeaderCtrl();
    return header != nullptr && CWnd::FromHandlePermanent(header->GetSafeHwnd()) != nullptr;
}

TEST(CreateOrAttach, BothWaysGiveTheSameSetUp)
{
    // A button's type is a number in the low style bits, not a flag, so the check box row compares
    // it whole under a mask: it asks for BS_AUTOCHECKBOX and must end as BS_OWNERDRAW.
    const Kind kinds[] = {
        {"check box", WC_BUTTONW, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, Make<CTsCheckBox>,
         [](CWnd& c, CWnd& p, DWORD s, const RECT& r, UINT id) { return static_cast<CButton&>(c).Create(L"", s, r, &p, id); },
         [](CWnd& c) { return (c.GetStyle() & 0x1F) == BS_OWNERDRAW; }},
        {"edit", WC_EDITW, WS_CHILD | WS_VISIBLE, Make<CTsEditBase>,
         [](CWnd& c, CWnd& p, DWORD s, const RECT& r, UINT id) { return static_cast<CEdit&>(c).Create(s, r, &p, id); },
         [](CWnd& c) { return (c.GetExStyle() & WS_EX_STATICEDGE) != 0; }},
        {"static", WC_STATICW, WS_CHILD | WS_VISIBLE, Make<CTsStaticBasic>,
         [](CWnd& c, CWnd& p, DWORD s, const RECT& r, UINT id) { return static_cast<CStatic&>(c).Create(L"", s, r, &p, id); },
         [](CWnd& c) { return (c.GetStyle() & SS_NOTIFY) != 0; }},
        {"colour list", WC_LISTVIEWW, WS_CHILD | WS_VISIBLE | LVS_REPORT, Make<CListCtrlCl>,
         [](CWnd& c, CWnd& p, DWORD s, const RECT& r, UINT id) { return static_cast<CListCtrl&>(c).Create(s, r, &p, id); },
         [](CWnd& c) { return (c.GetStyle() & LVS_OWNERDRAWFIXED) != 0 && HeaderHasItsObject(c); }},
    };
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    const RECT place{0, 0, 120, 60};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CWnd> made = kind.make();
        ASSERT_TRUE(kind.create(*made, host, kind.style, place, 1));
        std::unique_ptr<CWnd> attached = kind.make();
        // The width and height arguments take `place.right` and `place.bottom`, which equal the
        // size (120 x 60) only because the rectangle starts at 0, 0.
        const HWND window = ::CreateWindowExW(0, kind.window_class, L"", kind.style, place.left, place.top, place.right,
                                              place.bottom, host.GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR{2}),
                                              nullptr, nullptr);
        // The window already exists here, so its creation messages never reached the control: the
        // set-up has to run on attaching.
        ASSERT_TRUE(attached->SubclassWindow(window));
        EXPECT_TRUE(kind.set_up(*made));
        EXPECT_TRUE(kind.set_up(*attached));
        // Comparing the whole style words also catches a difference that the row's own `set_up`
        // check does not look for.
        EXPECT_EQ(made->GetStyle(), attached->GetStyle());
        EXPECT_EQ(made->GetExStyle(), attached->GetExStyle());
        made->DestroyWindow();
        attached->DestroyWindow();
    }
    host.DestroyWindow();
}

}  // namespace
