#include "CTsPicComboBox.h"
#include "CTsWComboBox.h"

#include "CDialogBase.h"
#include "gdi/bitmaps.h"
#include "UserInput.h"
#include "ui/ui_window.h"
#include "ui/window_widget.h"

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

namespace {

constexpr UINT kTypingDialogId = 9208;
constexpr int kTyped = 10;
constexpr int kChosen = 11;

const DialogItem kTypingItems[] = {
    {kTyped, WC_COMBOBOXW, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, {10, 10, 150, 120}},
    {kChosen, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, {10, 60, 150, 120}},
};
const DialogTemplateRegistration kTypingRegistration{{kTypingDialogId, WS_POPUP, 0, {200, 160}, L"Typing", kTypingItems}};

// An editable box of texts kept by the box, with the notifications its parent heard, and a box
// without a field.
class TypingDialog : public CDialogBase {
public:
    TypingDialog() : CDialogBase(kTypingDialogId, nullptr) {}
    CComboBox box;
    CComboBox list;
    std::vector<UINT> heard;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kTyped, box);
        DDX_Control(dx, kChosen, list);
    }
    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override
    {
        if (LOWORD(wparam) == kTyped)
            heard.push_back(HIWORD(wparam));
        return CDialogBase::OnCommand(wparam, lparam);
    }
};

// Whether the field of the box shows a blinking caret: the dark pixels about the caret's place in
// the field's picture come and go within a few blinks, the text's staying.
bool CaretBlinks(HWND box)
{
    const platform::ui::UiWindow* state = platform::ui::FindUiWindow(box);
    QLineEdit* field = state != nullptr && state->widget != nullptr ? state->widget->findChild<QLineEdit*>() : nullptr;
    if (field == nullptr)
        return false;
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    int fewest = caret.width() * caret.height() + 1, most = -1;
    return uidrive::WaitUntil(
        [&] {
            const QImage picture = field->grab().toImage();
            int dark = 0;
            for (int y = caret.top(); y <= caret.bottom(); ++y)
                for (int x = caret.left(); x <= caret.right(); ++x)
                    dark += picture.valid(x, y) && qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
            fewest = std::min(fewest, dark);
            most = std::max(most, dark);
            return most > fewest;
        },
        3000);
}

// The dialog shown with the focus in its editable box's field, the box holding four items, the
// first chosen.
class TypingInAnOpenList : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(kTypingDialogId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        for (const wchar_t* text : {L"alpha", L"beta", L"bravo", L"gamma"})
            dialog.box.AddString(text);
        dialog.box.SetCurSel(0);
        box = dialog.box.GetSafeHwnd();
        ::GetClientRect(box, &client);
        ASSERT_EQ(uidrive::Click(box, POINT{8, client.bottom / 2}), box);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    TypingDialog dialog;
    HWND box = nullptr;
    RECT client{};
};

} // namespace

// Typing into the field with the list open tells the parent what typing with it closed tells, the
// field showing its caret, and moves the list's highlight to the first item the text begins: the
// keys go on from there, and Enter after typing alone keeps the text.
TEST_F(TypingInAnOpenList, TellsAsWithTheListClosedShowsTheCaretAndTheKeysGoOnFromTheItemTyped)
{
    uidrive::PressKey(uidrive::Key::end);
    uidrive::PressKey(uidrive::Key::home, uidrive::kShift);
    uidrive::PressKey(uidrive::Key::del);

    dialog.heard.clear();
    uidrive::TypeKeys(L"b");
    const std::vector<UINT> closed = dialog.heard;
    EXPECT_EQ(closed, (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
    uidrive::PressKey(uidrive::Key::backspace);
    uidrive::PressKey(uidrive::Key::f4);
    ASSERT_TRUE(dialog.box.GetDroppedState());
    dialog.heard.clear();
    uidrive::TypeKeys(L"b");
    EXPECT_EQ(dialog.heard, closed);
    EXPECT_EQ(dialog.box.GetWindowText(), L"b");
    EXPECT_TRUE(dialog.box.GetDroppedState());
    EXPECT_TRUE(CaretBlinks(box)) << "the field hides its caret while the list is open";

    uidrive::PressKey(uidrive::Key::down);  // from "beta", which the text begins
    EXPECT_EQ(dialog.box.GetCurSel(), 2);
    EXPECT_EQ(dialog.box.GetWindowText(), L"bravo");
    uidrive::PressKey(uidrive::Key::enter);
    EXPECT_FALSE(dialog.box.GetDroppedState());
    EXPECT_EQ(dialog.box.GetWindowText(), L"bravo");

    uidrive::PressKey(uidrive::Key::f4);
    uidrive::PressKey(uidrive::Key::home, uidrive::kShift);
    uidrive::TypeKeys(L"g");
    EXPECT_EQ(dialog.box.GetWindowText(), L"g");
    uidrive::PressKey(uidrive::Key::enter);
    EXPECT_FALSE(dialog.box.GetDroppedState());
    EXPECT_EQ(dialog.box.GetWindowText(), L"g") << "Enter took the item the typed text begins";
    EXPECT_EQ(dialog.box.GetCurSel(), 2);
}

// The edit's keys with the list open tell the parent what they tell with it closed, and a paste
// moves the open list's highlight to the item the text begins, as typing does.
TEST_F(TypingInAnOpenList, EditKeysTellAsWithTheListClosedAndAPasteMovesTheHighlight)
{
    // Select all, cut, paste back and undo the paste: what each tells the parent.
    const auto heard = [this] {
        std::vector<std::vector<UINT>> each;
        for (const char letter : {'a', 'x', 'v', 'z'}) {
            dialog.heard.clear();
            uidrive::PressLetter(letter, uidrive::kControl);
            each.push_back(dialog.heard);
        }
        return each;
    };
    const std::vector<UINT> edited{CBN_EDITUPDATE, CBN_EDITCHANGE};
    const std::vector<std::vector<UINT>> closed = heard();
    EXPECT_EQ(closed, (std::vector<std::vector<UINT>>{{}, edited, edited, edited}));
    EXPECT_EQ(dialog.box.GetWindowText(), L"");
    uidrive::PressLetter('v', uidrive::kControl);
    ASSERT_EQ(dialog.box.GetWindowText(), L"alpha");
    ASSERT_EQ(uidrive::Click(box, POINT{client.right - 8, client.bottom / 2}), box);
    ASSERT_TRUE(dialog.box.GetDroppedState());
    EXPECT_EQ(heard(), closed);
    EXPECT_EQ(dialog.box.GetWindowText(), L"");
    EXPECT_TRUE(dialog.box.GetDroppedState());

    uidrive::TypeKeys(L"b");
    uidrive::PressLetter('a', uidrive::kControl);
    uidrive::PressLetter('x', uidrive::kControl);  // no text: the highlight leaves the items
    uidrive::PressLetter('v', uidrive::kControl);
    EXPECT_EQ(dialog.box.GetWindowText(), L"b");
    uidrive::PressKey(uidrive::Key::down);  // from "beta", which the pasted text begins
    EXPECT_EQ(dialog.box.GetCurSel(), 2);
    EXPECT_EQ(dialog.box.GetWindowText(), L"bravo");
}

// A box without a field has no edit keys: Ctrl or Shift with a letter or Insert, or Shift+Delete,
// choose nothing there, its list closed or open.
TEST_F(TypingInAnOpenList, EditKeysChooseNothingInABoxWithoutAField)
{
    for (const wchar_t* text : {L"alpha", L"beta", L"cut", L"vase", L"xray", L"yes", L"zero"})
        dialog.list.AddString(text);
    dialog.list.SetCurSel(1);
    const HWND list = dialog.list.GetSafeHwnd();
    RECT list_client{};
    ::GetClientRect(list, &list_client);
    const POINT arrow{list_client.right - 8, list_client.bottom / 2};
    ASSERT_EQ(uidrive::Click(list, arrow), list);
    ASSERT_TRUE(dialog.list.GetDroppedState());
    uidrive::PressKey(uidrive::Key::escape);
    ASSERT_FALSE(dialog.list.GetDroppedState());
    for (const bool open : {false, true}) {
        if (open)
            ASSERT_EQ(uidrive::Click(list, arrow), list);
        SCOPED_TRACE(open ? "list open" : "list closed");
        for (const char letter : {'a', 'c', 'x', 'v', 'z', 'y'})
            uidrive::PressLetter(letter, uidrive::kControl);
        uidrive::PressLetter('z', static_cast<uidrive::Modifiers>(uidrive::kControl | uidrive::kShift));
        uidrive::PressKey(uidrive::Key::insert, uidrive::kControl);
        uidrive::PressKey(uidrive::Key::insert, uidrive::kShift);
        uidrive::PressKey(uidrive::Key::del, uidrive::kShift);
        EXPECT_EQ(dialog.list.GetCurSel(), 1);
        EXPECT_EQ(dialog.list.GetWindowText(), L"beta");
        EXPECT_EQ(dialog.list.GetDroppedState() != FALSE, open);
    }
}
