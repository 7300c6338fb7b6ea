// The log page worked by pointer presses at each control's place: the queries its search and
// paging send, the reserve days it writes, the filters and the export it starts.
#include "CDlgNVRDiskMgr.h"
#include "CDlgNVRLog.h"
#include "CWndWaiting.h"
#include "LangText.h"
#include "PageFixture.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

class LogsClickTable : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        state.settings.log.clear();
        state.settings.AddSampleLog(400);  // five days from 2012-12-20, three pages
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        ::SetFileDialogAnswerer({});
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
        if (disks && IsValidWindow(disks.get()))
            disks->DestroyWindow();
        disks.reset();
        PageFixture::TearDown();
    }

    std::unique_ptr<CDlgNVRLog> page;
    std::unique_ptr<CDlgNVRDiskMgr> disks;
};

// A whole-range query of every type, event and source from this entry on.
pagetest::Bytes QueryFrom(uint32_t first)
{
    return Wire().U32(first).U32(150).Text("20121220").Text("20121224").U32(0).U32(0).U32(0).U32(0).U32(0).Get();
}

TEST_F(LogsClickTable, LogPage)
{
    const auto started = std::chrono::steady_clock::now();
    page = std::make_unique<CDlgNVRLog>();
    ASSERT_TRUE(page->Create(CDlgNVRLog::IDD, nullptr));
    page->ShowWindow(SW_SHOW);
    Drain();
    CDlgNVRLog& p = *page;
    bool asked = false;
    ::SetFileDialogAnswerer([&asked](const ::FileDialogQuestion&) {
        asked = true;
        return std::optional<std::wstring>{};
    });
    auto query = [](uint32_t first) {
        return PressRow{.request = 106, .bytes = [first] { return QueryFrom(first); }};
    };
    auto row = [&](std::string name, int id, PressRow expect) {
        expect.control = std::move(name);
        expect.window = ItemOf(p, id);
        return expect;
    };
    std::vector<PressRow> table = {
        row("search", 1403, query(0)),
        row("next page", 1313, query(150)),
        row("last page", 1397, query(300)),
        row("previous page", 1312, query(150)),
        row("first page", 1396, query(0)),
        row("reserve days set", 1424,
            {.before = [&p] { pagetest::Retype(p.GetDlgItem(1423)->GetSafeHwnd(), L"45"); }, .request = 114,
             .bytes = [] { return Wire().U32(45).Get(); }, .balloon = GetLangText(IDS_APPLY_SUCCESS)}),
        row("export, its file not chosen", 1151, {.after = [&asked] { return asked; }}),
        {.control = "a log row", .window = ItemOf(p, 1392), .at = [&p] { return pagetest::RowPoint(p.LogList(), 2); },
         .after = [&p] { return p.LogList().GetItemState(2, LVIS_SELECTED) == LVIS_SELECTED; }},
    };
    auto selected = [&p](int id, int index) {
        return [&p, id, index] { return dynamic_cast<CComboBox&>(*p.GetDlgItem(id)).GetCurSel() == index; };
    };
    for (const auto& [id, index] : {std::pair{1400, 0}, std::pair{1401, 4}, std::pair{1406, 0}, std::pair{1408, 0},
                                    std::pair{1146, 0}})
        for (PressRow& r : pagetest::ChooseRows(p, id, index, selected(id, index)))
            table.push_back(std::move(r));
    for (PressRow& r : pagetest::ChooseRows(p, 1393, 1, selected(1393, 1)))
        table.push_back(std::move(r));
    table.back().request = 106;  // the second page, chosen in the page box
    table.back().bytes = [] { return QueryFrom(150); };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    EXPECT_EQ(walk.Unpressed(p.GetSafeHwnd()), std::vector<std::string>{});
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// The NVR keeps record paths (variant 2): sda and /rec/path1 in use, sdb free.
TEST_F(LogsClickTable, DiskPage)
{
    if (std::filesystem::exists(CWndWaiting::GetPicturePath()))
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    const auto started = std::chrono::steady_clock::now();
    state.settings.diskLayout = 0;
    disks = std::make_unique<CDlgNVRDiskMgr>();
    ASSERT_TRUE(disks->Create(CDlgNVRDiskMgr::IDD, nullptr));
    hub.SetActivePage(0);
    hub.SetActivePage(17);
    Drain();
    CDiskInfoCtrl& list = disks->DiskList();
    auto box = [&list](int row, int column) { return [&list, row, column] { return list.CellCheck(row, column)->GetSafeHwnd(); }; };
    const std::vector<PressRow> table = {
        {.control = "add-path box of sdb", .window = box(1, 3),
         .after = [&list] { return list.InitButton()->IsWindowEnabled() != FALSE; }},
        {.control = "add path", .window = [&list] { return list.InitButton()->GetSafeHwnd(); },
         .before = [this] { messages.answers.push_back(IDOK); }, .request = 118,
         .bytes = [] { return Wire().U32(1).U32(3).Text("sdb").U32(0).Get(); },
         .balloon = GetLangText(IDS_DISKOP_SUCCESS), .message = GetLangText(IDS_DISKMGR_ADDPATHCOMF)},
        {.control = "remove-path box of sda", .window = box(0, 4),
         .after = [&list] { return list.UninstallButton()->IsWindowEnabled() != FALSE; }},
        {.control = "remove path", .window = [&list] { return list.UninstallButton()->GetSafeHwnd(); },
         .before = [this] { messages.answers.push_back(IDOK); }, .request = 120,
         .bytes = [] { return Wire().U32(1).U32(3).Text("sda").Get(); },
         .balloon = GetLangText(IDS_DISKOP_SUCCESS), .message = GetLangText(IDS_DISKMGR_DELPATHCOMF)},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
