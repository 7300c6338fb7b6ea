/*
 * Drives the rename, about, wait and language popups and checks what they return, keep and show. A
 * modal test queues a step that edits and presses inside the popup, lets DoModal run it, then
 * reads the result and the values from the box object, which outlives its window. The wait box is
 * modeless, so its test calls it directly and follows it through a state read and set by free
 * functions. The picker tests also prepare LangID.ini before the picker is built and compare the
 * file afterwards.
 */
#include "FocusRound.h"
#include "PopupFixture.h"

#include "CDlgAbout.h"
#include "CDlgModifyText.h"
#include "CDlgModifyTextEx.h"
#include "CDlgSelLang.h"
#include "CDlgWaiting.h"
#include "CTsStaticText.h"

#include "AppPaths.h"
#include "LangText.h"
#include "VersionInfo.h"
#include "control_manager.h"
#include "textkeys/LangKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace popup_test;

namespace {

// The id must belong to a control of the popup, since the pointer is used unchecked.
void SetEdit(CDialogPopup& box, int id, const std::wstring& text)
{
    box.GetDlgItem(id)->SetWindowText(text.c_str());
}

// Binary mode keeps "\r\n" as stored, which the picker test relies on to tell an untouched file
// from a rewritten one. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parameter is the language id, which each test passes to its own ProgramFolder.
class Popups : public testing::TestWithParam<int> {};

} // namespace

TEST_P(Popups, RenameBoxTellsAChangeFromNone)
{
    ProgramFolder program(GetParam());
    struct Case {
        const wchar_t* typed;  // null: untouched
        INT_PTR result;
        const wchar_t* stored;
    };
    // The box starts from "Camera 1". OK on unchanged text ends in IDCANCEL, so a caller can take
    // IDOK to mean that there is a new value to store.
    const Case cases[] = {
        {nullptr, IDCANCEL, L"Camera 1"},
        {L"camera 1", IDOK, L"camera 1"},  // letter case counts
        {L"Gate", IDOK, L"Gate"},
    };
    for (const Case& c : cases) {
        CDlgModifyText box(L"Stream name", L"Old name", L"New name", "Camera 1", nullptr);
        WhileModal([&](CDialogPopup& popup) {
            EXPECT_EQ(popup.GetTitle(), L"Stream name");
            EXPECT_EQ(popup.GetDlgItem(CDlgModifyText::kNewEdit)->GetWindowText(), L"Camera 1");
            if (c.typed != nullptr)
                SetEdit(popup, CDlgModifyText::kNewEdit, c.typed);
            else
                program.Photograph(popup.GetSafeHwnd(), 206, "open");
            Press(popup, IDOK);
        });
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_EQ(box.GetNewText(), c.stored);
    }
}

TEST_P(Popups, RenameBoxWithAnEmptyTextStaysOpenSilently)
{
    ProgramFolder program(GetParam());
    CDlgModifyText box(L"Stream name", L"Old name", L"New name", "Camera 1", nullptr);
    WhileModal([](CDialogPopup& popup) {
        SetEdit(popup, CDlgModifyText::kNewEdit, L"");
        Press(popup, IDOK);
        // Still the only popup: no message box came up.
        EXPECT_EQ(CDialogPopup::GetModalCount(), 1u);
        EXPECT_TRUE(::IsWindow(popup.GetSafeHwnd()));
        Press(popup, CDlgModifyText::kClose);
    });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    // The emptied text stays in the box after the cancel, so GetNewText is meaningful only when
    // DoModal gave IDOK. The two-value box differs: it still holds its old value after a cancel.
    EXPECT_EQ(box.GetNewText(), L"");
}

TEST_P(Popups, TwoValueRenameBox)
{
    ProgramFolder program(GetParam());
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        INT_PTR result;
        const wchar_t* first_stored;
        const wchar_t* second_stored;
    };
    // A change in either value is enough for IDOK; only when both match what the box was given
    // does OK count as a cancel.
    const Case cases[] = {
        {L"rtmp://127.0.0.1/live", L"stream1", IDCANCEL, L"rtmp://127.0.0.1/live", L"stream1"},
        {L"rtmp://127.0.0.1/live", L"stream2", IDOK, L"rtmp://127.0.0.1/live", L"stream2"},
        {L"rtmp://127.0.0.2/live", L"stream1", IDOK, L"rtmp://127.0.0.2/live", L"stream1"},
    };
    bool photographed = false;
    for (const Case& c : cases) {
        CDlgModifyTextEx box(L"Forwarding 1-1", L"Address", L"Server", L"Stream", "rtmp://127.0.0.1/live/stream1",
                             L"rtmp://127.0.0.1/live", L"stream1", nullptr);
        WhileModal([&](CDialogPopup& popup) {
            // Taken once and before the edits below, so the picture shows the popup as it opens.
            if (!photographed) {
                program.Photograph(popup.GetSafeHwnd(), 207, "open");
                photographed = true;
            }
            SetEdit(popup, CDlgModifyTextEx::kEdit1, c.first);
            SetEdit(popup, CDlgModifyTextEx::kEdit2, c.second);
            Press(popup, IDOK);
        });
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_EQ(box.GetValue1(), c.first_stored);
        EXPECT_EQ(box.GetValue2(), c.second_stored);
    }

    CDlgModifyTextEx box(L"t", L"a", L"b", L"c", "old", L"v1", L"v2", nullptr);
    WhileModal([](CDialogPopup& popup) {
        // One empty value is enough to keep the box open on OK, although the first still holds
        // "v1". Escape then has to end it.
        SetEdit(popup, CDlgModifyTextEx::kEdit2, L"");
        Press(popup, IDOK);
        EXPECT_TRUE(::IsWindow(popup.GetSafeHwnd()));
        EXPECT_TRUE(Key(popup, VK_ESCAPE));
    });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    // The refused empty text did not reach the stored value.
    EXPECT_EQ(box.GetValue2(), L"v2");
}

TEST_P(Popups, AboutBoxShowsTheProductAndTheProgramVersion)
{
    ProgramFolder program(GetParam());
    VS_FIXEDFILEINFO test_version{};
    // Each 32-bit half carries two 16-bit numbers, high word first: 1 and 1, then 0 and 9, read as
    // 1.1.0.9.
    test_version.dwFileVersionMS = (1u << 16) | 1u;
    test_version.dwFileVersionLS = (0u << 16) | 9u;
    EXPECT_EQ(CDlgAbout::FormatFileVersion(test_version), L"1.1.0.9");
    // 65535 is the largest value a word can hold; it must print unsigned and not as -1.
    test_version.dwFileVersionMS = (65535u << 16) | 10u;
    test_version.dwFileVersionLS = (300u << 16) | 0u;
    EXPECT_EQ(CDlgAbout::FormatFileVersion(test_version), L"65535.10.300.0");

    std::wstring version;
    ASSERT_TRUE(CDlgAbout::GetFileVersionText(version));
    EXPECT_EQ(version, CDlgAbout::FormatFileVersion(GetFixedFileInfoW(GetExePathW())));
    // Both ways out are tried: OK gives IDOK, the close button IDCANCEL.
    for (const int button : {IDOK, static_cast<int>(CDlgAbout::kClose)}) {
        CDlgAbout box(nullptr);
        WhileModal([&](CDialogPopup& popup) {
            auto* shown = dynamic_cast<CTsStaticText*>(popup.GetDlgItem(CDlgAbout::kVersion));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->GetText(), version);
            auto* product = dynamic_cast<CTsStaticText*>(popup.GetDlgItem(CDlgAbout::kProductName));
            ASSERT_NE(product, nullptr);
            EXPECT_EQ(product->GetText(), GetLangText(IDS_PRODINFO));
            // Without this, a text missing from the language files could pass the comparison above
            // as empty against empty.
            EXPECT_FALSE(product->GetText().empty());
            if (button == IDOK)
                program.Photograph(popup.GetSafeHwnd(), 185, "open");
            Press(popup, button);
        });
        EXPECT_EQ(box.DoModal(), button == IDOK ? IDOK : IDCANCEL);
    }
}

TEST_P(Popups, WaitBoxIsOneModelessBoxPolledThroughItsState)
{
    ProgramFolder program(GetParam());
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, nullptr));
    // The state reads 0 with no box, 1 while the box waits and 3 once its Cancel has been pressed.
    EXPECT_EQ(GetWaitingState(), 0);
    ShowWaitingBox(L"Account", L"Logging in to 127.0.0.1", &owner);
    CDlgWaiting* box = GetWaitingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWaitingState(), 1);
    EXPECT_TRUE(box->IsWindowVisible());
    // Centred on its owner.
    RECT own{}, around{};
    box->GetWindowRect(&own);
    owner.GetWindowRect(&around);
    // left + right is twice the centre, so a difference of 1 allows for the half pixel lost in
    // rounding. The owner spans 100 to 700, sum 800; a box 301 wide placed at 249 ends at 550, sum
    // 799.
    EXPECT_LE(std::abs((own.left + own.right) - (around.left + around.right)), 1);
    EXPECT_LE(std::abs((own.top + own.bottom) - (around.top + around.bottom)), 1);
    program.Photograph(box->GetSafeHwnd(), 179, "open");

    // Showing a box while one is up changes nothing: the same object stays, with its first
    // message.
    ShowWaitingBox(L"Account", L"Another message", &owner);
    EXPECT_EQ(GetWaitingBox(), box);
    EXPECT_EQ(box->GetMessageText(), L"Logging in to 127.0.0.1");

    // Escape leaves the box as it is; Enter would press its Cancel, which has the focus.
    Key(*box, VK_ESCAPE);
    EXPECT_EQ(GetWaitingBox(), box);
    EXPECT_TRUE(::IsWindow(box->GetSafeHwnd()));
    EXPECT_EQ(GetWaitingState(), 1);

    // Cancel only records the request in the state. The box stays up until the polling code sees
    // the 3 and calls CloseWaitingBox, which also puts the state back to 0.
    Press(*box, CDlgWaiting::kCancel);
    EXPECT_EQ(GetWaitingState(), 3);
    EXPECT_EQ(GetWaitingBox(), box);
    CloseWaitingBox();
    EXPECT_EQ(GetWaitingBox(), nullptr);
    EXPECT_EQ(GetWaitingState(), 0);

    SetWaitingState(2);
    CloseWaitingBox();  // no box: nothing changes
    EXPECT_EQ(GetWaitingState(), 2);
    // Closing without a box left the 2 in place, so it is cleared by hand before the next part,
    // which expects 0 again.
    SetWaitingState(0);

    // An owner that goes takes the box with it; a new box can be shown afterwards.
    ShowWaitingBox(L"Account", L"First", &owner);
    ASSERT_NE(GetWaitingBox(), nullptr);
    owner.DestroyWindow();
    EXPECT_EQ(GetWaitingBox(), nullptr);
    EXPECT_EQ(GetWaitingState(), 0);
    // The owner object still exists but its window is gone; no box is created for it, and a later
    // call with a live owner works.
    ShowWaitingBox(L"Account", L"No owner", &owner);
    EXPECT_EQ(GetWaitingBox(), nullptr);

    CWnd second;
    ASSERT_TRUE(second.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ShowWaitingBox(L"Account", L"Again", &second);
    ASSERT_NE(GetWaitingBox(), nullptr);
    EXPECT_EQ(GetWaitingBox()->GetMessageText(), L"Again");
    CloseWaitingBox();
    second.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Languages, Popups, testing::Values(kEnglish, kChinese),
                         [](const testing::TestParamInfo<int>& info) {
                             // googletest appends this to the test name, so it must be unique for
                             // each value and made of letters, digits or underscores.
                             return std::string(info.param == kChinese ? "zh" : "en");
                         });

namespace {

// One run of the picker: the stored and running languages going in, the row selected on opening,
// and the file's exact content after OK.
struct PickerCase {
    const char* stored;  // content of the choice file; null: no file
    int running;
    int selected;
    const char* after_ok;  // null: no file
};

} // namespace

TEST(LanguagePicker, SelectsTheStoredOrRunningLanguageAndStoresAChange)
{
    // The rows stand for 2052, 4 and 9. The low ten bits of an id give its primary language: 3076
    // is 3 x 1024 + 4, so without a row of its own it selects row 1, and OK stores 4. With no file
    // the running 1033, 1024 + 9, leads to row 2 and 9. In the last case the stored 9 wins over
    // running Chinese, and the surviving line break shows that nothing was written.
    const PickerCase cases[] = {
        {"LANGID=2052", kEnglish, 0, "LANGID=2052"},
        {"LANGID=3076", kEnglish, 1, "LANGID=4"},
        {nullptr, kEnglish, 2, "LANGID=9"},
        {"LANGID=9\r\n", kChinese, 2, "LANGID=9\r\n"},  // the same id: the file is not written
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no file");
        ProgramFolder program(c.running);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the picker is built.
        if (c.stored != nullptr)
            std::ofstream(program.choice_file(), std::ios::binary) << c.stored;
        CDlgSelLang picker(nullptr);
        WhileModal([&](CDialogPopup& popup) {
            auto& dialog = dynamic_cast<CDlgSelLang&>(popup);
            EXPECT_EQ(dialog.GetCombo().GetCount(), 3);
            EXPECT_EQ(dialog.GetCombo().GetCurSel(), c.selected);
            if (c.stored == nullptr || c.running == kChinese)
                program.Photograph(popup.GetSafeHwnd(), 199, "open");
            Press(popup, IDOK);
        });
        EXPECT_EQ(picker.DoModal(), IDOK);
        EXPECT_EQ(ReadFile(program.choice_file()), c.after_ok);
    }
}

TEST(LanguagePicker, TabShowsTheFocusOnEachButton)
{
    for (const int language : {kEnglish, kChinese}) {
        ProgramFolder program(language);
        CDlgSelLang picker(nullptr);
        WhileModal([&](CDialogPopup& popup) {
            int shot = 0;
            const auto stops = uidrive::FocusCueRound(
                6, [&](HWND) { program.Photograph(popup.GetSafeHwnd(), 199, "focus" + std::to_string(++shot)); });
            // The count matters because the loop below would pass on an empty round.
            EXPECT_EQ(stops.size(), 3u);  // OK, Cancel, the close button
            for (const uidrive::FocusStop& stop : stops)
                EXPECT_TRUE(stop.shows_focus) << ::GetDlgCtrlID(stop.control);
            Press(popup, IDCANCEL);
        });
        EXPECT_EQ(picker.DoModal(), IDCANCEL);
    }
}

TEST(LanguagePicker, ALanguageWithoutItsPictureIsNotOffered)
{
    ProgramFolder program(kChinese);
    const std::filesystem::path layout = program.bin() / "RivozorCfg/RivozorCfg.xml";
    std::string text = ReadFile(layout);
    const std::string chinese = "<picture id=\"1007\" pic=\"lang_zh.bmp\"/>";
    const auto at = text.find(chinese);
    // The search needs the element exactly as the layout spells it; a changed spelling stops the
    // test here instead of leaving the picture in.
    ASSERT_NE(at, std::string::npos);
    text.erase(at, chinese.size());
    std::ofstream(layout, std::ios::binary) << text;
    // The framework started before the file was edited, so the layout is loaded again, and before
    // the picker is built.
    ASSERT_TRUE(vudo::get_control_manager().load(layout.wstring()));
    // 3076 is 3 x 1024 + 4 and 2052 is 2 x 1024 + 4: with the row for 4 gone, their shared primary
    // language leads to row 0.
    std::ofstream(program.choice_file(), std::ios::binary) << "LANGID=3076";

    CDlgSelLang picker(nullptr);
    WhileModal([](CDialogPopup& popup) {
        auto& combo = dynamic_cast<CDlgSelLang&>(popup).GetCombo();
        ASSERT_EQ(combo.GetCount(), 2);
        EXPECT_EQ(combo.GetItemData(0), 2052u);
        EXPECT_EQ(combo.GetItemData(1), 9u);
        // Neither 3076 nor its primary language 4 is offered: the first of the same primary.
        EXPECT_EQ(combo.GetCurSel(), 0);
        Press(popup, IDCANCEL);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    // Opening selected 2052 in place of the stored 3076, but a cancel must not write that
    // substitution back.
    EXPECT_EQ(ReadFile(program.choice_file()), "LANGID=3076");
}

TEST(LanguagePicker, NothingSelectedKeepsItOpen)
{
    ProgramFolder program(kEnglish);
    CDlgSelLang picker(nullptr);
    WhileModal([](CDialogPopup& popup) {
        auto& combo = dynamic_cast<CDlgSelLang&>(popup).GetCombo();
        // -1 clears the selection. OK then has no language to store, so the picker stays open and
        // no choice file appears.
        combo.SetCurSel(-1);
        Press(popup, IDOK);
        EXPECT_TRUE(::IsWindow(popup.GetSafeHwnd()));
        Press(popup, CDlgSelLang::kClose);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_FALSE(std::filesystem::exists(program.choice_file()));
}
