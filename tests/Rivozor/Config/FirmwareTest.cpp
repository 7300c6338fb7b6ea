// The firmware image check and the update window against nvrsim over TCP.
#include "CDlgUpdateNVR.h"
#include "FirmwareImage.h"
#include "CNVRCmdIntra.h"
#include "CTsStaticText.h"
#include "ColumnTreeText.h"
#include "LangText.h"
#include "NVRPasswordPrompt.h"
#include "OutsideNames.h"
#include "PageTestTools.h"
#include "SimFirmwareCommands.h"
#include "TempFolder.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"
#include "platform/text/codepage.h"
#include "ui/file_dialogs.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using pagetest::BalloonPointsAt;
using pagetest::Click;
using pagetest::MakeImage;
using pagetest::PageFixture;
using Blocks = std::vector<std::pair<uint32_t, uint16_t>>;

// Copies the bytes one for one, zero bytes included, because the temp folder's write is given a
// string. An image such as MakeImage(100, "V2") has zeros after its version text, so a conversion
// that stopped at the first zero would cut it short.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Calls CheckImage directly on a window object whose dialog is never created, so these cases judge
// the returned flag, the info text and the image the object keeps, without controls or messages.
class ImageCheck : public PageFixture {
protected:
    // Each call overwrites the same file name, so the result depends on the bytes given and on
    // what the window kept from earlier calls.
    bool Check(const std::vector<uint8_t>& bytes, std::wstring& info)
    {
        folder.write("vudo.nvr.image", Text(bytes));
        return window.CheckImage(folder.wide("vudo.nvr.image"), info);
    }

    vudo::test::TempFolder folder;
    CDlgUpdateNVR window{nullptr};
};

TEST_F(ImageCheck, HeaderChecksumAndVersion)
{
    // Takes the image by value, so the caller's copy stays as it was. XOR with a nonzero constant
    // guarantees that the byte really differs, whatever it held before.
    const auto changed = [](std::vector<uint8_t> image, size_t at) {
        image[at] ^= 0x5A;
        return image;
    };
    const std::wstring bad = GetLangText(IDS_UPDATE_IMAGEINFO3);
    // MakeImage puts the magic at 0 to 3, the checksum at 4 to 7 and the version from 12, and
    // takes the checksum from byte 8 to the end. Offsets 8, 12 and 99 therefore break the sum from
    // the data side, 5 from the stored side. "12345678" fills bytes 12 to 19 with no terminating
    // zero, so the reader must stop at eight characters. The valid rows come first, with "abc"
    // last, because the checks after the loop expect that version still to be kept.
    const struct {
        const char* name;
        std::vector<uint8_t> image;
        bool valid;
        std::string version;
    } cases[] = {
        {"header alone", MakeImage(20, "V1.2"), true, "V1.2"},
        {"eight characters", MakeImage(100, "12345678"), true, "12345678"},
        {"three characters", MakeImage(100, "abc"), true, "abc"},
        {"byte 8 changed", changed(MakeImage(100, "abc"), 8), false, ""},
        {"version changed", changed(MakeImage(100, "abc"), 12), false, ""},
        {"body changed", changed(MakeImage(100, "abc"), 99), false, ""},
        {"stored checksum changed", changed(MakeImage(100, "abc"), 5), false, ""},
        {"magic changed", changed(MakeImage(100, "abc"), 0), false, ""},
        {"19 bytes", std::vector<uint8_t>(19, 0x43), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring info;
        ASSERT_EQ(Check(c.image, info), c.valid);
        if (c.valid) {
            EXPECT_EQ(window.ImageVersion(), c.version);
            // The image is kept whole, its 20 header bytes included, since that is what goes to
            // the NVR later.
            EXPECT_EQ(window.Image(), c.image);
            EXPECT_EQ(info, FormatLangText(IDS_UPDATE_IMAGEINFO1, std::wstring(c.version.begin(), c.version.end())));
        } else {
            EXPECT_EQ(info, bad);
        }
    }
    // A refused file leaves the image kept before.
    EXPECT_EQ(window.ImageVersion(), "abc");
    // A file that is absent gets a different text from one with bad contents: IMAGEINFO2 here,
    // IMAGEINFO3 in the loop above. It too leaves the kept version alone.
    std::wstring info;
    EXPECT_FALSE(window.CheckImage(folder.wide("absent.image"), info));
    EXPECT_EQ(info, GetLangText(IDS_UPDATE_IMAGEINFO2));
    EXPECT_EQ(window.ImageVersion(), "abc");
}

// A point of the row's check box in the tree's client area; x is -1 when there is none.
POINT CheckBoxOf(CTreeCtrl& tree, HTREEITEM row)
{
    // Probes point by point from the top left, so the first hit lies on the upper edge of the
    // state icon. The 2 pixels added to each coordinate move the click off that edge. Rows below y
    // 199 or boxes beyond x 79 are not found.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 80; ++x) {
            UINT flags = 0;
            if (tree.HitTest(CPoint(x, y), &flags) == row && (flags & TVHT_ONITEMSTATEICON) != 0)
                return POINT{x + 2, y + 2};
        }
    }
    return POINT{-1, -1};
}

// Drives the whole update through the window's controls: 1108 takes the image from the chosen
// folder and 1429 starts the upload to the ticked NVRs. The usual order is simulator settings,
// OpenWindow, TickAndStart, then either Ended or a wait for a row text. Replies arrive through
// Settle and Drain, while the stall timer moves only with Advance.
class FirmwareUpdate : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The answer is the folder, not a file; the window itself looks in it for vudo.nvr.image.
        // The callback holds this fixture's pointer, so TearDown has to clear it.
        SetFileDialogAnswerer([this](const FileDialogQuestion&) -> std::optional<std::wstring> { return folder.wide(); });
    }
    void TearDown() override
    {
        // The window goes first, while the hub and the callbacks it may use still exist. The two
        // callbacks are then cleared because they refer to this fixture or to a test's locals and
        // would otherwise outlive them.
        CloseWindow();
        SetFileDialogAnswerer({});
        SetNVRPasswordPrompt({});
        PageFixture::TearDown();
    }

    // The window with the image chosen; its creation time is opened.
    CDlgUpdateNVR& OpenWindow(const std::vector<uint8_t>& image)
    {
        // The file must be in place before the click on 1108, which reads it at once. The clock is
        // read before Create so that stall ticks can be counted from opened.
        folder.write("vudo.nvr.image", Text(image));
        opened = clock.Now();
        window = std::make_unique<CDlgUpdateNVR>(nullptr);
        EXPECT_TRUE(window->Create(CDlgUpdateNVR::IDD, nullptr));
        window->ShowWindow(SW_SHOW);
        Click(*window, 1108);
        return *window;
    }
    void CloseWindow()
    {
        // Destroys the window directly, because the buttons 1105 and 1106 refuse while an update
        // runs and some tests end in that state. The validity check covers a window that is
        // already gone, and the object is released after its window.
        if (window && IsValidWindow(window.get()))
            window->DestroyWindow();
        window.reset();
    }
    void TickAndStart()
    {
        // A failed assertion here leaves just this helper, not the test that called it. The box is
        // set by code rather than by a click, which suits the active NVR, already logged in.
        HTREEITEM row = window->RowOf(active);
        ASSERT_NE(row, nullptr);
        window->Tree().GetTreeCtrl().SetCheck(row, TRUE);
        Click(*window, 1429);
    }
    // True as soon as no update is running, whether it succeeded or failed, so callers also check
    // the row's text. It is also true before a start, hence its place after TickAndStart.
    bool Ended() { return Settle([&] { return !window->IsBusy(); }); }
    std::wstring RowText(int column) { return window->Tree().GetItemText(window->RowOf(active), column); }
    // Gives -1 when the window holds no entry for the active NVR, which is how an ended or dropped
    // update looks. The stall test sees 2 while the NVR is writing.
    int EntryState()
    {
        const auto found = window->States().find(active);
        return found == window->States().end() ? -1 : found->second.State;
    }

    vudo::test::TempFolder folder;
    std::unique_ptr<CDlgUpdateNVR> window;
    uint64_t opened = 0;
};

TEST_F(FirmwareUpdate, WithoutAValidImageNothingCanStart)
{
    // Nine bytes, less than the 20 of a header, so the image is refused. The four controls must be
    // off both before any choice and after this refused one.
    folder.write("vudo.nvr.image", "too short");
    window = std::make_unique<CDlgUpdateNVR>(nullptr);
    ASSERT_TRUE(window->Create(CDlgUpdateNVR::IDD, nullptr));
    for (const int id : {1436, 1432, 1434, 1429})
        EXPECT_FALSE(window->GetDlgItem(id)->IsWindowEnabled()) << id;
    Click(*window, 1108);
    for (const int id : {1436, 1432, 1434, 1429})
        EXPECT_FALSE(window->GetDlgItem(id)->IsWindowEnabled()) << id;
    // The same path now holds a valid image. Choosing the folder again must read the file anew,
    // not rely on the earlier refusal.
    folder.write("vudo.nvr.image", Text(MakeImage(100, "V2")));
    Click(*window, 1108);
    for (const int id : {1436, 1432, 1434, 1429})
        EXPECT_TRUE(window->GetDlgItem(id)->IsWindowEnabled()) << id;
}

// A folder's name is outside text: the read-only field of the folder chosen draws it by the rule
// for outside names, names that would pass for others apart.
TEST_F(FirmwareUpdate, TheChosenFolderIsDrawnByTheRule)
{
    window = std::make_unique<CDlgUpdateNVR>(nullptr);
    ASSERT_TRUE(window->Create(CDlgUpdateNVR::IDD, nullptr));
    window->ShowWindow(SW_SHOW);
    const HWND browse = window->GetDlgItem(1108)->GetSafeHwnd();
    for (const pagetest::OutsideName& row : pagetest::kOutsideNames) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(std::filesystem::create_directory(folder.path(row.name)));
        // The name is UTF-8 on disk and wide in the dialog's answer, so it is decoded here. The
        // answerer refers to this local, so the click that uses it must come within the same pass
        // of the loop.
        const std::wstring chosen = folder.wide() + L"/" + platform::DecodeCodePage(CP_UTF8, row.name);
        SetFileDialogAnswerer([&](const FileDialogQuestion&) -> std::optional<std::wstring> { return chosen; });
        ASSERT_EQ(uidrive::Click(browse), browse);
        // The parent path is expected unchanged; only the last part, the outside name, may be
        // drawn differently.
        EXPECT_EQ(window->GetDlgItem(1431)->GetWindowText(), folder.wide() + L"/" + row.drawn);
    }
}

// The NVR list's rows and headers draw in the window's face and size, as its labels do, not in
// the system's smaller sans-serif face; in both languages.
TEST_F(FirmwareUpdate, TheNvrListDrawsInTheWindowsFace)
{
    // GetObjectW returns the number of bytes it stored, so comparing that with the structure's
    // size catches a null or foreign handle before the fields are compared.
    const auto description = [](HFONT font) {
        LOGFONTW made{};
        EXPECT_EQ(GetObjectW(font, sizeof made, &made), static_cast<int>(sizeof made));
        return made;
    };
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        window = std::make_unique<CDlgUpdateNVR>(nullptr);
        ASSERT_TRUE(window->Create(CDlgUpdateNVR::IDD, nullptr));
        const LOGFONTW label = description(window->GetDlgItem(1430)->GetFont());
        // The tree and its header are separate controls, each with a font of its own, so setting
        // one does not cover the other.
        for (HFONT font : {window->Tree().GetTreeCtrl().GetFont(), window->Tree().GetHeaderCtrl().GetFont()}) {
            const LOGFONTW drawn = description(font);
            EXPECT_STREQ(drawn.lfFaceName, label.lfFaceName);
            EXPECT_EQ(drawn.lfHeight, label.lfHeight);
        }
        CloseWindow();
    }
}

// The NVR list holds its text in both languages: its header's centred on the header, a row's off
// the separator below it.
TEST_F(FirmwareUpdate, TheNvrListHoldsItsTextInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        UseLanguage(language);
        OpenWindow(MakeImage(100, "V2"));
        // Lets the messages queued by opening and choosing run, so that the list is measured in
        // its settled layout.
        Drain();
        pagetest::ExpectColumnTreeHoldsItsText(window->Tree());
        CloseWindow();
    }
}

TEST_F(FirmwareUpdate, AFolderOrANamedPipeInPlaceOfTheImageCannotBeOpened)
{
    window = std::make_unique<CDlgUpdateNVR>(nullptr);
    ASSERT_TRUE(window->Create(CDlgUpdateNVR::IDD, nullptr));
    window->ShowWindow(SW_SHOW);
    const auto* info = dynamic_cast<CTsStaticText*>(window->GetDlgItem(1435));
    ASSERT_NE(info, nullptr);
    const std::filesystem::path image = folder.path("vudo.nvr.image");
    // Opening a named pipe for reading normally blocks until a writer appears, and none does here.
    // The window must refuse the pipe without waiting on it, or this case would hang.
    const struct {
        const char* name;
        std::function<void()> place;
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(image); }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(image.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid image first, so that the refusal shows in the controls it disables.
        std::filesystem::remove_all(image);
        folder.write("vudo.nvr.image", Text(MakeImage(100, "V2")));
        Click(*window, 1108);
        ASSERT_TRUE(window->GetDlgItem(1429)->IsWindowEnabled());
        // The valid file has to go first: neither create_directory nor mkfifo can put its own kind
        // of entry over an existing file.
        std::filesystem::remove_all(image);
        c.place();
        Click(*window, 1108);
        // The text is the one for an absent file, not the one for bad contents. Unlike the bare
        // CheckImage call, the window also turns its controls off here, even though a valid image
        // was chosen just before.
        EXPECT_EQ(info->GetText(), GetLangText(IDS_UPDATE_IMAGEINFO2));
        for (const int id : {1436, 1432, 1434, 1429})
            EXPECT_FALSE(window->GetDlgItem(id)->IsWindowEnabled()) << id;
    }
}

TEST_F(FirmwareUpdate, OneNvrInBlocksThenWritten)
{
    // 1000 bytes in blocks of 256 make three full blocks, 768 bytes, and a last one of 232. The
    // last block carries its real length and is not padded, so the written image equals the file
    // byte for byte.
    state.settings.firmware.blockSize = 256;
    const std::vector<uint8_t> image = MakeImage(1000, "V9.1");
    OpenWindow(image);
    EXPECT_EQ(RowText(1), L"DC123456");
    TickAndStart();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(state.settings.firmware.blocks, (Blocks{{0, 256}, {1, 256}, {2, 256}, {3, 232}}));
    EXPECT_EQ(state.settings.firmware.written, image);
    EXPECT_EQ(RowText(2), GetLangText(IDS_UPDATE_UPDATEFINISH));
    for (const int id : {1429, 1108, 1432, 1434})
        EXPECT_TRUE(window->GetDlgItem(id)->IsWindowEnabled()) << id;
}

TEST_F(FirmwareUpdate, TheNvrAsksForBlocksAgain)
{
    state.settings.firmware.blockSize = 256;
    // Once block 3 has arrived the NVR goes back to block 2, and the upload follows the index
    // asked for instead of its own count. 1488 bytes are sent for an image of 1000, yet what is
    // written must still be the image once over.
    state.settings.firmware.resendAtBlock = 3;
    const std::vector<uint8_t> image = MakeImage(1000, "V9.1");
    OpenWindow(image);
    TickAndStart();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(state.settings.firmware.blocks,
              (Blocks{{0, 256}, {1, 256}, {2, 256}, {3, 232}, {2, 256}, {3, 232}}));
    EXPECT_EQ(state.settings.firmware.written, image);
    EXPECT_EQ(RowText(2), GetLangText(IDS_UPDATE_UPDATEFINISH));
}

// Two of four blocks taken, then the NVR is silent: the row shows half sent.
TEST_F(FirmwareUpdate, TheRowShowsTheShareOfBlocksTaken)
{
    state.settings.firmware.blockSize = 256;
    // Blocks 0 and 1 are answered and the rest is not: 2 of 4 gives 50 percent. The update never
    // ends here, so the test waits for the text, not for Ended.
    state.settings.firmware.silentAfterBlock = 1;
    OpenWindow(MakeImage(1000, "V9.1"));
    TickAndStart();
    EXPECT_TRUE(Settle([&] { return RowText(2) == FormatLangNum(IDS_UPDATE_UPLOADPROGS, 50); })) << RowText(2);
}

TEST_F(FirmwareUpdate, HeldProgressKeepsTheEntryUntilSixtySecondsWithoutAStep)
{
    // The last step lies 60000 ms back at a tick: kept; 60001 ms: ended at that tick.
    for (const uint64_t stepAt : {40000u, 39999u}) {
        SCOPED_TRACE(stepAt);
        // The simulator stops at 10 percent written and reports nothing more by itself, so the
        // next step comes exactly when the test pushes it.
        state.settings.firmware.holdProgress = true;
        OpenWindow(MakeImage(3000, "V9.1"));
        TickAndStart();
        ASSERT_TRUE(Settle([&] { return RowText(2) == FormatLangNum(IDS_UPDATE_WRITEPROGS, 10); }));
        // Sending and settling must not have moved the clock; otherwise the milliseconds counted
        // below would not start at the window's opening.
        ASSERT_EQ(clock.Now(), opened);
        Advance(stepAt);
        server->Push(nvrsim::SimWriteProgress(40));
        // Delivers the pushed step while the clock still stands at stepAt, which is the time the
        // entry takes as its last sign of life.
        Drain();
        EXPECT_EQ(RowText(2), FormatLangNum(IDS_UPDATE_WRITEPROGS, 40));
        // Past 60 s since the write began, the entry lives on the step it reported.
        Advance(100000 - 1 - stepAt);
        // The clock is at 99999 ms, one short of a tick, so neither case can have ended yet.
        EXPECT_EQ(EntryState(), 2);
        Advance(1);  // the tick at 100 s after opening
        // At 100000 ms the step at 40000 is exactly 60000 old, which is still within the limit, so
        // the entry lasts until the next tick. The step at 39999 is 60001 old and its entry is
        // gone already.
        if (stepAt == 40000) {
            EXPECT_EQ(EntryState(), 2);
            Advance(CDlgUpdateNVR::kStallPeriodMs);
        }
        EXPECT_EQ(EntryState(), -1);
        EXPECT_EQ(RowText(2), GetLangText(IDS_UPDATE_EXCEPT));
        EXPECT_FALSE(window->IsBusy());
        CloseWindow();
    }
}

TEST_F(FirmwareUpdate, RepliesTheUploadCannotFollowEndTheEntry)
{
    // 65536 is one more than a 16-bit block length can hold, and 0 would never get through the
    // image. In the third case one good block goes out before the NVR asks for an index beyond the
    // end, hence the count of 1.
    const struct {
        const char* name;
        uint32_t blockSize;
        bool indexPastEnd;
        size_t blocksSent;
    } cases[] = {
        {"block size 0", 0, false, 0},
        {"block size 65536", 65536, false, 0},
        {"a block past the image", 256, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.settings.firmware.blockSize = c.blockSize;
        state.settings.firmware.indexPastEnd = c.indexPastEnd;
        OpenWindow(MakeImage(1000, "V9.1"));
        TickAndStart();
        // Settling does not move the clock, so the entry ends because of the bad reply and not
        // through the stall limit.
        ASSERT_TRUE(Ended());
        EXPECT_EQ(RowText(2), GetLangText(IDS_UPDATE_EXCEPT));
        EXPECT_EQ(state.settings.firmware.blocks.size(), c.blocksSent);
        // None of these uploads may reach the writing stage, not even with the one block that was
        // taken.
        EXPECT_TRUE(state.settings.firmware.written.empty());
        CloseWindow();
    }
}

TEST_F(FirmwareUpdate, ASilentNvrEndsAfterAMinuteAndTheWindowCannotCloseMeanwhile)
{
    state.settings.firmware.blockSize = 256;
    state.settings.firmware.silentAfterBlock = 1;
    OpenWindow(MakeImage(1000, "V9.1"));
    TickAndStart();
    // The simulator records block 2 as well but does not answer it, so three recorded blocks mark
    // the point where the silence begins.
    ASSERT_TRUE(Settle([&] { return state.settings.firmware.blocks.size() == 3; }));
    EXPECT_TRUE(window->IsBusy());
    // Both ways of closing are refused while busy, and the balloon must point at the very button
    // clicked.
    for (const int id : {1105, 1106}) {
        Click(*window, id);
        EXPECT_TRUE(IsValidWindow(window.get()));
        ASSERT_FALSE(balloons.shown.empty());
        EXPECT_EQ(balloons.Last(), GetLangText(IDS_UPDATE_WAITING));
        EXPECT_TRUE(BalloonPointsAt(balloons.shown.back(), *window, id));
    }
    // Ticks come once per period, so the limit plus one period is sure to contain a tick at which
    // the limit has passed.
    Advance(CDlgUpdateNVR::kStallLimitMs + CDlgUpdateNVR::kStallPeriodMs);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(RowText(2), GetLangText(IDS_UPDATE_EXCEPT));
}

TEST_F(FirmwareUpdate, AnUpdatedNvrLoggingInAgainShowsTheImageVersion)
{
    OpenWindow(MakeImage(5000, "V10.0"));
    TickAndStart();
    ASSERT_TRUE(Ended());
    ASSERT_EQ(RowText(2), GetLangText(IDS_UPDATE_UPDATEFINISH));
    // Stands for the NVR coming back after its update. The row then changes from finished to
    // logged in again and takes the version from the image that was sent.
    ASSERT_TRUE(active->Login(state.adminPassword));
    ASSERT_TRUE(Settle([&] { return RowText(2) == GetLangText(IDS_NVR_RELOGIN); }));
    EXPECT_EQ(RowText(1), L"V10.0");
}

TEST_F(FirmwareUpdate, TickingAnNvrNotLoggedInAsksItsPassword)
{
    // A second NVR, listed but not logged in.
    nvrsim::SimNvrState otherState = nvrsim::SimNvrState::Sample();
    nvrsim::SimNvr other{otherState};
    // The sample state gives both simulated NVRs the same identity, so the second needs a device
    // id of its own to be listed beside the first.
    other.deviceId = nvr.deviceId + 1;
    nvrsim::SimNvrServer otherServer{other};
    // Port 0 lets the system pick a free TCP port; UDP must then get the same number, because the
    // NVR is added with a single port.
    const uint16_t otherPort = otherServer.StartTcp(0);
    ASSERT_EQ(otherServer.StartUdp(otherPort), otherPort);
    CNVRCmdIntra* locked = AddWithoutLogIn(address, otherPort);
    ASSERT_NE(locked, nullptr);
    ASSERT_FALSE(locked->IsLoggedIn());

    std::vector<CNVRCmdIntra*> asked;
    // Refuses every request and records who was asked, so the vector's length counts the
    // questions. Returning false means the NVR is still not logged in.
    SetNVRPasswordPrompt([&](CNVRCmdIntra* intra, bool fetchDeviceCode) {
        asked.push_back(intra);
        EXPECT_TRUE(fetchDeviceCode);
        return false;
    });
    OpenWindow(MakeImage(1000, "V9.1"));
    CTreeCtrl& tree = window->Tree().GetTreeCtrl();
    // A click on the row's check box, as the pointer gives it: refused, the box stays empty.
    const POINT box = CheckBoxOf(tree, window->RowOf(locked));
    // CheckBoxOf gives -1 when the row shows no box; clicking there would prove nothing.
    ASSERT_GE(box.x, 0);
    uidrive::Click(tree.GetSafeHwnd(), box);
    EXPECT_EQ(asked, std::vector<CNVRCmdIntra*>{locked});
    EXPECT_FALSE(tree.GetCheck(window->RowOf(locked)));
    // Space on the row, as the keyboard ticks it: the same question, the same refusal.
    uidrive::Click(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, window->RowOf(locked)));
    // Space acts on the selected row, so the click on the row's text must have selected it first.
    ASSERT_EQ(tree.GetSelectedItem(), window->RowOf(locked));
    uidrive::PressKey(uidrive::Key::space);
    EXPECT_EQ(asked, (std::vector<CNVRCmdIntra*>{locked, locked}));
    EXPECT_FALSE(tree.GetCheck(window->RowOf(locked)));
    // A logged-in NVR's box ticks without a question.
    uidrive::Click(tree.GetSafeHwnd(), CheckBoxOf(tree, window->RowOf(active)));
    EXPECT_TRUE(tree.GetCheck(window->RowOf(active)));
    // 1432 ticks the whole list: the locked NVR is asked about a third time and stays empty, while
    // the active one keeps its tick.
    Click(*window, 1432);
    EXPECT_EQ(asked, (std::vector<CNVRCmdIntra*>{locked, locked, locked}));
    EXPECT_FALSE(tree.GetCheck(window->RowOf(locked)));
    EXPECT_TRUE(tree.GetCheck(window->RowOf(active)));
    // The operator types the right password this time.
    SetNVRPasswordPrompt([&](CNVRCmdIntra* intra, bool) {
        asked.push_back(intra);
        // Login only starts the exchange, so the callback waits for the logged-in state before it
        // returns true and the box may be ticked.
        return intra->Login(otherState.adminPassword) && Settle([&] { return intra->IsLoggedIn(); });
    });
    Click(*window, 1432);
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_TRUE(tree.GetCheck(window->RowOf(locked)));
    // The second server, its state and the vector are locals that die before TearDown runs, so the
    // window and the hub that use them are stopped here.
    CloseWindow();
    hub.Stop();
}

TEST_F(FirmwareUpdate, AnNvrLeavingTheListTakesItsRowAndItsUpdate)
{
    state.settings.firmware.blockSize = 256;
    state.settings.firmware.silentAfterBlock = 0;
    OpenWindow(MakeImage(1000, "V9.1"));
    TickAndStart();
    // Block 0 is answered and block 1 is recorded without an answer, so the update is surely in
    // the middle when the NVR is removed.
    ASSERT_TRUE(Settle([&] { return state.settings.firmware.blocks.size() == 2; }));
    ASSERT_TRUE(window->IsBusy());
    // Kept apart from the fixture's own pointer, and used after the removal merely as a key for
    // the lookup.
    CNVRCmdIntra* leaving = active;
    hub.OnRemove(leaving);
    EXPECT_EQ(window->RowOf(leaving), nullptr);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(window->States().empty());
    // Runs the stall ticks past the limit with no entry left, to show that the timer does not trip
    // over the NVR that went away.
    Advance(CDlgUpdateNVR::kStallLimitMs + CDlgUpdateNVR::kStallPeriodMs);
    EXPECT_TRUE(IsValidWindow(window.get()));
}

TEST_F(FirmwareUpdate, PhotographsMidUpdate)
{
    // Holds the row at 10 percent, so the photograph in each language shows the same moment of the
    // update.
    state.settings.firmware.holdProgress = true;
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        CDlgUpdateNVR& shown = OpenWindow(MakeImage(3000, "V9.1"));
        TickAndStart();
        ASSERT_TRUE(Settle([&] { return RowText(2) == FormatLangNum(IDS_UPDATE_WRITEPROGS, 10); }));
        Shoot(shown, CDlgUpdateNVR::IDD, "updating");
        CloseWindow();
    }
}

}  // namespace
