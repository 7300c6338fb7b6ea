// An outside name (a file's, a camera's, a log's text) drawn as it is written by every control
// and box that shows one: an "&" in it is a letter, never the mark of the next one, alone, doubled
// or at the end. What is read is what the control draws, not what it was given.
#include "CColumnTreeCtrl.h"
#include "CDlgMessageBox.h"
#include "CExBalloonTipW.h"
#include "CExCheckBox.h"
#include "CListCtrlCl.h"
#include "CListCtrlEx.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "ControlHosts.h"
#include "DrawnTexts.h"

#include "CDialogBase.h"
#include "CDialogPopup.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kDialogId = 9213;
constexpr int kLabel = 10;
constexpr int kCentredLabel = 11;
constexpr int kButton = 12;
constexpr int kCheck = 13;
constexpr int kCombo = 14;
constexpr int kRowList = 15;
constexpr int kFigureList = 16;
constexpr int kList = 17;
constexpr int kTree = 18;
constexpr int kColumnTree = 19;

const DialogItem kItems[] = {
    {kLabel, WC_STATICW, SS_LEFT, {10, 10, 150, 30}},
    {kCentredLabel, WC_STATICW, SS_LEFT, {160, 10, 300, 30}},
    {kButton, WC_BUTTONW, BS_PUSHBUTTON, {10, 40, 150, 64}},
    {kCheck, WC_BUTTONW, BS_AUTOCHECKBOX, {160, 40, 300, 64}},
    {kCombo, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL, {10, 74, 150, 180}},
    {kRowList, WC_LISTVIEWW, LVS_REPORT, {10, 110, 150, 200}},
    {kFigureList, WC_LISTVIEWW, LVS_REPORT, {160, 110, 300, 200}},
    {kList, WC_LISTVIEWW, LVS_REPORT, {10, 210, 150, 300}},
    {kTree, WC_TREEVIEWW, 0, {160, 210, 300, 300}},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {460, 320}, L"Names", kItems}};

class NamesDialog : public CDialogBase {
public:
    NamesDialog() : CDialogBase(kDialogId, nullptr) {}
    CTsStaticText label;
    CTsStaticText centred;
    CTsButtonST button;
    CExCheckBox check;
    CTsWComboBox combo;
    CListCtrlEx rows;
    CListCtrlCl figures;
    CListCtrl list;
    CTreeCtrl tree;
    CColumnTreeCtrl columns;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kLabel, label);
        DDX_Control(dx, kCentredLabel, centred);
        DDX_Control(dx, kButton, button);
        DDX_Control(dx, kCheck, check);
        DDX_Control(dx, kCombo, combo);
        DDX_Control(dx, kRowList, rows);
        DDX_Control(dx, kFigureList, figures);
        DDX_Control(dx, kList, list);
        DDX_Control(dx, kTree, tree);
    }
};

// Runs `step` from inside the innermost modal loop, once it is running.
void WhileModal(std::function<void(CDialogPopup&)> step)
{
    platform::ScheduleTimerAfter(0, [step = std::move(step)] {
        ASSERT_GT(CDialogPopup::GetModalCount(), 0u);
        step(*CDialogPopup::GetModalAt(static_cast<std::uint32_t>(CDialogPopup::GetModalCount() - 1)));
    });
}

// What the box drew, read while it is open, then closed by OK.
std::vector<std::wstring> DrawnByTheBox(const std::function<void()>& show)
{
    std::vector<std::wstring> drawn;
    WhileModal([&drawn](CDialogPopup& box) {
        drawn = uidrive::TextsDrawnIn(box.GetSafeHwnd());
        box.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    show();
    return drawn;
}

// A name whole, with an "&" alone, two together and one at its end.
const std::wstring kNames[] = {L"R&D", L"A&&B", L"cam&", L"&1"};

class NamesDrawn : public testing::Test {
protected:
    void SetUp() override { InstallControlHosts(); }
    void TearDown() override
    {
        ReleaseGlobalBalloon();
        RemoveControlHosts();
    }
};

}  // namespace

TEST_F(NamesDrawn, EveryControlDrawsTheNameAsWritten)
{
    for (const std::wstring& name : kNames) {
        NamesDialog dialog;
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        ASSERT_TRUE(dialog.columns.Create(WS_CHILD | WS_VISIBLE, CRect(310, 10, 450, 120), &dialog, kColumnTree));
        dialog.ShowWindow(SW_SHOW);
        dialog.label.SetText(name, 0);
        // A page that sets its own format (centred, right-aligned, wrapped) draws a name as it is too.
        dialog.centred.SetText(name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dialog.button.SetText(name);
        dialog.check.SetText(name);
        dialog.combo.AddStringW(name);
        dialog.combo.SetCurSel(0);
        dialog.rows.InsertColumn(0, L"Text", LVCFMT_LEFT, 120);
        dialog.rows.InsertItem(0, name.c_str(), RGB(255, 255, 255));
        dialog.figures.InsertColumn(0, L"Value", LVCFMT_LEFT, 120);
        dialog.figures.InsertItem(0, name.c_str());
        dialog.list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120);
        dialog.list.InsertItem(0, name.c_str());
        dialog.tree.InsertItem(name.c_str());
        dialog.columns.InsertColumn(0, L"Name", HDF_LEFT, 120);
        dialog.columns.GetTreeCtrl().InsertItem(name.c_str());
        const struct {
            const char* what;
            CWnd& control;
        } places[] = {
            {"a label", dialog.label},
            {"a label of its own format", dialog.centred},
            {"a button's caption", dialog.button},
            {"a check box's caption", dialog.check},
            {"a combo box's choice", dialog.combo},
            {"a list of coloured rows (the log, found cameras)", dialog.rows},
            {"a list of coloured cells (figures, disks)", dialog.figures},
            {"a list", dialog.list},
            {"a tree", dialog.tree},
            {"a tree of columns", dialog.columns},
        };
        for (const auto& place : places) {
            SCOPED_TRACE(place.what);
            const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(place.control.GetSafeHwnd());
            EXPECT_TRUE(uidrive::HoldsLine(drawn, name)) << uidrive::Listed(drawn);
        }
        dialog.DestroyWindow();
    }
}

// The box tells a file's name (a save that failed in /home/u/R&D) in its text and in its list,
// and a title may name what it is about.
TEST_F(NamesDrawn, ABoxDrawsTheNameAsWritten)
{
    for (const std::wstring& name : kNames) {
        SCOPED_TRACE(name);
        const std::wstring path = L"/home/u/" + name + L"/log.xlsx";
        std::vector<std::wstring> drawn = DrawnByTheBox([&] {
            ShowMessageBox(nullptr, L"The file could not be saved:\n" + path + L"\nThere is no space left on its disk.",
                           name, 0);
        });
        EXPECT_TRUE(uidrive::HoldsLine(drawn, path)) << "the text: " << uidrive::Listed(drawn);
        EXPECT_TRUE(uidrive::HoldsLine(drawn, name)) << "the title: " << uidrive::Listed(drawn);
        drawn = DrawnByTheBox([&] {
            ShowLinesMessage(nullptr, {L"Rivozor cannot start:", path, L"It is not a folder."},
                             [](size_t) { return std::wstring(); }, 0, L"Remove it.");
        });
        EXPECT_TRUE(uidrive::HoldsLine(drawn, path)) << "the list: " << uidrive::Listed(drawn);
    }
}

// A balloon at a button tells the file a backup could not be saved to.
TEST_F(NamesDrawn, ABalloonDrawsTheNameAsWritten)
{
    for (const std::wstring& name : kNames) {
        SCOPED_TRACE(name);
        CExBalloonTipW* balloon =
            ShowGlobalBalloon(300, 200, name, L"/home/u/" + name, nullptr, nullptr, nullptr, 2000, 0, 0, TRUE);
        ASSERT_NE(balloon, nullptr);
        const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(balloon->GetSafeHwnd());
        EXPECT_TRUE(uidrive::HoldsLine(drawn, name)) << uidrive::Listed(drawn);
        EXPECT_TRUE(uidrive::HoldsLine(drawn, L"/home/u/" + name)) << uidrive::Listed(drawn);
        HideGlobalBalloon();
    }
}
