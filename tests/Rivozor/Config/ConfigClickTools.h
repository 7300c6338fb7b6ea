#pragma once
// What the configuration area's press tables share: payload checks for a press that sends two
// requests, typing before a press, and the walk's figures for the test report.
#include "ClickTable.h"
#include "CTsCheckBox.h"
#include "SimNvr.h"
#include "UserInput.h"
#include "ui/CWnd.h"
#include "ui/window_ops.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace pagetest {

// Whether the last request of this code that the NVR received carried exactly these bytes.
inline bool LastPayloadIs(const nvrsim::SimNvr& nvr, uint16_t code, const Bytes& bytes)
{
    const auto found = nvr.lastPayloads.find(code);
    return found != nvr.lastPayloads.end() && found->second == bytes;
}

// Makes the window that holds this one the active one, as the desktop does on a press: the
// offscreen window system leaves no window active once a drop-down list has closed, and keys
// would then go nowhere.
inline void ActivateWindowOf(HWND window)
{
    while (::GetParent(window) != nullptr)
        window = ::GetParent(window);
    ::SetActiveWindow(window);
}

// Replaces an edit's text as the user does: a press into it, a drag over the old text from its
// right end to its left, and the keys of the new text, which replace the selection (key
// presses of Home and Delete cost a repaint of the window each, a drag does not).
inline void Overtype(HWND edit, const std::wstring& text)
{
    ActivateWindowOf(edit);
    RECT client{};
    ::GetClientRect(edit, &client);
    const POINT end{client.right - 2, client.bottom / 2};
    const POINT start{1, client.bottom / 2};
    uidrive::Click(edit);
    uidrive::Press(edit, end);
    uidrive::Move(edit, start);
    uidrive::Release(edit, start);
    uidrive::Type(edit, text);
}

// Overtypes the page's edit, for a row's `before`.
inline std::function<void()> Retyping(const CWnd& page, int id, std::wstring text)
{
    return [&page, id, text = std::move(text)] { Overtype(Item(page, id), text); };
}

inline bool IsChecked(const CWnd& page, int id)
{
    return dynamic_cast<const CTsCheckBox&>(*page.GetDlgItem(id)).GetCheck() == BST_CHECKED;
}

// The rows of a walk and the time it took since `started`, as properties of the test.
inline void RecordWalk(size_t rows, std::chrono::steady_clock::time_point started)
{
    testing::Test::RecordProperty("rows", static_cast<int>(rows));
    testing::Test::RecordProperty(
        "ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - started).count()));
}

}  // namespace pagetest
