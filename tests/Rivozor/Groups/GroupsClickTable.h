#pragma once
// What the group pages' press tables share: one NVR site for every page, the group picker
// worked from inside its loop, and the walk's figures.

#include "CDlgNVRMoveToGroup.h"
#include "CameraConfigs.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "GroupPageTools.h"
#include "PageFixture.h"
#include "PickerLayout.h"
#include "TreeItems.h"
#include "UserInput.h"

#include <chrono>
#include <string>
#include <vector>

namespace grouptest {

// The NVR's groups: 1 "root" with 2 "lobby" below it, 5 "empty" with 6 "hollow" below it, and
// 7 "busy". Cameras: 1000 (ONVIF search, in stream mode 2), 1001 and 1002 (address kind) in
// group 1, 1003 (static ONVIF) in group 2 and 1004 (address kind) in group 7. Common accounts 20
// to 22 beside the administrator.
class GroupsClickTable : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        state.groups[5] = {5, 0, "empty"};
        state.groups[6] = {6, 5, "hollow"};
        state.groups[7] = {7, 0, "busy"};
        state.AddSampleCameras(2);
        nvrsim::SimCamera& onvif = state.cameras[1003];
        onvif.group = 2;
        onvif.kind = 32;
        onvif.account = "viewer";
        onvif.accountPassword = "c2VjcmV0";
        onvif.uuid = "urn:uuid:0003";
        onvif.url = "http://127.0.0.1/onvif";
        onvif.onvifType = 1;
        state.cameras[1004].group = 7;
        // The address cameras offer the four high-definition sizes; the ONVIF search camera has
        // stream capability words and stream mode 2, which shows the source radios.
        for (const uint32_t id : {1001u, 1002u})
            ConfigureCamera(state, id, 0x00, 0x000F, 0, 0);
        ConfigureCamera(state, 1000, 0x02, 0xFFFF, 0x1E000000 | (1u << 6) | (1u << 4), 0x0F000000 | (1u << 4) | 1u);
        for (uint32_t id = 20; id <= 22; ++id) {
            nvrsim::SimAccount& account = state.settings.accounts[id];
            account.type = 1;
            account.name = "user" + std::to_string(id);
            account.password = "cHdfMQ==";
            account.level = 0;
        }
        state.settings.accounts[20].assignWord = 0x1C0;
        state.settings.accounts[22].cameras = {{1001, 0x01 | 0x04, 0, 0, 0}};
        state.settings.nextAccountId = 40;
        PageFixture::SetUp();
        started_ = std::chrono::steady_clock::now();
    }
    // The walk's figures beside the test's result: its rows and how long it took.
    void Report(size_t rows)
    {
        RecordProperty("rows", static_cast<int>(rows));
        RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - started_).count()));
    }

private:
    std::chrono::steady_clock::time_point started_;
};

// In a group picker: presses the group's item, then OK.
inline std::function<void()> PickGroup(uint32_t group)
{
    return [group] {
        pagetest::InsidePopup([group](CDialogPopup& popup) {
            auto& picker = dynamic_cast<CDlgNVRMoveToGroup&>(popup);
            HTREEITEM item = group == 0 ? picker.Tree().GetRootItem() : FindData(picker.Tree(), group, false);
            uidrive::Click(picker.Tree().GetSafeHwnd(), pagetest::TreeItemPoint(picker.Tree(), item));
            pagetest::PressInPopup(popup, picker::kOk);
        });
    };
}

// Types over an edit's text as a user does: the pointer dragged across the whole field selects
// the text, the keys replace it.
inline void Overtype(HWND edit, const std::wstring& text)
{
    RECT client{};
    ::GetClientRect(edit, &client);
    const LONG middle = client.bottom / 2;
    uidrive::Press(edit, POINT{1, middle});
    uidrive::Move(edit, POINT{client.right - 1, middle});
    uidrive::Release(edit, POINT{client.right - 1, middle});
    uidrive::Type(edit, text);
}

// In a popup: presses the control with this id (a Cancel or a close button).
inline std::function<void()> EndPopup(int id)
{
    return [id] { pagetest::InsidePopup([id](CDialogPopup& popup) { pagetest::PressInPopup(popup, id); }); };
}

// Whether the check box or radio with this id is ticked.
inline bool Ticked(const CWnd& page, int id)
{
    const CWnd* control = page.GetDlgItem(id);
    if (const auto* radio = dynamic_cast<const CExRadio*>(control))
        return radio->GetCheck() == BST_CHECKED;
    const auto* box = dynamic_cast<const CExCheckBox*>(control);
    return box != nullptr && box->GetCheck() == BST_CHECKED;
}

// A tree item's middle, found when the row runs (the tree is rebuilt after every change).
inline std::function<POINT()> ItemAt(const CTreeCtrl& tree, uint32_t id, bool camera)
{
    return [&tree, id, camera] {
        const HTREEITEM item = id == 0 && !camera ? tree.GetRootItem() : FindData(tree, id, camera);
        return item != nullptr ? pagetest::TreeItemPoint(tree, item) : POINT{-1, -1};
    };
}

}  // namespace grouptest
