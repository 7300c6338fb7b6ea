// Tab through the video-analysis page as a user does, for a camera chosen and each kind of
// analysis with its drawing on: the stops come in the order the page shows them and reach every
// control that takes input. The picture the areas are drawn on is the pointer's alone.
#include "CDlgNVRCameraPeopleSet.h"
#include "CNVRCameraList.h"
#include "CTsWComboBox.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TabOrder.h"
#include "UserInput.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Page = CDlgNVRCameraPeopleSet;

constexpr uint32_t kAnalysedCamera = 1001;

class AnalysisTabOrder : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        // Every kind offered, in the full layout.
        state.system.capabilities = 0x05 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200;
        state.settings.analysisType = 2;
        PageFixture::SetUp();
        page.Make(hub, 5);
        Drain();
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }

    void ClickOn(int id)
    {
        const HWND control = page->GetDlgItem(id)->GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(control), control);
        Drain();
    }
    // The kind at this place of the type box, chosen by keys in its dropped list.
    void ChooseKind(int index)
    {
        auto& box = dynamic_cast<CTsWComboBox&>(*page->GetDlgItem(Page::kType));
        ClickOn(Page::kType);
        ASSERT_TRUE(box.GetDroppedState());
        for (int step = box.GetCurSel(); step < index; ++step)
            uidrive::PressKey(uidrive::Key::down);
        uidrive::PressKey(uidrive::Key::enter);
        Drain();
        ASSERT_EQ(box.GetCurSel(), index);
    }

    pagetest::PageHolder<Page> page;
};

TEST_F(AnalysisTabOrder, EveryKindTabsInTheOrderItShowsAndReachesEveryControl)
{
    const HWND tree = page->Tree().GetSafeHwnd();
    HTREEITEM camera = model.FindTreeItem(&page->Tree(), kAnalysedCamera, kImageOff);
    if (camera == nullptr)
        camera = model.FindTreeItem(&page->Tree(), kAnalysedCamera, kImageOn);
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(uidrive::Click(tree, pagetest::TreeItemPoint(page->Tree(), camera)), tree);
    // The camera's drawing and its analysis server's address came: every row of the page shows.
    ASSERT_TRUE(Settle([this] {
        return page->SelectedCamera() == kAnalysedCamera && page->RecordReceived() &&
               page->GetDlgItem(Page::kAddress)->IsWindowVisible();
    }));
    struct Row {
        const char* kind;
        int index;  // in the type box
        int more;   // a choice clicked after drawing is turned on; 0: none
    };
    const Row rows[] = {
        {"people counting", 0, 0}, {"heat map", 1, 0},           {"faces", 2, 0},
        {"intrusion lines", 3, 0}, {"intrusion regions", 3, Page::kInvadeRegions}, {"things left", 4, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        ChooseKind(row.index);
        ClickOn(Page::kDrawOn);
        if (row.more != 0)
            ClickOn(row.more);
        pagetest::ExpectClickedRoundFollowsLayout(page->GetSafeHwnd());
    }
}

}  // namespace
