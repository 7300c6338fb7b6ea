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

// Replaces an edit's text as the user does: a press into it, Home, Shift+End over the old
// text, Delete, then the keys of the new text (a key each of the old characters is slow).
// The press first makes the edit's window the active one, as the desktop does on a press:
// the offscreen window system leaves no window active once a drop-down list has closed, and
// the keys would then go nowhere.
inline void Overtype(HWND edit, const std::wstring& text)
{
    HWND top = edit;
    while (::GetParent(top) != nullptr)
        top = ::GetParent(top);
    ::SetActiveWindow(top);
    uidrive::Click(edit);
    uidrive::PressKey(uidrive::Key::home);
    uidrive::PressKey(uidrive::Key::end, uidrive::kShift);
    uidrive::PressKey(uidrive::Key::del);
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
