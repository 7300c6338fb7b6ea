/*
 * Presses controls through simulated mouse and keyboard input and checks what each press led to.
 * For every row, PressWalk notes how many requests, balloons and message boxes there are, clicks,
 * lets things settle and then judges only what was added. The handles it pressed pile up in
 * pressed_, so Unpressed gives a useful answer only after the rows have run. Wire builds the
 * payload bytes a row expects, and the free functions supply windows, points and actions inside
 * popups.
 */
#include "ClickTable.h"

#include "CDialogPopup.h"
#include "UserInput.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/window.h"
#include "ui/CComboBox.h"
#include "ui/CListCtrl.h"
#include "ui/CRect.h"
#include "ui/CTreeCtrl.h"
#include "ui/CWnd.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace pagetest {

namespace {

std::string Codes(const std::vector<uint16_t>& codes)
{
    std::ostringstream out;
    for (const uint16_t code : codes)
        out << code << ' ';
    return out.str();
}

std::vector<std::wstring> Since(const std::vector<std::wstring>& all, size_t from)
{
    // A start beyond the end, as after the list was cleared, gives an empty result instead of an
    // invalid iterator.
    return from < all.size() ? std::vector<std::wstring>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end())
                             : std::vector<std::wstring>{};
}

// Enabled as the user meets it: it and every window it sits in.
bool ReachablyEnabled(HWND window, HWND page)
{
    for (HWND w = window; w != nullptr; w = ::GetParent(w)) {
        if (!::IsWindowEnabled(w))
            return false;
        // The page itself has been checked by now; whatever holds the page is not asked.
        if (w == page)
            break;
    }
    return true;
}

// Whether a dialog other than `page` holds the window.
bool InInnerPage(HWND window, HWND page)
{
    // The walk starts at the parent, so a window that is itself a dialog does not count as lying
    // in one.
    for (HWND w = ::GetParent(window); w != nullptr && w != page; w = ::GetParent(w)) {
        const platform::ui::UiWindow* state = platform::ui::FindUiWindow(w);
        if (state != nullptr && state->kind == platform::ui::WindowKind::dialog)
            return true;
    }
    return false;
}

const char* PressableKind(HWND window)
{
    const platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr)
        return nullptr;
    // A group box is of the button kind too, but cannot be pressed. The button type is a number in
    // the low style bits, not a flag, so it is masked out and compared whole.
    switch (state->kind) {
    case platform::ui::WindowKind::button:
        return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX ? nullptr
                                                                                                    : "button";
    case platform::ui::WindowKind::combo: return "combo";
    case platform::ui::WindowKind::list_view: return "list";
    case platform::ui::WindowKind::tree_view: return "tree";
    default: return nullptr;
    }
}

POINT Centre(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    return POINT{client.right / 2, client.bottom / 2};
}

}  // namespace

Wire& Wire::U8(uint32_t v)
{
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
}

// High byte first: 0x1234 becomes 12 34. U8 cuts its argument to eight bits, which is why neither
// U16 nor U32 masks the lower part it passes on.
Wire& Wire::U16(uint32_t v) { return U8(v >> 8).U8(v); }

Wire& Wire::U32(uint32_t v) { return U16(v >> 16).U16(v); }

Wire& Wire::Raw(const Bytes& bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Adds neither a length nor a closing zero; a fixed-size field needs Zeros after it.
Wire& Wire::Text(const std::string& text) { return Raw(Bytes(text.begin(), text.end())); }

Wire& Wire::Zeros(size_t count) { return Raw(Bytes(count, 0)); }

void PressWalk::Run(const std::vector<PressRow>& rows)
{
    for (const PressRow& row : rows) {
        SCOPED_TRACE(row.control);
        RunRow(row);
    }
}

// A failed ASSERT leaves this function only, so the rest of the row is skipped and Run goes on
// with the next one.
void PressWalk::RunRow(const PressRow& row)
{
    const size_t requests = watch_.nvr->requests.size();
    const size_t balloons = watch_.balloons().size();
    const size_t messages = watch_.messages().size();

    // Looked up now and not when the table was built, because a row's window may exist only after
    // the row before it was pressed.
    const HWND window = row.window();
    ASSERT_TRUE(window != nullptr && ::IsWindow(window)) << "no such control";
    EXPECT_TRUE(::IsWindowVisible(window)) << "a user cannot see it";
    EXPECT_TRUE(::IsWindowEnabled(window)) << "a user cannot press it";
    // Posted ahead of the click, since a press that opens a modal loop does not return until that
    // loop ends; the posted task can run inside it.
    if (row.meanwhile)
        platform::PostToUiThread(row.meanwhile);
    // Runs after the visibility checks and after the counts were taken, so it cannot make the
    // control ready for them, and requests it causes count as the row's.
    if (row.before)
        row.before();
    const POINT at = row.at ? row.at() : Centre(window);
    // A double click takes precedence: row.right has no effect when row.twice is set.
    const HWND reached =
        row.twice ? uidrive::DoubleClick(window, at)
                  : uidrive::Click(window, at, uidrive::kNoModifier, row.right ? uidrive::Button::right : uidrive::Button::left);
    EXPECT_TRUE(reached == window || ::IsChild(window, reached)) << "the press reached window " << reached << " (id " << ::GetDlgCtrlID(reached) << ", parent "
        << ::GetParent(reached) << ") instead of " << window;
    pressed_.insert(window);
    watch_.settle();

    const std::vector<uint16_t> sent(watch_.nvr->requests.begin() + static_cast<std::ptrdiff_t>(requests),
                                     watch_.nvr->requests.end());
    // Three cases: kAnyRequests checks nothing, 0 demands that nothing was sent, and any other
    // code must be among those sent, whatever else went with it.
    if (row.request == kAnyRequests) {
    } else if (row.request == 0) {
        EXPECT_TRUE(sent.empty()) << "requests sent: " << Codes(sent);
    } else {
        EXPECT_NE(std::find(sent.begin(), sent.end(), row.request), sent.end())
            << "request " << row.request << " not sent; sent: " << Codes(sent);
        if (row.bytes) {
            const auto payload = watch_.nvr->lastPayloads.find(row.request);
            ASSERT_NE(payload, watch_.nvr->lastPayloads.end());
            const Bytes expected = row.bytes();
            EXPECT_EQ(payload->second.size(), expected.size()) << "payload size of request " << row.request;
            // Bounded on both sides, so unequal lengths are fine. Sent 01 02 against expected 01
            // 02 03 is reported as differing from byte 2, sent -1, expected 3; -1 marks the side
            // that ended.
            const auto differ = std::mismatch(payload->second.begin(), payload->second.end(), expected.begin(), expected.end());
            EXPECT_TRUE(differ.first == payload->second.end() && differ.second == expected.end())
                << "request " << row.request << " differs from byte "
                << (differ.first - payload->second.begin()) << ": sent "
                << (differ.first != payload->second.end() ? int{*differ.first} : -1) << ", expected "
                << (differ.second != expected.end() ? int{*differ.second} : -1);
        }
    }

    const std::vector<std::wstring> newBalloons = Since(watch_.balloons(), balloons);
    if (row.balloon.empty()) {
        EXPECT_TRUE(newBalloons.empty()) << "a balloon said " << testing::PrintToString(newBalloons);
    } else {
        // Only the last new balloon has to match. When none appeared, the empty string stands in
        // and fails against the expected text.
        EXPECT_EQ(newBalloons.empty() ? std::wstring() : newBalloons.back(), row.balloon);
    }

    const std::vector<std::wstring> newMessages = Since(watch_.messages(), messages);
    if (row.message.empty()) {
        EXPECT_TRUE(newMessages.empty()) << "a message box said " << testing::PrintToString(newMessages);
    } else {
        EXPECT_EQ(newMessages.empty() ? std::wstring() : newMessages.back(), row.message);
    }

    if (row.after) {
        EXPECT_TRUE(row.after()) << "the press did not leave the state it should";
    }
}

std::vector<std::string> PressWalk::Unpressed(HWND page, bool nested) const
{
    std::vector<std::string> missed;
    const platform::ui::UiWindow* state = platform::ui::FindUiWindow(page);
    // Returns an entry, because an empty list would read as a page with everything pressed.
    if (state == nullptr || state->widget.isNull())
        return {"no page"};
    // The search covers all descendants, not just direct children; widgets without a window handle
    // of their own are passed over.
    for (const QWidget* widget : state->widget->findChildren<QWidget*>()) {
        const auto* child = dynamic_cast<const platform::ui::WindowWidget*>(widget);
        if (child == nullptr)
            continue;
        const HWND window = child->Handle();
        const char* kind = PressableKind(window);
        if (kind == nullptr || pressed_.count(window) != 0 || !::IsWindowVisible(window) ||
            !ReachablyEnabled(window, page) || (!nested && InInnerPage(window, page)))
            continue;
        missed.push_back(std::string(kind) + " " + std::to_string(::GetDlgCtrlID(window)));
    }
    return missed;
}

HWND Item(const CWnd& page, int id)
{
    const CWnd* control = page.GetDlgItem(id);
    return control != nullptr ? control->GetSafeHwnd() : nullptr;
}

std::function<HWND()> ItemOf(const CWnd& page, int id)
{
    // The page is held by reference and must outlive the returned function. A missing control
    // gives null, which RunRow reports.
    return [&page, id] { return Item(page, id); };
}

POINT RowPoint(const CListCtrl& list, int row)
{
    RECT rect{};
    list.GetItemRect(row, &rect, LVIR_LABEL);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT TreeItemPoint(const CTreeCtrl& tree, HTREEITEM item)
{
    RECT rect{};
    tree.GetItemRect(item, &rect, TRUE);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Finds the state icon by hit-testing each x left of the text, then takes the middle of the hits:
// 20 to 35 gives 27. An item without such an icon gives x = -1, outside the tree.
POINT TreeCheckPoint(const CTreeCtrl& tree, HTREEITEM item)
{
    RECT rect{};
    tree.GetItemRect(item, &rect, TRUE);
    const int y = (rect.top + rect.bottom) / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < rect.left; ++x) {
        UINT flags = 0;
        if (tree.HitTest(CPoint(x, y), &flags) == item && (flags & TVHT_ONITEMSTATEICON) != 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return POINT{(first + last) / 2, y};
}

// The two rows must stay in this order: the first drops the list, and only then does the second
// have a window to press. The caller's after is checked once the item was clicked. The id must
// belong to a CComboBox.
std::vector<PressRow> ChooseRows(const CWnd& page, int id, int index, std::function<bool()> after)
{
    auto combo = [&page, id]() -> const CComboBox& { return *dynamic_cast<const CComboBox*>(page.GetDlgItem(id)); };
    return {
        // On the arrow: a box with an edit field opens its list only there.
        {.control = "combo " + std::to_string(id), .window = ItemOf(page, id),
         .at = [combo] {
             RECT client{};
             combo().GetClientRect(&client);
             return POINT{client.right - 6, client.bottom / 2};
         },
         .after = [combo] { return combo().GetDroppedState() != FALSE; }},
        {.control = "item " + std::to_string(index) + " of combo " + std::to_string(id),
         .window = [combo] { return DroppedList(combo()); },
         .at = [combo, index] { return DroppedItemPoint(combo(), index); }, .after = std::move(after)},
    };
}

void Retype(HWND edit, const std::wstring& text)
{
    uidrive::Click(edit);
    uidrive::PressKey(uidrive::Key::home);
    // The length is read once, so "abc" gets three deletes from the start of the text, and an
    // empty field none.
    for (int i = ::GetWindowTextLengthW(edit); i > 0; --i)
        uidrive::PressKey(uidrive::Key::del);
    uidrive::Type(edit, text);
}

// Call this before the press that opens the popup. With above = 0 any popup will do; with 1 it
// waits for one on top of a popup already open. The limit is rounds + 1 looks: 2 allows three,
// then the test fails.
void InsidePopup(std::function<void(CDialogPopup&)> act, size_t above, int rounds)
{
    // Posted again until the popup is up: the press opens it after this task was posted.
    platform::PostToUiThread([act = std::move(act), above, rounds]() mutable {
        const size_t count = CDialogPopup::GetModalCount();
        CDialogPopup* popup = count > above ? CDialogPopup::GetModalAt(static_cast<uint32_t>(count - 1)) : nullptr;
        if (popup != nullptr && popup->IsWindowVisible())
            act(*popup);
        else if (rounds > 0)
            InsidePopup(std::move(act), above, rounds - 1);
        else
            ADD_FAILURE() << "no popup opened";
    });
}

void PressInPopup(CDialogPopup& popup, int id)
{
    const HWND control = Item(popup, id);
    ASSERT_NE(control, nullptr) << "the popup has no control " << id;
    uidrive::Click(control);
}

}  // namespace pagetest
