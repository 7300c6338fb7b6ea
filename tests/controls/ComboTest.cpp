#include "CTsPicComboBox.h"
#include "CTsWComboBox.h"

#include "CDialogBase.h"
#include "gdi/bitmaps.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kDialogId = 9203;
constexpr int kSorted = 10;
constexpr int kEditable = 11;

const DialogItem kItems[] = {
    {kSorted, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL, {10, 10, 150, 120}},
    {kEditable, WC_COMBOBOXW, CBS_DROPDOWN | CBS_OWNERDRAWFIXED | WS_VSCROLL, {10, 40, 150, 150}},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {200, 160}, L"Combos", kItems}};

class CombosDialog : public CDialogBase {
public:
    CombosDialog() : CDialogBase(kDialogId, nullptr) {}
    CTsWComboBox sorted;
    CTsWComboBox editable;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kSorted, sorted);
        DDX_Control(dx, kEditable, editable);
    }
};

class Combos : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(kDialogId, nullptr)); }
    void TearDown() override { dialog.DestroyWindow(); }

    static std::wstring TextAt(CTsWComboBox& combo, int index)
    {
        std::wstring text;
        combo.GetLBText(index, text);
        return text;
    }

    CombosDialog dialog;
};

} // namespace

TEST_F(Combos, SortedListOrdersByTheTextsItKeeps)
{
    dialog.sorted.AddStringW(L"b");
    dialog.sorted.AddStringW(L"a");
    dialog.sorted.AddStringW(L"c");
    EXPECT_EQ(TextAt(dialog.sorted, 0), L"a");
    EXPECT_EQ(TextAt(dialog.sorted, 1), L"b");
    EXPECT_EQ(TextAt(dialog.sorted, 2), L"c");
    // The list items hold only the keys, in the order they were added.
    EXPECT_EQ(dialog.sorted.SendMessage(CB_GETITEMDATA, 0), 2);
    EXPECT_EQ(dialog.sorted.SendMessage(CB_GETITEMDATA, 1), 1);
    EXPECT_EQ(dialog.sorted.SendMessage(CB_GETITEMDATA, 2), 3);
}

TEST_F(Combos, ItemDataFirstValueStaysAndKeysAreNotReused)
{
    const int index = dialog.sorted.AddStringW(L"x");
    EXPECT_EQ(dialog.sorted.SetItemData(index, 7), 1);
    EXPECT_EQ(dialog.sorted.SetItemData(index, 9), 1);
    EXPECT_EQ(dialog.sorted.GetItemData(index), 7u);
    EXPECT_EQ(dialog.sorted.GetItemData(5), static_cast<DWORD>(CB_ERR));
    dialog.sorted.SendMessage(CB_RESETCONTENT);
    const int again = dialog.sorted.AddStringW(L"y");
    EXPECT_EQ(dialog.sorted.SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(again)), 2);
}

TEST_F(Combos, SelectionShowsTheTextInAnEditableBox)
{
    dialog.editable.AddStringW(L"first");
    dialog.editable.AddStringW(L"second");
    EXPECT_EQ(dialog.editable.SetCurSel(1), 1);
    EXPECT_EQ(dialog.editable.GetWindowText(), L"second");

    dialog.sorted.AddStringW(L"only");
    EXPECT_EQ(dialog.sorted.SetCurSel(0), 0);
    EXPECT_EQ(dialog.sorted.SendMessage(CB_GETCURSEL), 0);
    EXPECT_EQ(dialog.sorted.SetCurSel(3), CB_ERR);
}

// The box, its field and frame, stands centred on the rectangle.
TEST_F(Combos, SkinRectangleSetsTheFieldHeight)
{
    const RECT field{20, 30, 120, 44};
    dialog.SetCtrlRect(&dialog.sorted, field);
    const RECT placed = dialog.GetChildRect(&dialog.sorted);
    EXPECT_EQ(placed.left, 20);
    EXPECT_EQ(placed.top, 27);
    EXPECT_EQ(placed.bottom, 47);
    EXPECT_EQ(placed.right, 120);
    EXPECT_EQ(dialog.sorted.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 14);
    // An entry that leaves the height open keeps the field as it was.
    dialog.SetCtrlRect(&dialog.sorted, RECT{40, 30, 140, 30});
    EXPECT_EQ(dialog.sorted.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 14);
    EXPECT_EQ(dialog.GetChildRect(&dialog.sorted).left, 40);
}

namespace {

constexpr UINT kPictureDialogId = 9207;

const DialogItem kPictureItems[] = {
    {10, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT | WS_VSCROLL, {10, 10, 150, 120}},
};
const DialogTemplateRegistration kPictureRegistration{
    {kPictureDialogId, WS_POPUP, 0, {200, 160}, L"Pictures", kPictureItems}};

class PictureDialog : public CDialogBase {
public:
    PictureDialog() : CDialogBase(kPictureDialogId, nullptr) {}
    CTsPicComboBox pictures;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 10, pictures); }
};

} // namespace

TEST(PictureCombo, KeepsInsertionOrderAndFirstData)
{
    PictureDialog dialog;
    ASSERT_TRUE(dialog.Create(kPictureDialogId, nullptr));
    EXPECT_EQ(dialog.pictures.GetStyle() & CBS_SORT, 0u);
    HBITMAP tall = ::CreateCompatibleBitmap(nullptr, 40, 30);
    HBITMAP small = ::CreateCompatibleBitmap(nullptr, 40, 10);
    EXPECT_EQ(dialog.pictures.AddPicture(tall), 0);
    EXPECT_EQ(dialog.pictures.AddPicture(small), 1);
    EXPECT_EQ(dialog.pictures.InsertPicture(0, small), 0);
    EXPECT_EQ(dialog.pictures.AddPicture(nullptr), -1);
    EXPECT_EQ(dialog.pictures.GetItemBitmap(1), tall);
    EXPECT_EQ(dialog.pictures.SetItemData(1, 5), 1);
    EXPECT_EQ(dialog.pictures.SetItemData(1, 6), 1);
    EXPECT_EQ(dialog.pictures.GetItemData(1), 5u);
    dialog.pictures.DeleteString(1);
    EXPECT_EQ(dialog.pictures.SendMessage(CB_GETCOUNT), 2);
    EXPECT_EQ(dialog.pictures.GetItemBitmap(1), small);
    dialog.DestroyWindow();
    ::DeleteObject(tall);
    ::DeleteObject(small);
}
