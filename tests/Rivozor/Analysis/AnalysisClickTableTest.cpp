// The video-analysis page worked by pointer presses at each control's place: every press's
// request bytes, balloon or state, one table.
#include "CDlgNVRCameraPeopleSet.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CNVRCameraList.h"
#include "CTsWComboBox.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <chrono>
#include <memory>

namespace {

using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;
using Page = CDlgNVRCameraPeopleSet;

constexpr uint32_t kCamera = 1001;

class AnalysisClickTable : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        state.system.capabilities = 0x05 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x10;
        state.system.analysisCameras = 3;
        PageFixture::SetUp();
        page.Create();
        page.Show(hub, 5);
        Drain();
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }
    bool Checked(int id)
    {
        CWnd* w = page->GetDlgItem(id);
        if (auto* radio = dynamic_cast<CExRadio*>(w))
            return radio->GetCheck() == BST_CHECKED;
        return dynamic_cast<CExCheckBox&>(*w).GetCheck() == BST_CHECKED;
    }
    std::function<bool()> IsChecked(int id, bool on = true)
    {
        return [this, id, on] { return Checked(id) == on; };
    }

    pagetest::PageHolder<Page> page;
};

TEST_F(AnalysisClickTable, AnalysisPage)
{
    const auto started = std::chrono::steady_clock::now();
    Page& p = *page;
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    auto cameraAt = [&p, this] {
        HTREEITEM item = model.FindTreeItem(&p.Tree(), kCamera, kImageOn);
        if (item == nullptr)
            item = model.FindTreeItem(&p.Tree(), kCamera, kImageOff);
        return pagetest::TreeItemPoint(p.Tree(), item);
    };
    std::vector<PressRow> table = {
        {.control = "camera in the tree", .window = ItemOf(p, Page::kTree), .at = cameraAt, .request = 147,
         .bytes = [] { return Wire().U8(3).U32(kCamera).Get(); },
         .after = [&p] { return p.SelectedCamera() == kCamera && p.RecordReceived(); }},
        {.control = "analysis on", .window = ItemOf(p, Page::kAnalysisOn), .after = IsChecked(Page::kAnalysisOn)},
        {.control = "apply on", .window = ItemOf(p, Page::kApplySwitch), .request = 141,
         .bytes = [] { return Wire().U32(kCamera).U8(1).Get(); }, .balloon = applied},
        {.control = "analysis off", .window = ItemOf(p, Page::kAnalysisOff), .after = IsChecked(Page::kAnalysisOff)},
        {.control = "apply off", .window = ItemOf(p, Page::kApplySwitch), .request = 141,
         .bytes = [] { return Wire().U32(kCamera).U8(0).Get(); }, .balloon = applied},
        {.control = "apply the address", .window = ItemOf(p, Page::kApplyAddress),
         .before = [&p] { pagetest::Retype(p.GetDlgItem(Page::kAddress)->GetSafeHwnd(), L"127.0.0.23"); },
         .request = 149, .bytes = [] { return Wire().U32(0x7F000017).Get(); }},
        {.control = "drawing on", .window = ItemOf(p, Page::kDrawOn), .after = IsChecked(Page::kDrawOn)},
        {.control = "people quadrilateral", .window = ItemOf(p, Page::kPeopleQuad),
         .after = IsChecked(Page::kPeopleQuad, false)},
        {.control = "people scale", .window = ItemOf(p, Page::kPeopleScale), .after = IsChecked(Page::kPeopleScale)},
        {.control = "people direction", .window = ItemOf(p, Page::kPeopleDirection),
         .after = IsChecked(Page::kPeopleDirection)},
        {.control = "people lines", .window = ItemOf(p, Page::kPeopleLines), .after = IsChecked(Page::kPeopleLines, false)},
    };
    auto combo = [&p](int id) -> CComboBox& { return *dynamic_cast<CComboBox*>(p.GetDlgItem(id)); };
    for (PressRow& row : pagetest::ChooseRows(p, Page::kPeopleElement, 0, [&] { return combo(Page::kPeopleElement).GetCurSel() == 0; }))
        table.push_back(std::move(row));
    table.push_back({.control = "drawing off", .window = ItemOf(p, Page::kDrawOff), .after = IsChecked(Page::kDrawOff)});
    table.push_back({.control = "apply the drawing", .window = ItemOf(p, Page::kApplyDrawing), .request = 145, .balloon = applied});
    for (PressRow& row : pagetest::ChooseRows(p, Page::kType, 1, [&] { return combo(Page::kType).GetCurSel() == 1; }))
        table.push_back(std::move(row));
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    EXPECT_EQ(walk.Unpressed(p.GetSafeHwnd()), std::vector<std::string>{});
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
