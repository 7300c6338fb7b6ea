#pragma once
// The rows of a press table that one click cannot make: a drag (the button down at one place,
// the pointer moved, the button up at another) or a text typed into a box and ended with
// Enter, both through tools/uidrive. Each row says, as a press row does, the request the NVR
// must receive with its bytes, the question the page must ask and the state it must leave.

#include "ClickTable.h"
#include "RecordingHosts.h"
#include "SimNvr.h"
#include "UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace recordtest {

struct GestureRow {
    std::string control{};
    std::function<HWND()> window{};
    std::function<HWND(HWND)> act{};       // makes the gesture on the window; the window it reached
    int answer = 0;                        // the answer to the question it asks; 0: it asks none
    std::wstring message{};                // that question's text
    uint16_t request = 0;                  // the request it sends; 0: none
    std::function<pagetest::Bytes()> bytes{};
    std::function<bool()> after{};
};

// The button goes down at the first point, the pointer moves through the others and the
// button comes up at the last.
inline std::function<HWND(HWND)> DragThrough(std::function<std::vector<POINT>()> path)
{
    return [path = std::move(path)](HWND window) {
        const std::vector<POINT> points = path();
        const HWND reached = uidrive::Press(window, points.front());
        for (const POINT& point : points)
            uidrive::Move(window, point);
        uidrive::Release(window, points.back());
        return reached;
    };
}

// A press into the box, its text replaced by this one, then Enter.
inline std::function<HWND(HWND)> TypeAndEnter(std::wstring text)
{
    return [text = std::move(text)](HWND box) {
        pagetest::Retype(box, text);
        return uidrive::PressKey(uidrive::Key::enter);
    };
}

inline void RunGestures(const std::vector<GestureRow>& rows, nvrsim::SimNvr& nvr, pagetest::RecordingMessageBox& messages,
                        const std::function<void()>& settle)
{
    for (const GestureRow& row : rows) {
        SCOPED_TRACE(row.control);
        const size_t requests = nvr.requests.size();
        const size_t asked = messages.shown.size();
        if (row.answer != 0)
            messages.answers.push_back(row.answer);
        const HWND window = row.window();
        ASSERT_TRUE(window != nullptr && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) << "a user cannot reach it";
        EXPECT_EQ(row.act(window), window) << "the gesture reached another window";
        settle();
        const std::vector<uint16_t> sent(nvr.requests.begin() + static_cast<std::ptrdiff_t>(requests), nvr.requests.end());
        if (row.request == 0) {
            EXPECT_TRUE(sent.empty()) << "it sent request " << sent.front();
        } else {
            EXPECT_NE(std::find(sent.begin(), sent.end(), row.request), sent.end()) << "request " << row.request << " not sent";
            if (row.bytes) {
                EXPECT_EQ(nvr.lastPayloads[row.request], row.bytes());
            }
        }
        if (row.answer != 0) {
            ASSERT_EQ(messages.shown.size(), asked + 1) << "it asked nothing";
            EXPECT_EQ(messages.shown.back().text, row.message);
        } else {
            EXPECT_EQ(messages.shown.size(), asked) << "it asked " << testing::PrintToString(messages.shown.back().text);
        }
        messages.answers.clear();
        if (row.after) {
            EXPECT_TRUE(row.after()) << "the gesture did not leave the state it should";
        }
    }
}

}  // namespace recordtest
