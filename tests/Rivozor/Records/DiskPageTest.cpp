// The disk page against nvrsim over TCP: layouts by format and variant, the rows' texts and
// order, operations and the reboot that follows them.
#include "CDlgDiskinitmsg.h"
#include "CDlgNVRDiskMgr.h"
#include "CWndWaiting.h"
#include "LangText.h"
#include "PageFixture.h"
#include "SkinCtrlLookup.h"
#include "UserInput.h"
#include "platform/windows/event_loop.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using pagetest::PageFixture;

// Opens the disk page and works it through its boxes and buttons. Derived fixtures choose the
// NVR's variant in their constructors, before set-up logs in.
class DiskPage : public PageFixture {
protected:
    void TearDown() override
    {
        // The page is destroyed first, while the fixture it was opened under still stands.
        ClosePage();
        PageFixture::TearDown();
    }
    // The page made under no parent and activated as the configuration host does.
    CDlgNVRDiskMgr& OpenPage()
    {
        // A test may open the page again after changing the language or the disk settings. The
        // reference returned, and what List() gave, hold only until then.
        ClosePage();
        page = std::make_unique<CDlgNVRDiskMgr>();
        EXPECT_TRUE(page->Create(CDlgNVRDiskMgr::IDD, nullptr));
        // Going by way of page 0 makes 17 a change of page even when an earlier call left 17
        // active.
        hub.SetActivePage(0);
        hub.SetActivePage(17);
        Drain();
        return *page;
    }
    void ClosePage()
    {
        // A window that is already gone is not destroyed a second time; the object is freed either
        // way.
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
    }
    CDiskInfoCtrl& List() { return page->DiskList(); }
    // A click at the box's place on the screen; it must land on the box.
    void Tick(int row, int column)
    {
        CExCheckBox* box = List().CellCheck(row, column);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(uidrive::Click(box->GetSafeHwnd()), box->GetSafeHwnd());
        Drain();
    }
    // A click on an operation button; a disabled one takes no press.
    void Press(CSkinButton* button)
    {
        ASSERT_NE(button, nullptr);
        // Read before the click, because the press can itself disable the button: a running
        // operation disables the page.
        const HWND expected = button->IsWindowEnabled() ? button->GetSafeHwnd() : nullptr;
        EXPECT_EQ(uidrive::Click(button->GetSafeHwnd()), expected);
        Drain();
    }
    // Answers the initialise question when it shows (the press only posts the operation, so
    // the popup comes later), as a user does: the box when it is to be cleared, then OK.
    void AnswerQuestion(bool clear)
    {
        // Kept in a member so that the callback can post itself again by name. It has to be queued
        // before the press, which does not return to the test while the question's modal loop
        // runs.
        answer = [this, clear] {
            auto* question = dynamic_cast<CDlgDiskinitmsg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
            // The popup is not active yet, so the callback goes to the back of the queue. It posts
            // itself 99 times at most; the hundredth miss gives up and leaves `asked` false, which
            // the tests check.
            if (question == nullptr) {
                if (++answerTries < 100)
                    platform::PostToUiThread(answer);
                return;
            }
            asked = true;
            if (clear) {
                EXPECT_EQ(uidrive::Click(question->CheckBox().GetSafeHwnd()), question->CheckBox().GetSafeHwnd());
            }
            const HWND ok = ::GetDlgItem(question->GetSafeHwnd(), IDOK);
            EXPECT_EQ(uidrive::Click(ok), ok);
        };
        platform::PostToUiThread(answer);
    }
    // Judged by the picture file alone. Tests that carry an operation through ask this first.
    static bool WaitingBlocks() { return std::filesystem::exists(CWndWaiting::GetPicturePath()); }

    std::unique_ptr<CDlgNVRDiskMgr> page;
    std::function<void()> answer;
    int answerTries = 0;
    bool asked = false;
};

// The variant is the NVR's, read at log-in: one test a variant.
class DiskPageOfVariant : public DiskPage, public testing::WithParamInterface<int> {
protected:
    // Set in the constructor because SetUp, where the log-in reads it, runs later.
    DiskPageOfVariant() { nvr.variant = static_cast<uint8_t>(GetParam()); }
};

TEST_P(DiskPageOfVariant, LayoutsByFormat)
{
    const int variant = GetParam();
    for (uint8_t format = 0; format <= 3; ++format) {
        SCOPED_TRACE(testing::Message() << "format " << int{format});
        state.settings.diskLayout = format;
        OpenPage();
        // Format 0 has layouts of its own, and variant 2 differs from the rest in both cases.
        // Variant 2 goes from layout 1 at format 0 to 3 at formats 1 to 3; variant 0 goes from 2
        // to 4.
        const int expected = format == 0 ? (variant == 2 ? 1 : 2) : (variant == 2 ? 3 : 4);
        EXPECT_EQ(page->Layout(), expected);
        // Variants 1 to 3 have a last row that holds the operation buttons, so the three disks
        // make four items. Variants 0 and 4 make three and have no button.
        const bool buttons = variant >= 1 && variant <= 3;
        EXPECT_EQ(List().GetItemCount(), 3 + (buttons ? 1 : 0));
        EXPECT_EQ(List().InitButton() != nullptr, buttons);
        // One photograph for each layout is enough. Variant 1 gives layouts 2 and 4 here and
        // variant 2 gives 1 and 3, so the names do not clash.
        if ((format == 0 || format == 3) && (variant == 2 || variant == 1)) {
            for (pagetest::Language language : pagetest::kBothLanguages) {
                UseLanguage(language);
                OpenPage();
                EXPECT_FALSE(Shoot(*page, CDlgNVRDiskMgr::IDD, "layout" + std::to_string(expected)).empty());
            }
            UseLanguage(pagetest::Language::English);
        }
    }
}

// 0 and 4 lie just outside the variants that have buttons.
INSTANTIATE_TEST_SUITE_P(Variants, DiskPageOfVariant, testing::Values(0, 1, 2, 3, 4));

TEST_F(DiskPage, RowTextsAndChannelOrder)
{
    state.settings.diskLayout = 3;
    // The disks are given out of channel order (3, 1, 2, 1, 4), and the list must sort them. The
    // two on channel 1 stay as given, c1a before c1b. The last name has 128 characters.
    state.settings.disks = {
        {"c3", 4194304, 0, 3, 81, 40, 1234}, {"c1a", 1023u * 1024, 1, 1, 80, 41, 0},
        {"c2", 1024000u * 1024, 0, 2, 41, 0, 1}, {"c1b", 0, 0, 1, 40, 255, 65535},
        {std::string(128, 'n'), 1024, 0, 4, 250, 30, 100},
    };
    OpenPage();
    // Five disks and the row of buttons.
    ASSERT_EQ(List().GetItemCount(), 6);
    const wchar_t* names[] = {L"c1a", L"c1b", L"c2", L"c3"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(List().GetItemText(row, 1), names[row]) << row;
    // Sizes are divided by 1024 and grouped in thousands: 4194304 / 1024 = 4096, shown as 4,096.
    EXPECT_EQ(List().GetItemText(3, 5), L"4,096");
    EXPECT_EQ(List().GetItemText(0, 5), L"1,023");
    EXPECT_EQ(List().GetItemText(2, 5), L"1,024,000");
    // Health is a picture box whose tooltip names the class.
    for (int id : {113, 115, 117, 118, 119, 120})
        EXPECT_NE(GetSkinCtrlPicture(CDlgNVRDiskMgr::IDD, id), nullptr) << id;
    const struct {
        int row;
        const std::wstring& text;
    } health[] = {{3, IDS_DISKMGR_HEALTH_GOOD}, {0, IDS_DISKMGR_HEALTH_NORMAL}, {2, IDS_DISKMGR_HEALTH_NORMAL},
                  {1, IDS_DISKMGR_HEALTH_BAD}, {4, IDS_DISKMGR_HEALTH_GOOD}};
    // The health values lie on both sides of each limit: 81 is good, 80 and 41 are normal, 40 is
    // bad. 250 still counts as good. The rows are those after sorting, so row 3 is c3 with 81.
    for (const auto& h : health) {
        CExCheckBox* box = List().CellCheck(h.row, 2);
        ASSERT_NE(box, nullptr) << h.row;
        EXPECT_EQ(box->GetTooltipText(), GetLangText(h.text)) << h.row;
        EXPECT_EQ(box->GetCheck(), 1) << h.row;
    }
    // The value is in hundredths of a percent: 1234 reads 12.34%.
    EXPECT_EQ(List().GetItemText(3, 4), L"12.34%");
    EXPECT_EQ(List().GetItemText(3, 3), L"40\u2103");
    // In use: Init off, Uninstall on; the reverse otherwise.
    EXPECT_FALSE(List().IsCellEnabled(0, 6));
    // Row 0 is c1a, given as initialised; row 1 is c1b, which is not. Columns 6 and 7 hold the
    // Init and Uninstall boxes in this layout.
    EXPECT_TRUE(List().IsCellEnabled(0, 7));
    EXPECT_TRUE(List().IsCellEnabled(1, 6));
    EXPECT_FALSE(List().IsCellEnabled(1, 7));
}

TEST_F(DiskPage, ReplyInSegmentsListsEveryRecordWithTheButtonsLast)
{
    state.settings.diskLayout = 0;
    // Three records at two a segment come as 2 + 1, so the list has to go on filling after the
    // first segment.
    nvr.knobs[116].recordsPerSegment = 2;
    OpenPage();
    ASSERT_EQ(List().GetItemCount(), 4);
    // The third record, alone in the second segment. The row of buttons must come after it and has
    // no text.
    EXPECT_EQ(List().GetItemText(2, 0), L"/rec/path1");
    EXPECT_EQ(List().GetItemText(3, 0), L"");
}

TEST_F(DiskPage, ButtonsFollowTheBoxesAndAPathIsAdded)
{
    if (WaitingBlocks())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    state.settings.diskLayout = 0;
    OpenPage();  // variant 2: record paths
    ASSERT_EQ(page->Layout(), 1);
    EXPECT_FALSE(List().InitButton()->IsWindowEnabled());
    // With no box ticked the button is disabled: the click reaches no window and no confirmation
    // may show.
    Press(List().InitButton());
    EXPECT_TRUE(messages.shown.empty());
    // Row 1 is the disk not in use, and column 3 holds the Init boxes in layout 1. The tick
    // enables the Init button only.
    Tick(1, 3);
    EXPECT_TRUE(List().InitButton()->IsWindowEnabled());
    EXPECT_FALSE(List().UninstallButton()->IsWindowEnabled());

    // The answer is queued first, because the confirmation comes up before Press returns.
    messages.answers.push_back(IDOK);
    Press(List().InitButton());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetLangText(IDS_DISKMGR_ADDPATHCOMF));
    Drain();
    EXPECT_EQ(state.settings.disks[1].initialised, 1);
    // Request 122 is the reboot, which follows an operation that succeeded.
    EXPECT_EQ(nvr.lastPayloads.count(122), 1u);
    EXPECT_EQ(balloons.Texts().at(balloons.Texts().size() - 1), GetLangText(IDS_DISKOP_SUCCESS));
}

TEST_F(DiskPage, NonAsciiNameGoesBackAsItsBytes)
{
    if (WaitingBlocks())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    // 42 characters of three bytes and one of two make 128 bytes, which the list shows as 43
    // characters. The request must carry the same 128 bytes, so the name has to survive the way to
    // the screen text and back.
    std::string name;
    for (int i = 0; i < 42; ++i)
        name += "\xe7\x9b\x98";  // 126 bytes
    name += "\xc3\xa9";           // 128
    state.settings.diskLayout = 0;
    // Given as initialised, since only a disk in use has its Uninstall box enabled.
    state.settings.disks = {{name, 2048, 1, 0, 100, 0, 0}};
    OpenPage();
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(List().GetItemText(0, 0), std::wstring(42, L'\u76d8') + L"\u00e9");
    Tick(0, 4);
    messages.answers.push_back(IDOK);
    Press(List().UninstallButton());
    Drain();
    const std::vector<uint8_t>& sent = nvr.lastPayloads.at(120);
    const std::vector<uint8_t> bytes(name.begin(), name.end());
    // Searched for as a run, because a count and a length stand before the name in the request.
    EXPECT_NE(std::search(sent.begin(), sent.end(), bytes.begin(), bytes.end()), sent.end());
    EXPECT_TRUE(state.settings.disks.empty());
    EXPECT_EQ(nvr.lastPayloads.count(122), 1u);
}

TEST_F(DiskPage, NothingCheckedAndARefusalRestoreTheControls)
{
    if (WaitingBlocks())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    state.settings.diskLayout = 0;
    OpenPage();
    messages.answers.push_back(IDOK);
    // Sent straight to the page: with nothing ticked the button is disabled, and a click could not
    // start the operation.
    page->SendMessage(CDiskInfoCtrl::kOperationMessage, 2, 0);
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_NO_MODIFY));
    EXPECT_EQ(nvr.lastPayloads.count(120), 0u);

    // From here on the NVR refuses the uninstall request.
    nvr.knobs[120].refuseWith = 1001;
    Tick(0, 4);
    messages.answers.push_back(IDOK);
    Press(List().UninstallButton());
    Drain();
    // A refusal must leave things as they were. All three disks remain, the Uninstall box is on
    // for row 0, which is in use, and off for row 1, the button can be pressed again, and no
    // reboot is sent.
    EXPECT_FALSE(page->OperationPending());
    EXPECT_EQ(state.settings.disks.size(), 3u);
    EXPECT_TRUE(List().IsCellEnabled(0, 4));
    EXPECT_FALSE(List().IsCellEnabled(1, 4));
    EXPECT_TRUE(List().UninstallButton()->IsWindowEnabled());
    EXPECT_EQ(nvr.lastPayloads.count(122), 0u);
}

TEST_F(DiskPage, HeaderKeepsItsColumnWidths)
{
    OpenPage();
    CWnd* header = List().GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_NE(GetPropW(header->GetSafeHwnd(), L"DiskCtrlHeadProc"), nullptr);
    const int width = List().GetColumnWidth(0);
    // A drag that starts on the divider after the first column moves nothing.
    header->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(width, 8));
    // Had the drag taken hold, the column would end up 60 pixels wider.
    header->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(width + 60, 8));
    header->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(width + 60, 8));
    EXPECT_EQ(List().GetColumnWidth(0), width);
    EXPECT_EQ(header->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(header->GetSafeHwnd()), 0), 0);
}

// The width a text takes in a font (the window's own when null).
int TextWidth(HWND window, HFONT font, const std::wstring& text)
{
    HDC dc = ::GetDC(window);
    HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The former font goes back before the device context is released, so that the caller's font
    // is not left selected in it.
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size.cx;
}

// The path buttons and their headings: a caption wider than its button or column is cut.
class DiskPageWithPaths : public DiskPage {
protected:
    // Variant 2 is the one with record paths.
    DiskPageWithPaths() { nvr.variant = 2; }
};

TEST_F(DiskPageWithPaths, PathTextsFitTheirButtonsAndColumns)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(language == pagetest::Language::English ? "English" : "Chinese");
        UseLanguage(language);
        OpenPage();
        // Layout 3 is what variant 2 gives for a format other than 0, so this relies on the format
        // the settings start with.
        ASSERT_EQ(page->Layout(), 3);
        for (CSkinButton* button : {List().InitButton(), List().UninstallButton()}) {
            ASSERT_NE(button, nullptr);
            RECT client{};
            button->GetClientRect(&client);
            const std::wstring caption = button->GetWindowText();
            // Client rectangles start at 0, so `right` is the width. Four pixels are left for the
            // edges: a button 60 wide takes a caption of 56 at most.
            EXPECT_LE(TextWidth(button->GetSafeHwnd(), List().GetFont(), caption), client.right - 4);
        }
        CWnd* header = List().GetHeaderCtrl();
        ASSERT_NE(header, nullptr);
        // The header is asked for its own font, which need not be the list's.
        HFONT font = reinterpret_cast<HFONT>(header->SendMessage(WM_GETFONT, 0, 0));
        // Column 6 is headed by the add text and column 7 by the delete text; 8 pixels of each
        // column are kept free.
        for (int column : {6, 7}) {
            const std::wstring text = GetLangText(column == 6 ? IDS_DISKMGR_ADDPATH : IDS_DISKMGR_DELPATH);
            EXPECT_LE(TextWidth(header->GetSafeHwnd(), font, text), List().GetColumnWidth(column) - 8) << column;
        }
    }
    UseLanguage(pagetest::Language::English);
}

TEST_F(DiskPage, UnansweredOperationIsGivenUpAfter180Seconds)
{
    if (WaitingBlocks())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    state.settings.diskLayout = 0;
    // The NVR takes the initialise request and does not reply, so only the page's own time limit
    // can end the operation.
    nvr.knobs[118].unanswered = true;
    OpenPage();
    Tick(1, 3);
    messages.answers.push_back(IDOK);
    Press(List().InitButton());
    EXPECT_TRUE(page->OperationPending());
    EXPECT_FALSE(page->IsWindowEnabled());
    // Moves on by the give-up time in one step; the page must then release its controls by itself.
    Advance(CDlgNVRDiskMgr::kOperationGiveUpMs);
    EXPECT_FALSE(page->OperationPending());
    EXPECT_TRUE(page->IsWindowEnabled());
    // The boxes go back to what the disks allow: Init on for row 1, still not in use, and off for
    // row 0.
    EXPECT_TRUE(List().IsCellEnabled(1, 3));
    EXPECT_FALSE(List().IsCellEnabled(0, 3));
}

// Disks (variant 1) ask through the question popup; its box means "full format", so a cleared
// box sends the option that skips it. The popup is answered from inside its modal loop.
class DiskInitOption : public DiskPage, public testing::WithParamInterface<bool> {
protected:
    // Variant 1 asks through the popup; record paths ask through a message box instead.
    DiskInitOption() { nvr.variant = 1; }
};

TEST_P(DiskInitOption, TheQuestionsBoxDecidesTheOption)
{
    if (WaitingBlocks())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    const bool clear = GetParam();
    state.settings.diskLayout = 0;
    OpenPage();
    Tick(1, 3);
    // Must come before the press, which runs the popup's modal loop and would otherwise wait for
    // an answer nobody gives.
    AnswerQuestion(clear);
    Press(List().InitButton());
    Drain();
    // Stops here when the popup was not met, since the request would then say nothing about its
    // box.
    ASSERT_TRUE(asked);
    ASSERT_EQ(nvr.lastPayloads.count(118), 1u);
    const std::vector<uint8_t>& sent = nvr.lastPayloads.at(118);
    // Keeps the step four bytes back from the end within the payload.
    ASSERT_GE(sent.size(), 4u);
    // The option is the request's last field, a big-endian dword.
    const std::vector<uint8_t> option(sent.end() - 4, sent.end());
    // The value is the reverse of the box: cleared sends 1, left ticked sends 0.
    EXPECT_EQ(option, (std::vector<uint8_t>{0, 0, 0, static_cast<uint8_t>(clear ? 1 : 0)}));
    EXPECT_EQ(state.settings.disks[1].initialised, 1);
}

// Runs the test with the box left ticked, then with it cleared.
INSTANTIATE_TEST_SUITE_P(ClearedOrKept, DiskInitOption, testing::Bool());

// Two presses, the box of a disk not in use and the first operation button, and OK in the
// confirmation: disks (variants 1 and 3) are initialised, a record path (variant 2) is added.
// The request names the checked row (count, then length and bytes; the option last) and a
// reboot follows.
class DiskOperationByPointer : public DiskPage, public testing::WithParamInterface<int> {
protected:
    DiskOperationByPointer() { nvr.variant = static_cast<uint8_t>(GetParam()); }
};

TEST_P(DiskOperationByPointer, TheBoxThenInitThenOkWriteTheCheckedName)
{
    if (WaitingBlocks())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    const bool paths = GetParam() == 2;
    OpenPage();
    const int column = List().InitColumn();
    // The settings keep their own format here. Its layout has the Init boxes in column 6, not in
    // column 3 as at format 0.
    ASSERT_EQ(column, 6);
    ASSERT_EQ(List().GetItemText(1, 1), L"sdb");
    EXPECT_FALSE(List().InitButton()->IsWindowEnabled());
    Tick(1, column);
    EXPECT_EQ(List().GetCellCheck(1, column), 1);
    EXPECT_TRUE(List().InitButton()->IsWindowEnabled());
    // The two kinds ask in different ways: a path through a message box, whose answer is queued, a
    // disk through the popup, answered from inside its loop.
    if (paths)
        messages.answers.push_back(IDOK);
    else
        AnswerQuestion(false);
    Press(List().InitButton());
    Drain();
    // Just one of the two questions may have been put, and it must be the one that belongs to the
    // variant.
    EXPECT_EQ(asked, !paths);
    EXPECT_EQ(messages.shown.size(), paths ? 1u : 0u);
    // Count 1, length 3, the bytes of sdb, then option 0 because the box was left ticked: 4 + 4 +
    // 3 + 4 = 15 bytes. A path sends option 0 as well.
    const std::vector<uint8_t> init{0, 0, 0, 1, 0, 0, 0, 3, 's', 'd', 'b', 0, 0, 0, 0};
    ASSERT_EQ(nvr.lastPayloads.count(118), 1u);
    EXPECT_EQ(nvr.lastPayloads.at(118), init);
    const std::vector<uint8_t> reboot{0, 0, 0, 2, 0, 0, 0, 0};
    ASSERT_EQ(nvr.lastPayloads.count(122), 1u);
    EXPECT_EQ(nvr.lastPayloads.at(122), reboot);
    EXPECT_EQ(state.settings.disks[1].initialised, 1);
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_DISKOP_SUCCESS));
}

INSTANTIATE_TEST_SUITE_P(Variants, DiskOperationByPointer, testing::Values(1, 2, 3));

}  // namespace

namespace {

class DiskInitQuestion : public pagetest::PageFixture {
protected:
    // The popup is tested by itself, so no log-in is needed.
    DiskInitQuestion() { logInAtSetUp = false; }
};

TEST_F(DiskInitQuestion, ClearedBoxIsReadBackAfterOk)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        // Built afresh for each language, because its texts are handed over as strings already
        // looked up.
        CDlgDiskinitmsg popup(GetLangText(IDS_DISKMGR_INITCOMF), GetLangText(IDS_CONFIRM_TITLE),
                              GetLangText(IDS_DISKMGR_CHECKFORMAT), 1, nullptr);
        // Created without a modal loop, so that the test can go on and work the popup directly.
        ASSERT_TRUE(popup.Create(CDlgDiskinitmsg::IDD, nullptr));
        EXPECT_EQ(popup.CheckBox().GetCheck(), 1);
        EXPECT_FALSE(Shoot(popup, CDlgDiskinitmsg::IDD, "question").empty());
        popup.CheckBox().SetCheck(0);
        popup.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Asked of the popup and not of its box: this is how the choice is read once OK has been
        // given.
        EXPECT_EQ(popup.GetCheck(), 0);
        popup.DestroyWindow();
    }
}

}  // namespace
