/*
 * Shows two lists and three trees filled with fixed sample data. The base OnInitDialog binds the
 * members to their windows, then one Fill method per control adds its columns, items, colours,
 * checks and selection, independently of the other four. Words that depend on the language come
 * from kTexts through Text, by row number, while numbers, times and addresses are written in
 * place. The language is chosen once, in the constructor, so it must be known before the page
 * opens.
 */
#include "CListsTreesPage.h"

#include "CRivozorMan.h"

#include <string>

namespace {

enum : int {
    kColourList = 10,
    kRowList = 11,
    kMultiTree = 12,
    kColumnTree = 13,
    kCheckTree = 14,
};

// The two lists and the multi-select tree have the SHOWSELALWAYS styles, so rows selected by code
// stay visible while the focus is elsewhere. The column tree's entry is a static control that
// hosts the real tree, so its TVS_ styles can't stand here and are added in FillColumnTree.
const DialogItem kItems[] = {
    {kColourList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS, {10, 10, 330, 200}, false, L"", WS_EX_CLIENTEDGE},
    {kRowList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS, {340, 10, 650, 200}, false, L"", WS_EX_CLIENTEDGE},
    {kMultiTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, {10, 210, 170, 420}, false, L"",
     WS_EX_CLIENTEDGE},
    {kColumnTree, WC_STATICW, SS_NOTIFY, {180, 210, 490, 420}, false, L"", WS_EX_CLIENTEDGE},
    {kCheckTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES, {500, 210, 650, 420}, false, L"",
     WS_EX_CLIENTEDGE},
};
const DialogTemplateRegistration kRegistration{{CListsTreesPage::IDD, WS_POPUP, 0, {660, 430}, L"Lists and trees", kItems}};

// Every text of the page, English and Simplified Chinese.
const wchar_t* const kTexts[][2] = {
    {L"Name", L"\u540d\u79f0"},                            // 0
    {L"State", L"\u72b6\u6001"},                           // 1
    {L"Bit rate", L"\u7801\u7387"},                        // 2
    {L"Front door", L"\u524d\u95e8"},                      // 3
    {L"Car park", L"\u505c\u8f66\u573a"},                  // 4
    {L"Lobby", L"\u5927\u5385"},                           // 5
    {L"Warehouse", L"\u4ed3\u5e93"},                       // 6
    {L"Back gate", L"\u540e\u95e8"},                       // 7
    {L"Recording", L"\u5f55\u50cf\u4e2d"},                 // 8
    {L"Offline", L"\u79bb\u7ebf"},                         // 9
    {L"Idle", L"\u7a7a\u95f2"},                            // 10
    {L"Time", L"\u65f6\u95f4"},                            // 11
    {L"Event", L"\u4e8b\u4ef6"},                           // 12
    {L"Motion detected", L"\u68c0\u6d4b\u5230\u79fb\u52a8"},  // 13
    {L"Disk full", L"\u78c1\u76d8\u5df2\u6ee1"},           // 14
    {L"Login", L"\u767b\u5f55"},                           // 15
    {L"Video lost", L"\u89c6\u9891\u4e22\u5931"},          // 16
    {L"Building A", L"A \u680b"},                          // 17
    {L"Building B", L"B \u680b"},                          // 18
    {L"Camera", L"\u6444\u50cf\u673a"},                    // 19
    {L"NVR", L"\u5f55\u50cf\u673a"},                       // 20
    {L"Address", L"\u5730\u5740"},                         // 21
    {L"Version", L"\u7248\u672c"},                         // 22
    {L"All cameras", L"\u5168\u90e8\u6444\u50cf\u673a"},   // 23
    {L"Entrance", L"\u5165\u53e3"},                        // 24
};

}  // namespace

CListsTreesPage::CListsTreesPage(bool chinese, CWnd* parent)
    : CDialog(IDD, parent),
      m_chinese(chinese)
{
}

// The index is a row of kTexts and must be 0 to 24. The Fill methods use bare row numbers, some of
// them computed, so a new text belongs at the end of the table: one put in between would shift the
// meaning of each later number.
const wchar_t* CListsTreesPage::Text(int index) const
{
    return kTexts[index][m_chinese ? 1 : 0];
}

void CListsTreesPage::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kColourList, m_colourList);
    DDX_Control(dx, kRowList, m_rowList);
    DDX_Control(dx, kMultiTree, m_multiTree);
    DDX_Control(dx, kColumnTree, m_columnTree);
    DDX_Control(dx, kCheckTree, m_checkTree);
}

BOOL CListsTreesPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillColourList();
    FillRowColourList();
    FillMultiTree();
    FillColumnTree();
    FillCheckTree();
    return TRUE;
}

// Columns come first, then rows, then colours, since a cell's text needs its row and column to
// exist.
void CListsTreesPage::FillColourList()
{
    m_colourList.InsertColumn(0, Text(0), LVCFMT_LEFT, 110);
    m_colourList.InsertColumn(1, Text(1), LVCFMT_CENTER, 100);
    m_colourList.InsertColumn(2, Text(2), LVCFMT_RIGHT, 100);
    m_colourList.SetHeaderHeight(1.3F);
    m_colourList.SetRowHeight(24);
    // Rows of kTexts, not codes of their own: 8 is Recording, 9 Offline and 10 Idle. Row 2 of the
    // list thus reads Lobby, Offline, 0 kb/s.
    const int states[] = {8, 8, 9, 10, 8};
    const wchar_t* rates[] = {L"4096 kb/s", L"2048 kb/s", L"0 kb/s", L"512 kb/s", L"1024 kb/s"};
    for (int row = 0; row < 5; ++row) {
        // The names are five neighbouring texts: row 0 takes text 3, Front door, and row 4 takes
        // text 7, Back gate.
        m_colourList.InsertItem(row, Text(3 + row));
        m_colourList.SetItemText(row, 1, Text(states[row]));
        m_colourList.SetItemText(row, 2, rates[row]);
    }
    // The colours overlap on purpose of display: column 2 and row 3 each get a background and
    // cross in one cell, where the control has to settle which of them shows.
    m_colourList.SetColColor(2, RGB(232, 240, 252));
    m_colourList.SetItemColor(1, 2, RGB(250, 210, 210));
    m_colourList.SetItemTextColor(1, 2, RGB(170, 20, 20));
    m_colourList.SetRowColor(3, RGB(255, 246, 214));
    m_colourList.SetColTextColor(2, RGB(30, 60, 130));
    // The second argument is the new state and the third the mask, so only the selected bit of row
    // 4 changes.
    m_colourList.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
}

void CListsTreesPage::FillRowColourList()
{
    m_rowList.InsertColumn(0, Text(11), LVCFMT_LEFT, 130);
    m_rowList.InsertColumn(1, Text(12), LVCFMT_LEFT, 170);
    const wchar_t* times[] = {L"2026-12-14 09:12", L"2026-12-14 09:30", L"2026-12-14 10:02", L"2026-12-14 10:45",
                              L"2026-12-14 11:20"};
    // Rows of kTexts again: 13 is Motion detected, 14 Disk full, 15 Login and 16 Video lost.
    const int events[] = {13, 15, 14, 16, 13};
    for (int row = 0; row < 5; ++row) {
        // The row's background goes in with the item: rows 0, 2 and 4 are white, rows 1 and 3
        // light blue.
        m_rowList.InsertItem(row, times[row], row % 2 == 0 ? RGB(255, 255, 255) : RGB(236, 242, 250));
        m_rowList.SetItemText(row, 1, Text(events[row]));
    }
    // Replaces the white that row 2, the Disk full entry, got when it was inserted, so it has to
    // follow the loop.
    m_rowList.SetItemColor(2, RGB(252, 222, 222));
    m_rowList.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
}

void CListsTreesPage::FillMultiTree()
{
    // The image numbers 8, 9 and 10 used below are places in this shared list and mean nothing
    // without it.
    CRivozorMan::Instance().AttachTreeSmallImages(&m_multiTree);
    // The shared list's group picture for the buildings, its online and offline cameras.
    const HTREEITEM building_a = m_multiTree.InsertItem(Text(17), 8, 8);
    const HTREEITEM building_b = m_multiTree.InsertItem(Text(18), 8, 8);
    HTREEITEM cameras[6] = {};
    for (int i = 0; i < 6; ++i) {
        const std::wstring name = std::wstring(Text(19)) + L" " + std::to_wstring(i + 1);
        // Only the last camera, Camera 6, gets the offline picture. The parent is chosen by the
        // same index: Cameras 1 to 4 go under Building A, 5 and 6 under Building B.
        const int image = i == 5 ? 10 : 9;
        cameras[i] = m_multiTree.InsertItem(name.c_str(), image, image, i < 4 ? building_a : building_b);
    }
    // Expanding works only on an item that already has children, so it waits until the cameras are
    // in.
    m_multiTree.Expand(building_a, TVE_EXPAND);
    m_multiTree.Expand(building_b, TVE_EXPAND);
    // Sets the state bit on each item, because selecting through the tree's caret would leave a
    // single one selected. Cameras 1, 3 and 5 are taken, so the selection spans both buildings.
    m_multiTree.SetItemState(cameras[0], TVIS_SELECTED, TVIS_SELECTED);
    m_multiTree.SetItemState(cameras[2], TVIS_SELECTED, TVIS_SELECTED);
    m_multiTree.SetItemState(cameras[4], TVIS_SELECTED, TVIS_SELECTED);
}

void CListsTreesPage::FillColumnTree()
{
    CCustomTreeChildCtrl& tree = m_columnTree.GetTreeCtrl();
    // Added before the first item goes in, so that the items are created in a tree that already
    // has its check boxes.
    tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES);
    m_columnTree.InsertColumn(0, Text(0), HDF_LEFT, 135);
    m_columnTree.InsertColumn(1, Text(21), HDF_LEFT, 105);
    m_columnTree.InsertColumn(2, Text(22), HDF_CENTER, 60);
    const struct {
        const wchar_t* number;
        const wchar_t* address;
        const wchar_t* version;
    } nvrs[] = {{L"1", L"192.168.1.20", L"3.2"}, {L"2", L"192.168.1.21", L"3.1"}};
    for (const auto& nvr : nvrs) {
        const std::wstring label = std::wstring(Text(20)) + L" " + nvr.number + L"\t" + nvr.address + L"\t" + nvr.version + L"\t";
        const HTREEITEM item = tree.InsertItem(label.c_str());
        for (int i = 0; i < 2; ++i) {
            const std::wstring child = std::wstring(Text(19)) + L" " + std::to_wstring(i + 1) + L"\t" + nvr.address + L"\t\t";
            const HTREEITEM camera = tree.InsertItem(child.c_str(), item);
            // Of the two cameras under each NVR the first is checked and the second is not, so
            // both states show.
            tree.SetCheck(camera, i == 0);
        }
        tree.Expand(item, TVE_EXPAND);
        tree.SetCheck(item, TRUE);
    }
}

// Builds three levels: All cameras holds Entrance and Lobby, and Entrance holds three cameras.
// Checks are set here on Entrance and its cameras only, and both parents are expanded last, once
// they have children.
void CListsTreesPage::FillCheckTree()
{
    const HTREEITEM all = m_checkTree.InsertItem(Text(23));
    const HTREEITEM entrance = m_checkTree.InsertItem(Text(24), all);
    for (int i = 0; i < 3; ++i)
        m_checkTree.SetCheck(m_checkTree.InsertItem((std::wstring(Text(19)) + L" " + std::to_wstring(i + 1)).c_str(), entrance), TRUE);
    m_checkTree.SetCheck(entrance, TRUE);
    m_checkTree.InsertItem(Text(5), all);
    m_checkTree.Expand(all, TVE_EXPAND);
    m_checkTree.Expand(entrance, TVE_EXPAND);
}
