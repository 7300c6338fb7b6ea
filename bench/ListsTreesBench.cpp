// Cost of the list and tree controls at page scale: filling, sorting and painting a 1,000-row
// row-colour list and a 1,000-item multi-select tree, offscreen. Run with
// QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include "CListCtrlEx.h"
#include "CTsMultiTree.h"

#include "platform/windows/application.h"
#include "ui/qt_windows.h"

#include <string>

namespace {

// Keep this a multiple of kGroups: kPerGroup comes from an integer division, so 1010 rows would
// still give 19 children a group and a tree of 1,000 items.
constexpr int kRows = 1000;
constexpr int kGroups = 50;
constexpr int kPerGroup = kRows / kGroups - 1;  // 50 groups of a parent and 19 children

// The visible parent of a bench's control. Each bench declares it before the control, so that it
// is destroyed after it.
struct Host {
    CWnd window;
    Host() { window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr); }
};

void MakeList(Host& host, CListCtrlEx& list)
{
    // For a child window the menu argument carries the control's id, here 5.
    HWND made = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 600, 460,
                                host.window.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(5)), nullptr, nullptr);
    // Ties the C++ object to the window just made; the columns and rows that follow go through
    // that object.
    list.SubclassWindow(made);
    list.InsertColumn(0, L"Time", LVCFMT_LEFT, 150);
    list.InsertColumn(1, L"Event", LVCFMT_LEFT, 250);
    list.InsertColumn(2, L"Channel", LVCFMT_LEFT, 100);
}

void FillList(CListCtrlEx& list)
{
    for (int i = 0; i < kRows; ++i) {
        // The texts repeat every 60 rows, so they can't tell rows apart; the item data below does.
        const std::wstring text = L"2026-12-14 10:" + std::to_wstring(i % 60);
        // 7919 shares no factor with 1000, so the item data are the numbers 0 to 999, each once,
        // in scattered order: rows 0, 1 and 2 get 0, 919 and 838. The sort bench orders by them.
        // Odd and even rows get different colours.
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, text.c_str(), 0, 0, 0, (i * 7919) % kRows,
                        i % 2 ? RGB(255, 255, 255) : RGB(236, 242, 250));
        list.SetItemText(i, 1, L"Motion detected");
        list.SetItemText(i, 2, std::to_wstring(i % 16).c_str());
    }
}

// Compares the item data FillList stored. They lie between 0 and 999, so the difference fits an
// int, and no two rows tie.
int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM descending)
{
    return descending ? static_cast<int>(b - a) : static_cast<int>(a - b);
}

void FillTree(CTsMultiTree& tree)
{
    for (int g = 0; g < kGroups; ++g) {
        // Groups go in from 50 down to 1, and cameras from 19 down to 1, which leaves work for the
        // sort bench.
        const HTREEITEM group = tree.InsertItem((L"Group " + std::to_wstring(kGroups - g)).c_str());
        for (int c = 0; c < kPerGroup; ++c)
            tree.InsertItem((L"Camera " + std::to_wstring(kPerGroup - c)).c_str(), group);
        // Expanded after the children are in, as an item without children has nothing to expand.
        tree.Expand(group, TVE_EXPAND);
    }
}

// The time includes making and destroying the control, not the filling alone.
void BM_RowColourListFill(benchmark::State& state)
{
    Host host;
    for (auto _ : state) {
        CListCtrlEx list;
        MakeList(host, list);
        FillList(list);
        benchmark::DoNotOptimize(list.GetItemCount());
        list.DestroyWindow();
    }
}
BENCHMARK(BM_RowColourListFill)->Unit(benchmark::kMillisecond);

void BM_RowColourListSort(benchmark::State& state)
{
    Host host;
    CListCtrlEx list;
    MakeList(host, list);
    FillList(list);
    bool descending = false;
    for (auto _ : state) {
        list.SortItems(&ByData, descending);
        // Turning the order round each pass keeps a sort from meeting a list already in its order.
        // The first pass sorts the scattered data, each later one an exactly reversed list.
        descending = !descending;
    }
}
BENCHMARK(BM_RowColourListSort)->Unit(benchmark::kMillisecond);

void BM_RowColourListPaint(benchmark::State& state)
{
    Host host;
    CListCtrlEx list;
    MakeList(host, list);
    FillList(list);
    // One selected row, so that the picture holds both kinds of row.
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ui::GrabWindow(list.m_hWnd));
}
BENCHMARK(BM_RowColourListPaint)->Unit(benchmark::kMillisecond);

void BM_MultiTreeFill(benchmark::State& state)
{
    Host host;
    for (auto _ : state) {
        CTsMultiTree tree;
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 460), &host.window, 6);
        FillTree(tree);
        benchmark::DoNotOptimize(tree.GetCount());
        tree.DestroyWindow();
    }
}
BENCHMARK(BM_MultiTreeFill)->Unit(benchmark::kMillisecond);

void BM_MultiTreeSort(benchmark::State& state)
{
    Host host;
    CTsMultiTree tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 460), &host.window, 6);
    for (auto _ : state) {
        // The sort leaves the tree in order, so each pass needs a fresh one; the emptying and
        // refilling stay out of the time.
        state.PauseTiming();
        tree.DeleteAllItems();
        FillTree(tree);
        state.ResumeTiming();
        tree.SortChildren(TVI_ROOT, TRUE);
    }
}
BENCHMARK(BM_MultiTreeSort)->Unit(benchmark::kMillisecond);

void BM_MultiTreeSelectAllAndCount(benchmark::State& state)
{
    Host host;
    CTsMultiTree tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 460), &host.window, 6);
    FillTree(tree);
    // Passes select and deselect in turn, so the reported time is a mean of the two.
    bool select = true;
    for (auto _ : state) {
        tree.SelectAllVisible(select);
        benchmark::DoNotOptimize(tree.GetSelectedCount());
        select = !select;
    }
}
BENCHMARK(BM_MultiTreeSelectAllAndCount)->Unit(benchmark::kMillisecond);

void BM_MultiTreePaint(benchmark::State& state)
{
    Host host;
    CTsMultiTree tree;
    // TVS_SHOWSELALWAYS keeps the selection drawn in a tree without the focus, which nothing here
    // gives it.
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, CRect(0, 0, 300, 460),
                &host.window, 6);
    FillTree(tree);
    tree.SelectAllVisible(TRUE);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ui::GrabWindow(tree.m_hWnd));
}
BENCHMARK(BM_MultiTreePaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Comes before the benchmarks run, as each of them creates windows.
    platform::Application application(argc, argv, platform::Application::Kind::Windows);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
