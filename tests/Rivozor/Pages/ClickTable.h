#pragma once
// A page worked as a user works it: each row presses one control where the screen shows it
// (through tools/uidrive) and says what that press must do: the request the NVR receives with
// its payload bytes, the balloon or message box shown, a popup opened, a state left behind.
// A page's rows are data, walked in order; a walk also lists every visible, enabled button,
// box, combo, list and tree of the page that no row pressed.

#include "DroppedList.h"
#include "SimNvr.h"
#include "platform/core/win32_types.h"
#include "ui/commctrl.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CWnd;
class CListCtrl;
class CTreeCtrl;
class CComboBox;
class CDialogPopup;

namespace pagetest {

using Bytes = std::vector<uint8_t>;

// A row's request code when the press may send anything (showing a page that reads its NVR).
inline constexpr uint16_t kAnyRequests = 0xFFFF;

// A payload written field by field in the protocol's byte order (big-endian).
class Wire {
public:
    Wire& U8(uint32_t v);
    Wire& U16(uint32_t v);
    Wire& U32(uint32_t v);
    Wire& Raw(const Bytes& bytes);
    Wire& Text(const std::string& text);
    Wire& Zeros(size_t count);
    const Bytes& Get() const { return bytes_; }

private:
    Bytes bytes_;
};

struct PressRow {
    std::string control{};                // names the row in failures
    std::function<HWND()> window{};       // what is pressed, found when the row runs
    std::function<POINT()> at{};          // where in its client area; null: its centre
    std::function<void()> before{};       // runs just before the press (typing into an edit)
    std::function<void()> meanwhile{};    // posted before the press: runs inside a popup's own loop
    bool right = false;                   // the right button, pressed and released
    bool twice = false;                   // a double click (left button)
    uint16_t request = 0;                 // the request the press sends; 0: none; kAnyRequests: any
    std::function<Bytes()> bytes{};       // that request's payload; null: not compared
    std::wstring balloon{};               // the balloon's text; empty: the press shows none
    std::wstring message{};               // the message box's text; empty: the press asks nothing
    std::function<bool()> after{};        // holds once the press was answered; null: not checked
};

// What a walk reads: the NVR's received requests, the balloons and message boxes shown so far,
// and how to let replies arrive.
struct PressWatch {
    nvrsim::SimNvr* nvr = nullptr;
    std::function<std::vector<std::wstring>()> balloons;
    std::function<std::vector<std::wstring>()> messages;
    std::function<void()> settle;
};

class PressWalk {
public:
    explicit PressWalk(PressWatch watch) : watch_(std::move(watch)) {}

    // Presses row by row; each failure names its row.
    void Run(const std::vector<PressRow>& rows);
    // The pressable children of `page` (buttons but group boxes, combos, lists, trees) that are
    // visible and enabled and were pressed by no row so far, by class and control id; without
    // `nested`, those of the pages the page holds are left out.
    std::vector<std::string> Unpressed(HWND page, bool nested = true) const;
    const std::set<HWND>& Pressed() const { return pressed_; }

private:
    void RunRow(const PressRow& row);

    PressWatch watch_;
    std::set<HWND> pressed_;
};

// Ways to a control's place.
HWND Item(const CWnd& page, int id);
std::function<HWND()> ItemOf(const CWnd& page, int id);
// The middle of a list row's label, of a tree item's text.
POINT RowPoint(const CListCtrl& list, int row);
POINT TreeItemPoint(const CTreeCtrl& tree, HTREEITEM item);
// The middle of a tree item's check box.
POINT TreeCheckPoint(const CTreeCtrl& tree, HTREEITEM item);
using uidrive::DroppedItemPoint;
using uidrive::DroppedList;
// Two rows that choose a combo's item as a user does: a press on the combo, one on the item in
// its list.
std::vector<PressRow> ChooseRows(const CWnd& page, int id, int index, std::function<bool()> after);

// Replaces an edit's text as a user does: a press into it, Home, Delete for every character,
// then the keys of the new text.
void Retype(HWND edit, const std::wstring& text);

// Posts, before a press, what to do inside the popup the press opens: waits for it, then acts.
void InsidePopup(std::function<void(CDialogPopup&)> act, size_t above = 0, int rounds = 5000);
// Presses the popup's control with this id (an OK or Cancel), as the user ends it.
void PressInPopup(CDialogPopup& popup, int id);

}  // namespace pagetest
