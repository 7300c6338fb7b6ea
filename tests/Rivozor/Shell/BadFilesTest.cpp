// The files the program reads, each spoiled in the ways a disk, an editor or a careless copy
// spoils them, fed to the real loaders: no load may hang or crash, and each file the program
// cannot use as it is written is told exactly once, naming it. A file with a line far longer
// than any the program ships is read once, in one pass, holding less than twice its size.
#include "CDServer.h"
#include "CDlgMessageBox.h"
#include "CDlgSelLang.h"
#include "CDlgStartup.h"
#include "platform/net/LocalAddresses.h"
#include "ClickTable.h"
#include "DroppedList.h"
#include "LangChoice.h"
#include "CTimeZoneCtrl.h"
#include "CTsButtonST.h"
#include "CRivozorMan.h"
#include "WindowShot.h"
#include "FileProblemBox.h"
#include "LangText.h"
#include "LangIdFile.h"
#include "ProcessSetup.h"
#include "ReadCosts.h"
#include "ShellFixture.h"
#include "SmallDisk.h"
#include "framework_startup.h"
#include "NVRPasswordCipher.h"
#include "TempFolder.h"
#include "Unreadable.h"
#include "c_locale.h"
#include "VideoParamTables.h"
#include "XmlFile.h"
#include "control_manager.h"
#include "file_rights.h"
#include "control_resource.h"
#include "language_manager.h"
#include "picture_manager.h"

#include "TLib/RivozorSettings.h"
#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/text/codepage.h"
#include "platform/windows/event_loop.h"
#include "textkeys/LangKeyTable.h"
#include "textkeys/LangKeys.h"
#include "traffic_wait.h"
#include "UserInput.h"
#include "FontDefinitions.h"
#include "SkinFont.h"
#include "gdi/dc.h"
#include "gdi/text.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using vudo::test::TempFolder;
using namespace std::chrono_literals;

// A load that has not ended by then hangs: the test says so and ends the process, since a
// thread stuck in a loop or in open() cannot be stopped.
constexpr auto kLoadLimit = 10s;

void RunBounded(const std::string& what, const std::function<void()>& load)
{
    std::packaged_task<void()> task(load);
    std::future<void> done = task.get_future();
    std::thread(std::move(task)).detach();
    if (done.wait_for(kLoadLimit) == std::future_status::timeout) {
        ADD_FAILURE() << what << ": still loading after " << kLoadLimit.count() << " s";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    done.get();
}

// What goes where the file should be.
enum class Shape { Bytes, Folder, Pipe, Unreadable };

struct BadFile {
    const char* kind;
    const char* name;  // the spoiling
    Shape shape;
    std::string bytes;
    bool told;  // one message expected (else none)
    std::string says = {};  // what that message must say besides the file's name
    bool measured = false;  // read once through the line reader, holding less than twice its size
    std::string never = {};  // what that message must not say
};

// Standard error, as a user reads it: one line for each file told, and one more for each reason
// found later, saying that it joins its file's message; no line longer than a terminal scrolls
// through at a glance.
void ExpectOneLineAFile(const std::string& printed, size_t files)
{
    std::istringstream in(printed);
    size_t told = 0;
    for (std::string line; std::getline(in, line);) {
        EXPECT_FALSE(line.starts_with(" ")) << "a message goes on past its line: " << line.substr(0, 200);
        EXPECT_LE(line.size(), 1000u) << line.substr(0, 200);
        if (line.starts_with("rivozor: cannot use ") && !line.ends_with("(joins the message above)"))
            ++told;
    }
    EXPECT_EQ(told, files) << printed.substr(0, 2000);
}

// Longer than any line the program ships by far, cheap enough for the sanitizers.
constexpr size_t kLongLine = 2u << 20;

std::string Utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// A camera serial number of format 2 whose series field holds 10 under the shift 0.
const std::string kSeries10 = "000KAN" + std::string(14, '0');

// A 16 x 16 BMP of 24-bit pixels cut after half its rows.
std::string HalfABitmap()
{
    const auto little = [](std::string& to, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string bmp = "BM";
    little(bmp, 54 + 16 * 48, 4);
    little(bmp, 0, 4);
    little(bmp, 54, 4);
    for (const uint32_t field : {40u, 16u, 16u})
        little(bmp, field, 4);
    little(bmp, 1, 2);
    little(bmp, 24, 2);
    for (int i = 0; i < 6; ++i)
        little(bmp, 0, 4);
    bmp += std::string(8 * 48, '\x7F');
    return bmp;
}

// A 64 x 64 JPEG of a pattern cut after half its bytes: no end marker.
std::string HalfAJpeg()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.left(bytes.size() / 2).toStdString();
}

const std::string kBinary("\x00\x9F\xFF\x13\x80\xC3\x28\x00\xFE\x01\x7F\x9C", 12);

// Lines of garbage names with long garbage values, as a binary file cut into lines gives.
std::string BinarySettings(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += kBinary + std::to_string(i) + "=" + std::string(300, '\x9F') + "\n";
    return text;
}

class BadFiles : public testing::Test {
protected:
    void SetUp() override { platform::ForgetFileProblems(); }
    void TearDown() override
    {
        SetRivozorSettingsFile("");
        platform::ForgetFileProblems();
    }

    // A sound file at that name, in place of whatever is there (a pipe would take no bytes).
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::remove_all(program.path(name));
        std::filesystem::create_directories(program.path(name).parent_path());
        program.write(name, bytes);
    }

    // Puts the spoiled file at that name inside the program folder.
    void Place(const std::string& name, const BadFile& file) const
    {
        const std::filesystem::path path = program.path(name);
        std::filesystem::create_directories(path.parent_path());
        switch (file.shape) {
        case Shape::Bytes: Write(name, file.bytes); break;
        case Shape::Folder: std::filesystem::create_directory(path); break;
        case Shape::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Shape::Unreadable:
            Write(name, file.bytes);
            std::filesystem::permissions(path, std::filesystem::perms::none);
            break;
        }
    }

    void ExpectTold(const BadFile& file, const std::string& name) const
    {
        if (file.measured) {
            const uint64_t size = std::filesystem::file_size(program.path(name));
            const platform::TextReadCost cost = costs.Only(program.path(name).string());
            EXPECT_EQ(cost.bytes_read, size);
            // Each character looked at once in search of its line's end: time linear in the size.
            EXPECT_EQ(cost.chars_scanned, cost.chars_decoded);
            EXPECT_LT(cost.largest_held, 2 * size);
        }
        const std::vector<platform::FileProblem> told = platform::ReportedFileProblems();
        const std::string label = std::string(file.kind) + ", " + file.name;
        if (!file.told) {
            EXPECT_TRUE(told.empty()) << label << ": " << (told.empty() ? "" : told.front().what);
            return;
        }
        ASSERT_EQ(told.size(), 1u) << label << ": " << (told.empty() ? "" : told.back().what);
        EXPECT_NE(told.front().path.find(name), std::string::npos) << label << ": " << told.front().path;
        // The path as a user would type it, without steps back and forth through folders.
        EXPECT_EQ(std::filesystem::path(told.front().path).lexically_normal().string(), told.front().path) << label;
        EXPECT_FALSE(told.front().what.empty()) << label;
        EXPECT_NE(told.front().what.find(file.says), std::string::npos) << label << ": " << told.front().what;
        if (!file.never.empty()) {
            EXPECT_EQ(told.front().what.find(file.never), std::string::npos) << label << ": " << told.front().what;
        }
    }

    void Check(const std::vector<BadFile>& files, const std::string& name, const std::function<void()>& load)
    {
        for (const BadFile& file : files) {
            SCOPED_TRACE(std::string(file.kind) + ", " + file.name);
            std::filesystem::remove_all(program.path(name));
            Place(name, file);
            platform::ForgetFileProblems();
            costs.Forget();
            testing::internal::CaptureStderr();
            RunBounded(std::string(file.kind) + ", " + file.name, [&] {
                if (file.shape == Shape::Unreadable)
                    shelltest::ReadAsAnyUser();
                load();
            });
            ExpectOneLineAFile(testing::internal::GetCapturedStderr(), file.told ? 1 : 0);
            ExpectTold(file, name);
        }
    }

    TempFolder program;
    mutable shelltest::ReadCosts costs;
};

TEST_F(BadFiles, Settings)
{
    const std::vector<BadFile> files{
        {"settings", "empty", Shape::Bytes, "", false},
        {"settings", "binary", Shape::Bytes, kBinary, true, "line 1: not UTF-8 text"},
        {"settings", "huge shift", Shape::Bytes, "SerialSeriesShift=2147483647\n", true},
        {"settings", "negative shift", Shape::Bytes, "SerialSeriesShift=-2147483648\n", true},
        {"settings", "shift out of int", Shape::Bytes, "SerialSeriesShift=99999999999999999999\n", true},
        {"settings", "short key", Shape::Bytes, "NVRPasswordKey=abc\n", true},
        {"settings", "cut UTF-8 key", Shape::Bytes, "NVRPasswordKey=k7m2trz\xE6\x97", true},
        {"settings", "a folder", Shape::Folder, "", true},
        {"settings", "a named pipe", Shape::Pipe, "", true},
        {"settings", "a long time server", Shape::Bytes,
         "NTPServer1=" + std::string(kLongLine, 'x') + "\nNVRPasswordKey=k7m2trzd\n", true, "line 1: NTPServer1", true},
        {"settings", "a long key", Shape::Bytes, "NVRPasswordKey=" + std::string(kLongLine, 'k') + "\n", true,
         "line 1: NVRPasswordKey", true},
        {"settings", "unreadable", Shape::Unreadable, "NVRPasswordKey=k7m2trzd\n", true, "Permission denied"},
        {"settings", "a long line without =", Shape::Bytes, std::string(kLongLine, 'x') + "\nNVRPasswordKey=k7m2trzd\n",
         true, "line 1: not a setting", true},
        {"settings", "45 lines of binary names", Shape::Bytes, BinarySettings(45), true,
         "line 1: not UTF-8 text\nand 44 more faulty lines"},
        {"settings", "a long line, then a short key", Shape::Bytes,
         "NTPServer1=" + std::string(kLongLine, 'x') + "\nNVRPasswordKey=abc\n", true,
         "line 1: NTPServer1= holds more than 259 characters\nline 2: NVRPasswordKey= holds 3 characters", true},
    };
    // A file of its own for each case: the shift is read once for each settings file.
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name = "Rivozor-" + std::to_string(i) + ".ini";
        Check({files[i]}, name, [&] {
            SetRivozorSettingsFile(program.path(name).string());
            // A series digit under whatever shift was read: a digit, never an overflow.
            const int series = GetCameraSeries(kSeries10);
            EXPECT_GE(series, 0);
            EXPECT_LT(series, 36);
            CheckNVRPasswordKey();
            // What the time page asks, and the key again for each password it enciphers.
            for (int server = 1; server <= 8; ++server)
                ReadRivozorSetting("NTPServer" + std::to_string(server), "");
            for (int password = 0; password < 3; ++password)
                EncryptNVRPassword("admin");
        });
    }
}

TEST_F(BadFiles, LanguageListAndLanguageFiles)
{
    const std::string list = "<lan>\n<language id=\"1033\" name=\"English.txt\"/>\n</lan>\n";
    const std::vector<BadFile> lists{
        {"language list", "empty", Shape::Bytes, "", true},
        {"language list", "binary", Shape::Bytes, kBinary, true},
        {"language list", "truncated", Shape::Bytes, list.substr(0, 30), true},
        {"language list", "cut UTF-8", Shape::Bytes, "<lan>\n<language id=\"1033\" name=\"\xE8\xAF", true},
        {"language list", "huge id", Shape::Bytes, "<lan><language id=\"99999999999999\" name=\"English.txt\"/></lan>",
         false},
        {"language list", "a folder", Shape::Folder, "", true},
        {"language list", "a named pipe", Shape::Pipe, "", true},
        {"language list", "cut in its opening comment", Shape::Bytes, "<!-- The languages of the progr", true},
    };
    Write("Lang/English.txt", "IDS_OK==OK\n");
    const auto load = [&] {
        vudo::language_manager& languages = vudo::get_language_manager();
        languages.set_folder(program.wide("Lang"), L"Language.xml");
        languages.set_fallback_language(1033);
        languages.set_language(1033);
        languages.set_folder(L"", L"");
    };
    Check(lists, "Lang/Language.xml", load);

    Write("Lang/Language.xml", list);
    const std::vector<BadFile> texts{
        {"language file", "empty", Shape::Bytes, "", true},
        {"language file", "binary", Shape::Bytes, kBinary, true},
        {"language file", "truncated", Shape::Bytes, "IDS_O", true},
        {"language file", "cut UTF-8", Shape::Bytes, "IDS_OK==\xE7\xA1\xAE\nIDS_CANCEL==\xE5\x8F", true},
        {"language file", "UTF-16 cut", Shape::Bytes, Utf16(u"IDS_OK==OK\n").substr(0, 9), true},
        {"language file", "a folder", Shape::Folder, "", true},
        {"language file", "a named pipe", Shape::Pipe, "", true},
        {"language file", "unreadable", Shape::Unreadable, "IDS_OK==OK\n", true, "Permission denied"},
        {"language file", "a UTF-16 lone surrogate", Shape::Bytes, Utf16(u"IDS_OK==OK\nIDS_NO==\xD800\n"), true,
         "line 2: not UTF-16 text"},
    };
    Check(texts, "Lang/English.txt", load);

    // Read once, as the fallback language alone, for its cost.
    const std::vector<BadFile> long_texts{
        {"language file", "a long line", Shape::Bytes, "IDS_OK==" + std::string(kLongLine, 'x') + "\n", true,
         "line 1: longer than 4095 characters", true},
    };
    Check(long_texts, "Lang/English.txt", [&] {
        vudo::language_manager& languages = vudo::get_language_manager();
        languages.set_folder(program.wide("Lang"), L"Language.xml");
        languages.set_fallback_language(1033);
        EXPECT_EQ(languages.get_text(L"IDS_OK").size(), 4095u - 8);
        languages.set_folder(L"", L"");
    });
}

TEST_F(BadFiles, AnUnreadableLanguageFileLeavesTheEnglishFileInForce)
{
    Write("Lang/Language.xml", "<lan><language id=\"1033\" name=\"English.txt\"/>"
                                       "<language id=\"2052\" name=\"Chinese.txt\"/></lan>");
    Write("Lang/English.txt", "IDS_OK==OK\n");
    for (const Shape shape : {Shape::Bytes, Shape::Folder, Shape::Pipe}) {
        std::filesystem::remove_all(program.path("Lang/Chinese.txt"));
        Place("Lang/Chinese.txt", {"language file", "Chinese", shape, kBinary, true});
        platform::ForgetFileProblems();
        vudo::language_manager& languages = vudo::get_language_manager();
        RunBounded("Chinese file", [&] {
            languages.set_folder(program.wide("Lang"), L"Language.xml");
            languages.set_fallback_language(1033);
            languages.set_language(2052);
        });
        EXPECT_EQ(languages.get_text(L"IDS_OK"), L"OK");
        EXPECT_EQ(platform::ReportedFileProblems().size(), 1u);
        languages.set_folder(L"", L"");
    }
}

// A language list that cannot be used, beside a good English.txt: the English texts are read
// from that file, so that the program and the box telling the list are in words, not blank; the
// list's message says where the texts came from.
class EnglishBesideAnUnusableList : public BadFiles {
protected:
    void SetUp() override
    {
        BadFiles::SetUp();
        shelltest::App().SetCommandLine(L"-l2052");
        ProcessInit();
    }
    void TearDown() override
    {
        ProcessFini();
        ForgetFileProblemFolders();
        shelltest::App().SetCommandLine(L"");
        BadFiles::TearDown();
    }

    // Loads the languages of the scratch program folder, then answers the box that tells the
    // list as its user does: reads it and its OK button, photographs it, presses OK. The box
    // says what the row says the list's message says; only, the list is the one file told.
    void LoadAndAnswer(const BadFile& row, const std::string& list, const std::string& shot = "language-list-unusable",
                       bool only = true)
    {
        platform::ForgetFileProblems();
        ForgetFileProblemFolders();
        vudo::started_languages loaded;
        // As at the program's start: nothing of an earlier load is left.
        vudo::get_language_manager().set_folder(L"", L"");
        RunBounded(row.name, [&] {
            if (row.shape == Shape::Unreadable)
                shelltest::ReadAsAnyUser();
            loaded = vudo::start_languages(program.wide("bin"), 2052, 1033);
        });
        EXPECT_EQ(loaded.fallback, 1033);
        EXPECT_EQ(GetLangText(IDS_OK), L"OK");
        EXPECT_EQ(GetLangText(IDS_CANCEL), L"Cancel");
        if (only)
            ExpectTold(row, list);
        bool answered = false;
        platform::PostToUiThread([&] {
            answered = true;
            const size_t open = CDialogPopup::GetModalCount();
            auto* box = open > 0 ? dynamic_cast<CDlgMessageBox*>(CDialogPopup::GetModalAt(open - 1)) : nullptr;
            if (box == nullptr) {
                ADD_FAILURE() << "no box tells the list";
                return;
            }
            EXPECT_NE(box->GetMessageText().find(platform::DecodeCodePage(CP_UTF8, row.says)), std::wstring::npos)
                << platform::EncodeCodePage(CP_UTF8, box->GetMessageText());
            auto* ok = dynamic_cast<CTsButtonST*>(box->GetDlgItem(IDOK));
            EXPECT_TRUE(ok != nullptr && ok->GetText() == L"OK");
            if (!photographed_) {
                EXPECT_TRUE(
                    uidrive::SavePng(box->GetSafeHwnd(), std::string(RIVOZOR_SHOT_DIR) + "/167-" + shot + "-en.png"));
            }
            photographed_ = true;
            uidrive::Click(::GetDlgItem(box->GetSafeHwnd(), IDOK));
        });
        EXPECT_TRUE(uidrive::WaitUntil([&] { return answered && CDialogPopup::GetModalCount() == 0; }, shelltest::kWait));
    }

    bool photographed_ = false;
};

TEST_F(EnglishBesideAnUnusableList, ReadsTheEnglishTextsAndSaysSo)
{
    std::u16string every = u"IDS_OK==OK\r\nIDS_CANCEL==Cancel\r\n";
    for (const std::wstring& key : textkeys::AllLangKeys())
        every += std::u16string(key.begin(), key.end()) + u"==text\r\n";
    std::filesystem::create_directories(program.path("bin"));
    Write("Lang/Rivozor/English.txt", Utf16(every));
    const std::string list = "Lang/Rivozor/Language.xml";
    const std::string says = "so the English texts were read from English.txt beside it";
    const std::vector<BadFile> lists{
        {"language list", "empty", Shape::Bytes, "", true, says},
        {"language list", "binary", Shape::Bytes, kBinary, true, says},
        {"language list", "truncated", Shape::Bytes, "<lan>\n<language id=\"1033\" na", true, says},
        {"language list", "lists no language", Shape::Bytes, "<lan></lan>\n", true, says},
        {"language list", "names no file that is there", Shape::Bytes,
         "<lan><language id=\"2052\" name=\"Chinese.txt\"/></lan>\n", true, says},
        {"language list", "a folder", Shape::Folder, "", true, says},
        {"language list", "a named pipe", Shape::Pipe, "", true, says},
        {"language list", "unreadable", Shape::Unreadable, "<lan/>", true, says},
    };
    for (const BadFile& row : lists) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(program.path(list));
        Place(list, row);
        LoadAndAnswer(row, list);
    }
    // No list at all beside the English texts: a damaged installation as well.
    std::filesystem::remove_all(program.path(list));
    LoadAndAnswer({"language list", "missing", Shape::Bytes, "", true, "missing, " + says}, list);
}

// Every text file damaged, the list and the English texts beside it: the program's own English
// texts are shown, in the box that says so, in its OK and in the start window; the list's
// message says which texts, and the English file's own fault has its line in the box.
TEST_F(EnglishBesideAnUnusableList, WithEveryTextFileDamagedTheProgramsOwnEnglishIsShown)
{
    std::filesystem::create_directories(program.path("bin"));
    Write("Lang/Rivozor/English.txt", BinarySettings(300));
    Write("Lang/Rivozor/ChineseSimplified.txt", BinarySettings(300));
    const std::string list = "Lang/Rivozor/Language.xml";
    Write(list, kBinary);
    const std::string says = "cannot be used, nor is the English.txt beside it, so the program's own English texts are shown";
    LoadAndAnswer({"language list", "binary beside binary texts", Shape::Bytes, kBinary, true, says}, list,
                  "every-text-file-damaged", false);
    const std::vector<platform::FileProblem> told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].what.starts_with(says)) << told[0].what;
    EXPECT_EQ(told[0].what.find("read from English.txt"), std::string::npos) << "no text was read from it";
    EXPECT_EQ(told[1].path, program.path("Lang/Rivozor/English.txt").string());
    EXPECT_EQ(GetLangText(IDS_RESEARCH), L"Search again");

    // The start window, its search seeing this test's loopback address alone.
    platform::SetLocalIPv4AddressSource([] { return std::vector<uint32_t>{rivozor::test::LoopbackAddressValue(0)}; });
    NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
    auto startup = std::make_unique<CDlgStartup>(nullptr);
    ASSERT_TRUE(startup->Create(CDlgStartup::IDD, nullptr));
    startup->ShowWindow(SW_SHOW);
    // Its words are its buttons' tips.
    EXPECT_EQ(GetLangText(IDS_REF_NVR_TIP), L"Search the network for NVRs again");
    EXPECT_EQ(GetLangText(IDS_CLOSE), L"Close");
    EXPECT_TRUE(uidrive::SavePng(startup->GetSafeHwnd(), std::string(RIVOZOR_SHOT_DIR) + "/" +
                                                             std::to_string(CDlgStartup::IDD) +
                                                             "-every-text-file-damaged-en.png"));
    startup->DestroyWindow();
    startup.reset();
    CNVRCommand::Instance().Stop();
    NetworkSetBindAddress(0);
    platform::SetLocalIPv4AddressSource(nullptr);
}

// A start that finds a file wrong in several steps (its read, then its count of texts; a list's
// read, then what was used without it; a missing file for a language, then for its primary
// language) tells it in one line, as every other file is told.
TEST_F(BadFiles, ALanguageStartTellsEachFileInOneLine)
{
    std::filesystem::create_directories(program.path("bin"));
    std::u16string every;
    for (const std::wstring& key : textkeys::AllLangKeys())
        every += std::u16string(key.begin(), key.end()) + u"==text\r\n";
    const std::string list = "<lan><language id=\"1033\" name=\"English.txt\"/></lan>\n";
    struct Row {
        const char* name;
        std::string list;
        std::string english;
        std::vector<std::string> says;  // the one line's parts, of the file below
        std::string file;
    };
    const std::vector<Row> rows{
        {"English file with faulty lines, short of texts", list, "IDS_OK==OK\n" + BinarySettings(5),
         {"line 2: ", "holds 1 of the "}, "Lang/Rivozor/English.txt"},
        {"list unusable beside the English file", kBinary, Utf16(every),
         {"cannot be used, so the English texts were read from English.txt beside it"},
         "Lang/Rivozor/Language.xml"},
        {"list naming a missing file for a language and for its primary language",
         "<lan><language id=\"1033\" name=\"Missing.txt\"/><language id=\"9\" name=\"Missing.txt\"/></lan>\n",
         Utf16(every),
         {"names Missing.txt for language 1033", "names Missing.txt for language 9"}, "Lang/Rivozor/Language.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Write("Lang/Rivozor/Language.xml", row.list);
        Write("Lang/Rivozor/English.txt", row.english);
        platform::ForgetFileProblems();
        testing::internal::CaptureStderr();
        RunBounded(row.name, [&] {
            vudo::start_languages(program.wide("bin"), 1033, 1033);
            vudo::get_language_manager().set_folder(L"", L"");
        });
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("joins the message above"), std::string::npos) << printed;
        const std::string head = "rivozor: cannot use " + program.path(row.file).string() + ": ";
        const size_t at = printed.find(head);
        ASSERT_NE(at, std::string::npos) << printed;
        const std::string line = printed.substr(at, printed.find('\n', at) - at);
        for (const std::string& part : row.says)
            EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
        EXPECT_EQ(printed.find(head, at + 1), std::string::npos) << printed;
    }
}

// The program's own languages: a file that gives too few of the texts the program shows is
// told, with how many of them it gives.
TEST_F(BadFiles, LanguageFilesShortOfTheProgramsKeys)
{
    std::filesystem::create_directories(program.path("bin"));
    const std::vector<std::wstring>& keys = textkeys::AllLangKeys();
    std::u16string every;
    for (const std::wstring& key : keys)
        every += std::u16string(key.begin(), key.end()) + u"==text\r\n";
    std::u16string most;
    for (size_t i = 0; i < keys.size() - 1; ++i)
        most += std::u16string(keys[i].begin(), keys[i].end()) + u"==text\r\n";
    const std::string all = " of the " + std::to_string(keys.size());
    Write("Lang/Rivozor/Language.xml", "<lan><language id=\"1033\" name=\"English.txt\"/>"
                                       "<language id=\"2052\" name=\"Chinese.txt\"/></lan>");
    const std::vector<BadFile> english{
        {"English file", "one entry, UTF-16 cut", Shape::Bytes, Utf16(u"IDS_OK==OK\n") + "A", true, "holds 1" + all},
        {"English file", "one key short", Shape::Bytes, Utf16(most), true, std::to_string(keys.size() - 1) + all},
        {"English file", "every key", Shape::Bytes, Utf16(every), false},
    };
    const auto load = [&](int language) {
        return [&, language] {
            vudo::start_languages(program.wide("bin"), language, 1033);
            vudo::get_language_manager().set_folder(L"", L"");
        };
    };
    Check(english, "Lang/Rivozor/English.txt", load(1033));

    Write("Lang/Rivozor/English.txt", Utf16(every));
    const size_t enough = (keys.size() + 1) / 2;
    std::u16string half;
    for (size_t i = 0; i < enough; ++i)
        half += std::u16string(keys[i].begin(), keys[i].end()) + u"==text\r\n";
    const std::vector<BadFile> chinese{
        {"Chinese file", "one entry", Shape::Bytes, Utf16(u"IDS_OK==\u786E\u5B9A\n"), true, "holds 1" + all},
        {"Chinese file", "under half", Shape::Bytes, Utf16(half.substr(half.find(u'\n') + 1)), true,
         std::to_string(enough - 1) + all},
        {"Chinese file", "half", Shape::Bytes, Utf16(half), false},
    };
    Check(chinese, "Lang/Rivozor/Chinese.txt", load(2052));
}

TEST_F(BadFiles, LangIdFile)
{
    const std::vector<BadFile> files{
        {"LangID file", "empty", Shape::Bytes, "", true},
        {"LangID file", "binary", Shape::Bytes, kBinary, true},
        {"LangID file", "truncated", Shape::Bytes, "LANGI", true},
        {"LangID file", "huge number", Shape::Bytes, "LANGID=4294967296", true},
        {"LangID file", "negative", Shape::Bytes, "LANGID=-2052", true},
        {"LangID file", "a folder", Shape::Folder, "", true},
        {"LangID file", "a named pipe", Shape::Pipe, "", true},
        {"LangID file", "sound", Shape::Bytes, "LANGID=2052", false},
        {"LangID file", "beyond any number", Shape::Bytes, "LANGID=99999999999999999999", true,
         "LANGID=99999999999999999999 is"},
        {"LangID file", "unreadable", Shape::Unreadable, "LANGID=2052", true, "Permission denied"},
    };
    Check(files, "LangID.ini", [&] {
        int id = 0;
        ReadLangIdFileW(program.wide("LangID.ini").c_str(), &id);
    });
}

// A language choice that cannot be saved: the user's configuration folder on a full disk, or
// one the user may not write. A small tmpfs (filled to its last page for the full disk) is laid
// over the folder the choice is written to, in a mount namespace of this thread's own (the UI
// thread, which reads and writes the choice), with the folder's files copied in. Chinese chosen and OK pressed in the popup, as a user does: a
// box names the file and why, in the language in use, the popup stays open and the earlier
// choice stays whole.
// Why the choice cannot be saved: its disk is full, or its folder or the file itself is one the
// user may not write.
enum class LanguageObstacle { FullDisk, LockedFolder, LockedFile };

struct UnsavedCase {
    int language;
    LanguageObstacle obstacle;
};

void PrintTo(const UnsavedCase& c, std::ostream* out)
{
    *out << "language " << c.language << ", obstacle " << static_cast<int>(c.obstacle);
}

class UnsavedLanguageChoice : public BadFiles, public testing::WithParamInterface<UnsavedCase> {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs a mount namespace of its own (root)";
        BadFiles::SetUp();
        choice_ = vudo::LangIdFileName();
        folder_ = std::filesystem::path(choice_).parent_path();
        // A disk of the case's own in every case: the choice's folder is beside the test binary,
        // shared with the other cases that run at once.
        disk_.Lay(folder_, GetParam().obstacle == LanguageObstacle::FullDisk ? pagetest::DiskState::Full
                                                                            : pagetest::DiskState::Room,
                  "LangID.ini", {{choice_, kStored}});
        if (HasFatalFailure())
            return;
        shelltest::App().SetCommandLine(L"-l" + std::to_wstring(GetParam().language));
        ProcessInit();
        started_ = true;
        locked_ = GetParam().obstacle == LanguageObstacle::LockedFolder ? folder_
                  : GetParam().obstacle == LanguageObstacle::LockedFile ? std::filesystem::path(choice_)
                                                                        : std::filesystem::path();
        if (!locked_.empty()) {
            unlocked_ = std::filesystem::status(locked_).permissions();
            std::filesystem::permissions(locked_, kWrites, std::filesystem::perm_options::remove);
        }
    }
    void TearDown() override
    {
        if (!locked_.empty())
            std::filesystem::permissions(locked_, unlocked_);
        if (started_) {
            ProcessFini();
            shelltest::App().SetCommandLine(L"");
        }
        disk_.Lift();
        BadFiles::TearDown();
    }
    static constexpr std::filesystem::perms kWrites =
        std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write;

    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The choice files in the folder: the choice, and whatever a write left beside it.
    std::vector<std::string> ChoiceFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.path().filename().string().starts_with("LangID.ini"))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    static constexpr const char* kStored = "LANGID=1033";
    std::string choice_;
    std::filesystem::path folder_;
    std::filesystem::path locked_;  // the folder or file the user may not write, if any
    std::filesystem::perms unlocked_{};
    pagetest::SmallDisk disk_;
    bool started_ = false;
};

TEST_P(UnsavedLanguageChoice, IsToldAndThePopupStaysOpen)
{
    const bool chinese = GetParam().language == 2052;
    const bool full = GetParam().obstacle == LanguageObstacle::FullDisk;
    const std::string language = chinese ? "zh" : "en";
    const std::string shot = GetParam().obstacle == LanguageObstacle::LockedFolder ? "-folder-not-writable"
                             : GetParam().obstacle == LanguageObstacle::LockedFile ? "-file-not-writable"
                                                                                   : "";
    const std::wstring why = GetLangText(full ? IDS_SAVE_NO_SPACE : IDS_SAVE_NOT_PERMITTED);
    struct Seen {
        bool chosen = false;
        bool box = false;
        std::wstring text;
        size_t popups = 0;
        std::string stored_meanwhile;
        bool open_after = false;
        std::string stored_after;
        std::vector<std::string> files_after;
    } seen;
    testing::internal::CaptureStderr();
    pagetest::InsidePopup([&](CDialogPopup& popup) {
        const HWND picker = popup.GetSafeHwnd();
        if (auto* languages = dynamic_cast<CDlgSelLang*>(&popup)) {
            // Chinese, the first item, chosen as a user chooses it: the arrow, then the item.
            CTsPicComboBox& combo = languages->GetCombo();
            RECT client{};
            combo.GetClientRect(&client);
            uidrive::Click(combo.GetSafeHwnd(), POINT{client.right - 6, client.bottom / 2});
            if (uidrive::WaitUntil([&] { return combo.GetDroppedState() != FALSE; }, shelltest::kWait))
                uidrive::Click(uidrive::DroppedList(combo), uidrive::DroppedItemPoint(combo, 0));
            seen.chosen = uidrive::WaitUntil(
                [&] { return combo.GetCurSel() >= 0 && combo.GetItemData(combo.GetCurSel()) == 2052; }, shelltest::kWait);
            pagetest::InsidePopup(
                [&](CDialogPopup& shown) {
                    auto* box = dynamic_cast<CDlgMessageBox*>(&shown);
                    seen.box = box != nullptr;
                    seen.popups = CDialogPopup::GetModalCount();
                    seen.stored_meanwhile = ReadAll(choice_);
                    if (box != nullptr) {
                        seen.text = box->GetMessageText();
                        EXPECT_TRUE(uidrive::SavePng(box->GetSafeHwnd(), std::string(RIVOZOR_SHOT_DIR) +
                                                                             "/167-language-not-saved" + shot + "-" + language + ".png"));
                    }
                    uidrive::Click(::GetDlgItem(shown.GetSafeHwnd(), IDOK));
                },
                1);
            uidrive::Click(::GetDlgItem(picker, IDOK));
            seen.open_after = ::IsWindow(picker) && ::IsWindowVisible(picker) && CDialogPopup::GetModalCount() == 1;
            seen.stored_after = ReadAll(choice_);
            seen.files_after = ChoiceFiles();
        }
        // Whatever happened, the popup ends, so that the test goes on.
        if (::IsWindow(picker) && CDialogPopup::GetModalCount() == 1)
            uidrive::Click(::GetDlgItem(picker, IDCANCEL));
    });
    {
        // As the user the folder or file keeps out.
        testharness::WithoutFileRights asAUser;
        ShowLanguagePicker(nullptr);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(seen.chosen);
    ASSERT_TRUE(seen.box) << "no box told the choice that was not saved";
    EXPECT_EQ(seen.popups, 2u) << "the box opens over the popup";
    EXPECT_NE(seen.text.find(GetLangText(IDS_LANGUAGE_NOT_SAVED)), std::wstring::npos);
    EXPECT_NE(seen.text.find(chinese ? L"无法保存所选的语言" : L"could not be saved"), std::wstring::npos);
    EXPECT_NE(seen.text.find(platform::DecodeCodePage(CP_ACP, choice_)), std::wstring::npos) << "names the file";
    EXPECT_NE(seen.text.find(why), std::wstring::npos) << "says why";
    EXPECT_TRUE(seen.open_after) << "the popup stays open for another choice or Cancel";
    EXPECT_EQ(seen.stored_meanwhile, kStored);
    EXPECT_EQ(seen.stored_after, kStored) << "the earlier choice stays whole";
    EXPECT_EQ(seen.files_after, std::vector<std::string>{"LangID.ini"}) << "no partial file left beside it";
    EXPECT_EQ(vudo::LoadLangID(), 1033);
    // One line on standard error, naming the file and why.
    size_t lines = 0;
    for (size_t at = told.find(choice_); at != std::string::npos; at = told.find(choice_, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << told;
    EXPECT_NE(told.find("rivozor: cannot save " + choice_ + ": " + std::strerror(full ? ENOSPC : EACCES)),
              std::string::npos)
        << told;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnsavedLanguageChoice,
    testing::Values(UnsavedCase{1033, LanguageObstacle::FullDisk}, UnsavedCase{2052, LanguageObstacle::FullDisk},
                    UnsavedCase{1033, LanguageObstacle::LockedFolder}, UnsavedCase{2052, LanguageObstacle::LockedFolder},
                    UnsavedCase{1033, LanguageObstacle::LockedFile}, UnsavedCase{2052, LanguageObstacle::LockedFile}),
    [](const testing::TestParamInfo<UnsavedCase>& info) {
        const char* obstacle = info.param.obstacle == LanguageObstacle::FullDisk       ? "full_disk"
                               : info.param.obstacle == LanguageObstacle::LockedFolder ? "folder_not_writable"
                                                                                       : "file_not_writable";
        return std::string(obstacle) + (info.param.language == 1033 ? "_en" : "_zh");
    });

TEST_F(BadFiles, SkinLayoutAndPictures)
{
    const std::string module = "<module id=\"100\">\n<dialog id=\"100\" x=\"0\" y=\"0\" width=\"%W\" height=\"300\"/>\n"
                               "<button id=\"7\" x=\"1\" y=\"1\" width=\"20\" height=\"%H\"/>\n</module>\n";
    const auto sized = [&](const std::string& width, const std::string& height) {
        std::string text = module;
        text.replace(text.find("%W"), 2, width);
        text.replace(text.find("%H"), 2, height);
        return text;
    };
    const auto placed = [&](const std::string& dialog, const std::string& button) {
        return "<module id=\"100\">\n<dialog id=\"100\" " + dialog + "/>\n<button id=\"7\" " + button +
               "/>\n</module>\n";
    };
    const std::string fits = "x=\"1\" y=\"1\" width=\"20\" height=\"20\"";
    const std::vector<BadFile> layouts{
        {"skin layout", "empty", Shape::Bytes, "", true},
        {"skin layout", "binary", Shape::Bytes, kBinary, true},
        {"skin layout", "truncated", Shape::Bytes, sized("400", "20").substr(0, 70), true},
        {"skin layout", "cut UTF-8", Shape::Bytes, "<module id=\"100\"><dialog id=\"100\" text=\"\xE7\xA1", true},
        {"skin layout", "huge dialog", Shape::Bytes, sized("2147483647", "20"), true},
        {"skin layout", "huge button", Shape::Bytes, sized("400", "1000000"), true},
        {"skin layout", "sound", Shape::Bytes, sized("400", "20"), false},
        {"skin layout", "x at the largest int", Shape::Bytes,
         placed(fits, "x=\"2147483647\" y=\"1\" width=\"20\" height=\"20\""), true, "line 3"},
        {"skin layout", "y at the smallest int", Shape::Bytes,
         placed("x=\"0\" y=\"-2147483648\" width=\"400\" height=\"300\"", fits), true, "line 2"},
        {"skin layout", "negative width", Shape::Bytes,
         placed(fits, "x=\"1\" y=\"1\" width=\"-100000\" height=\"20\""), true, "line 3"},
        {"skin layout", "negative height", Shape::Bytes,
         placed("x=\"0\" y=\"0\" width=\"400\" height=\"-100000\"", fits), true, "line 2"},
        {"skin layout", "dialog of 16384 a side", Shape::Bytes,
         placed("x=\"0\" y=\"0\" width=\"16384\" height=\"16384\"", fits), true, "line 2"},
        {"skin layout", "a folder", Shape::Folder, "", true},
        {"skin layout", "a named pipe", Shape::Pipe, "", true},
    };
    Check(layouts, "RivozorCfg/RivozorCfg.xml", [&] {
        const auto layout = vudo::create_control_resource(program.wide("RivozorCfg/RivozorCfg.xml"));
        ASSERT_NE(layout, nullptr);
        // A refused control is no control: nothing of Qt's maximum size is ever made of it.
        EXPECT_EQ(layout->find(100, 7) == nullptr || layout->find(100, 100) == nullptr,
                  !platform::ReportedFileProblems().empty());
    });
}

TEST_F(BadFiles, SkinPictures)
{
    const std::string png_head("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x10\x00\x00\x00\x10", 24);
    const std::vector<BadFile> pictures{
        {"skin picture", "empty", Shape::Bytes, "", true},
        {"skin picture", "binary", Shape::Bytes, kBinary, true},
        {"skin picture", "truncated", Shape::Bytes, png_head, true},
        {"skin picture", "a folder", Shape::Folder, "", true},
        {"skin picture", "a named pipe", Shape::Pipe, "", true},
        {"skin picture", "truncated BMP", Shape::Bytes, HalfABitmap(), true},
        {"skin picture", "truncated JPEG", Shape::Bytes, HalfAJpeg(), true},
    };
    Check(pictures, "RivozorSkin/button.png", [&] {
        vudo::picture_manager& manager = vudo::get_picture_manager();
        manager.set_folder(program.wide("RivozorSkin"));
        EXPECT_EQ(manager.get_picture(L"button.png"), nullptr);
        manager.set_folder(L"");
    });
}

// A folder of broken pictures is one message, naming the folder and each broken picture.
TEST_F(BadFiles, ABrokenPictureFolderIsToldInOneBox)
{
    const std::vector<std::string> names{"button.png", "frame.bmp", "logo.jpg"};
    for (const std::string& name : names)
        Write("RivozorSkin/" + name, kBinary);
    shelltest::App().SetCommandLine(L"-l1033");
    ProcessInit();
    shelltest::AnsweringMessageBox box;
    vudo::SetMessageBoxHost(&box);
    platform::ForgetFileProblems();
    vudo::picture_manager& manager = vudo::get_picture_manager();
    manager.set_folder(program.wide("RivozorSkin"));
    for (const std::string& name : names)
        EXPECT_EQ(manager.get_picture(std::wstring(name.begin(), name.end())), nullptr);
    rivozor::test::Rest();  // the box was posted
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_NE(box.asked.front().find(program.wide("RivozorSkin")), std::wstring::npos) << box.asked.front().size();
    for (const std::string& name : names)
        EXPECT_NE(box.asked.front().find(std::wstring(name.begin(), name.end())), std::wstring::npos) << name;
    ProcessFini();
    vudo::SetMessageBoxHost(nullptr);
    shelltest::App().SetCommandLine(L"");
}

TEST_F(BadFiles, DirectoryServerIndexAndLists)
{
    const auto names = [&] {
        std::vector<std::wstring> found;
        CDServer(program.wide(), 9).GetNames(found);
        return found;
    };
    Write("DServer/DServer_en.ini", "[main]\nservernum=1\n[server_1]\nurl=127.0.0.1\nname=first\n");
    const std::vector<BadFile> indexes{
        {"directory-server index", "empty", Shape::Bytes, "", true},
        {"directory-server index", "binary", Shape::Bytes, kBinary, true},
        {"directory-server index", "truncated", Shape::Bytes, "<lan><language id=\"9\" name=\"DServer_", true},
        {"directory-server index", "a folder", Shape::Folder, "", true},
        {"directory-server index", "a named pipe", Shape::Pipe, "", true},
    };
    Check(indexes, "DServer/DServer.xml", [&] { EXPECT_TRUE(names().empty()); });

    // An index that is not there is no fault: the list is empty, without a word.
    std::filesystem::remove_all(program.path("DServer/DServer.xml"));
    platform::ForgetFileProblems();
    RunBounded("no index", [&] { EXPECT_TRUE(names().empty()); });
    EXPECT_TRUE(platform::ReportedFileProblems().empty());

    Write("DServer/DServer.xml", "<lan><language id=\"9\" name=\"DServer_en.ini\"/></lan>");
    const std::string one = "[server_1]\nurl=127.0.0.1\nname=first\n";
    const std::vector<BadFile> lists{
        {"directory-server list", "empty", Shape::Bytes, "", true},
        {"directory-server list", "binary", Shape::Bytes, kBinary, true},
        {"directory-server list", "truncated", Shape::Bytes, "[main]\nservern", true},
        {"directory-server list", "cut UTF-8", Shape::Bytes, "[main]\nservernum=1\n" + one + "name=\xE7\xA1", true,
         "line 6: not UTF-8 text"},
        {"directory-server list", "a line of no value", Shape::Bytes, "[main]\nservernum=1\n" + one + "garbage\n", true,
         "line 6: neither a [section] nor a name=value"},
        {"directory-server list", "negative count", Shape::Bytes, "[main]\nservernum=-1\n" + one, true},
        {"directory-server list", "huge count", Shape::Bytes, "[main]\nservernum=4000000000\n" + one, true},
        {"directory-server list", "count above the entries", Shape::Bytes, "[main]\nservernum=2\n" + one, true},
        {"directory-server list", "sound", Shape::Bytes, "[main]\nservernum=1\n" + one, false},
        {"directory-server list", "a folder", Shape::Folder, "", true, "is a folder"},
        {"directory-server list", "a named pipe", Shape::Pipe, "", true},
        {"directory-server list", "a long name", Shape::Bytes,
         "[main]\nservernum=1\n[server_1]\nurl=127.0.0.1\nname=" + std::string(kLongLine, 'n') + "\n", true,
         "line 5: name", true},
        {"directory-server list", "a long name of trail bytes only", Shape::Bytes,
         "[main]\nservernum=1\n[server_1]\nurl=127.0.0.1\nname=" + std::string(kLongLine, '\x80') + "\n", true,
         "line 5: name", true},
    };
    Check(lists, "DServer/DServer_en.ini", [&] {
        const std::vector<std::wstring> found = names();
        EXPECT_LE(found.size(), 1u);
    });
}

TEST_F(BadFiles, TimeZoneTexts)
{
    Write("NVRTimeZones/timezone.xml", "<lan><language id=\"9\" name=\"timezone_en.txt\"/></lan>");
    std::filesystem::create_directories(program.path("NVRTimeZones/DefSrvSysVersion"));
    const std::vector<BadFile> texts{
        {"time-zone texts", "empty", Shape::Bytes, "", true},
        {"time-zone texts", "binary", Shape::Bytes, kBinary, true},
        {"time-zone texts", "truncated", Shape::Bytes, Utf16(u"Europe==Europa\n").substr(0, 9), true},
        {"time-zone texts", "sound", Shape::Bytes, Utf16(u"Europe==Europa\r\n"), false},
        {"time-zone texts", "a folder", Shape::Folder, "", true, "is a folder"},
        {"time-zone texts", "a named pipe", Shape::Pipe, "", true},
        {"time-zone texts", "a lone surrogate", Shape::Bytes, Utf16(u"Europe==Europa\r\nAsia==\xDC00\r\n"), true,
         "line 2: not UTF-16 text"},
        {"time-zone texts", "a long line", Shape::Bytes, Utf16(u"Europe==" + std::u16string(600, u'x') + u"\r\n"), true,
         "line 1: longer than 511 characters"},
    };
    Check(texts, "NVRTimeZones/timezone_en.txt", [&] {
        CTimeZoneCtrl zones(program.path().string(), 9);
        zones.SetLanguage("");
    });
}

// A folder told in a box is told in no other that run: each window that opens may draw more of
// its pictures, and its user has heard of the folder. Its later files are on standard error.
TEST_F(BadFiles, AFolderToldInABoxGetsNoOtherBox)
{
    for (const std::string name : {"a.png", "b.png", "c.png", "d.png"})
        Write("RivozorSkin/" + name, kBinary);
    Write("Other/e.png", kBinary);
    shelltest::App().SetCommandLine(L"-l1033");
    ProcessInit();
    shelltest::AnsweringMessageBox box;
    vudo::SetMessageBoxHost(&box);
    platform::ForgetFileProblems();
    vudo::picture_manager& manager = vudo::get_picture_manager();
    const std::wstring skin = manager.folder();
    const auto draw = [&](const std::string& folder, std::initializer_list<const wchar_t*> names) {
        manager.set_folder(program.wide(folder));
        for (const wchar_t* name : names)
            EXPECT_EQ(manager.get_picture(name), nullptr);
    };
    draw("RivozorSkin", {L"a.png", L"b.png"});  // one window
    EXPECT_TRUE(uidrive::WaitUntil([&] { return !box.asked.empty(); }, shelltest::kWait));
    testing::internal::CaptureStderr();
    draw("RivozorSkin", {L"c.png", L"d.png"});  // the next
    draw("Other", {L"e.png"});                  // and one that draws from another folder
    EXPECT_TRUE(uidrive::WaitUntil([&] { return box.asked.size() >= 2; }, shelltest::kWait));
    const std::string told = testing::internal::GetCapturedStderr();
    manager.set_folder(skin);
    ASSERT_EQ(box.asked.size(), 2u);
    EXPECT_NE(box.asked[1].find(L"e.png"), std::wstring::npos) << box.asked[1].size();
    for (const std::string name : {"c.png", "d.png"}) {
        EXPECT_NE(told.find(program.path("RivozorSkin/" + name).string()), std::string::npos) << name;
        EXPECT_EQ(box.asked[1].find(std::wstring(name.begin(), name.end())), std::wstring::npos) << name;
    }
    ProcessFini();
    vudo::SetMessageBoxHost(nullptr);
    shelltest::App().SetCommandLine(L"");
}

// $XDG_CONFIG_HOME for a while, as it was before afterwards.
class ScopedConfigHome {
public:
    explicit ScopedConfigHome(const std::string& folder)
    {
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        before_ = saved != nullptr ? saved : "";
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ScopedConfigHome()
    {
        if (before_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", before_.c_str(), 1);
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    std::string before_;
};

// What a file-problem box showed its user, who read it and pressed OK.
struct AnsweredBox {
    bool done = false;
    std::wstring text;
    bool fits = false;  // the text, wrapped as the box draws it, within the box's text area
    std::wstring control;  // what the box's text control holds
    // The text area within the box and above its buttons, the box within the screen.
    bool placed = false;
};

std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wistringstream in(text);
    for (std::wstring line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The program's own boxes, in English and in Chinese: a list longer than the box holds is told
// in whole lines and a count of the rest; the whole list is on standard error.
class LongFileProblemMessages : public BadFiles, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        BadFiles::SetUp();
        shelltest::App().SetCommandLine(L"-l" + std::to_wstring(GetParam()));
        ProcessInit();
        platform::ForgetFileProblems();
    }
    void TearDown() override
    {
        ProcessFini();
        shelltest::App().SetCommandLine(L"");
        BadFiles::TearDown();
    }

    // Loads what tells the files, then answers the box as its user does: reads it, photographs
    // it and presses OK.
    // look(box) sees it first, where a test reads more of it.
    AnsweredBox Answer(const std::string& state, const std::function<void()>& load,
                       const std::function<void(CDlgMessageBox&)>& look = {}) const
    {
        testing::internal::CaptureStderr();
        load();
        AnsweredBox answer;
        platform::PostToUiThread([&answer, &look, state] {
            const size_t open = CDialogPopup::GetModalCount();
            auto* box = open > 0 ? dynamic_cast<CDlgMessageBox*>(CDialogPopup::GetModalAt(open - 1)) : nullptr;
            answer.done = true;
            if (box == nullptr) {
                ADD_FAILURE() << state << ": no box";
                return;
            }
            answer.text = box->GetMessageText();
            const RECT area = box->GetChildRect(box->GetDlgItem(CDlgMessageBox::kTextArea));
            CDC* dc = box->GetDC();
            CFont* font = GetSkinFont(vudo::Font_Normal_Text::kId);
            HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), font->GetSafeHandle());
            RECT wrapped = area;
            ::DrawTextW(dc->GetSafeHdc(), answer.text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            ::SelectObject(dc->GetSafeHdc(), old);
            box->ReleaseDC(dc);
            answer.fits = wrapped.right <= area.right && wrapped.bottom - wrapped.top <= area.bottom - area.top;
            answer.control = box->GetDlgItem(CDlgMessageBox::kTextArea)->GetWindowText();
            const RECT client = box->GetClientArea();
            const RECT buttons = box->GetChildRect(box->GetDlgItem(IDOK));
            RECT window{};
            ::GetWindowRect(box->GetSafeHwnd(), &window);
            answer.placed = area.left >= client.left && area.right <= client.right && area.top >= client.top &&
                            area.bottom <= buttons.top && buttons.bottom <= client.bottom && window.left >= 0 && window.top >= 0 &&
                            window.right <= ::GetSystemMetrics(SM_CXSCREEN) &&
                            window.bottom <= ::GetSystemMetrics(SM_CYSCREEN);
            const std::string language = GetParam() == 2052 ? "zh" : "en";
            EXPECT_TRUE(uidrive::SavePng(box->GetSafeHwnd(), std::string(RIVOZOR_SHOT_DIR) + "/167-" + state + "-" +
                                                                  language + ".png"));
            if (look)
                look(*box);
            HWND ok = ::GetDlgItem(box->GetSafeHwnd(), IDOK);
            uidrive::Click(ok);
        });
        EXPECT_TRUE(uidrive::WaitUntil([&] { return answer.done && CDialogPopup::GetModalCount() == 0; },
                                       shelltest::kWait))
            << state;
        stderr_ = testing::internal::GetCapturedStderr();
        return answer;
    }

    // The box's last line, where it left lines out: how many.
    size_t LeftOut(const std::wstring& line) const
    {
        const std::wregex count(GetParam() == 2052 ? L"还有 (\\d+) 项" : L"and (\\d+) more");
        std::wsmatch found;
        return std::regex_match(line, found, count) ? std::stoul(found[1].str()) : 0;
    }

    mutable std::string stderr_;
};

TEST_P(LongFileProblemMessages, EightBrokenPictures)
{
    const std::vector<std::wstring> names{L"button_ok_normal.png", L"button_ok_hover.png", L"button_ok_down.png",
                                          L"button_close.png", L"frame_top.bmp", L"frame_bottom.bmp",
                                          L"logo_large.jpg", L"tab_selected.png"};
    for (const std::wstring& name : names)
        Write("RivozorSkin/" + std::string(name.begin(), name.end()), kBinary);
    const AnsweredBox box = Answer("file-problems-long", [&] {
        vudo::picture_manager& manager = vudo::get_picture_manager();
        const std::wstring skin = manager.folder();
        manager.set_folder(program.wide("RivozorSkin"));
        for (const std::wstring& name : names)
            EXPECT_EQ(manager.get_picture(name), nullptr);
        manager.set_folder(skin);
    });
    EXPECT_TRUE(box.fits) << box.text.size();
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), program.wide("RivozorSkin") + L"/");
    const size_t left_out = LeftOut(lines.back());
    EXPECT_GT(left_out, 0u) << "the last line counts the pictures left out";
    EXPECT_EQ(lines.size() - 2 + left_out, names.size());
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(names[i - 1] + L": ", 0), 0u) << "a whole line for each picture shown";
        EXPECT_EQ(lines[i].find(L"\u2026"), std::wstring::npos);
    }
    for (const std::wstring& name : names)
        EXPECT_NE(stderr_.find(std::string(name.begin(), name.end())), std::string::npos) << "all on standard error";
}

// A line of binary bytes in the settings: shown as far as the box holds it, marked where it is
// cut, never ending unmarked where the box's edge or a control character happens to cut it.
TEST_P(LongFileProblemMessages, ABinaryLine)
{
    std::string binary;
    for (int i = 0; i < 30; ++i)
        binary += kBinary;
    Write("Rivozor.ini", binary + "=" + std::string(300, 'v') + "\n");
    const AnsweredBox box = Answer("file-problem-binary-line", [&] {
        SetRivozorSettingsFile(program.path("Rivozor.ini").string());
        ReadRivozorSetting("NTPServer1", "");
    });
    EXPECT_TRUE(box.fits) << box.text.size();
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), program.wide("Rivozor.ini"));
    EXPECT_EQ(box.text.find_first_of(std::wstring(L"\0\x01\x13\x1b\x7f", 5)), std::wstring::npos)
        << "a control character drawn as it is would end or garble the text";
    EXPECT_NE(stderr_.find(program.path("Rivozor.ini").string()), std::string::npos);
}

// A session under LANG=C reading a settings file in a folder named in Chinese, with a byte of no
// character in its name: the box and the line name it as the file manager does.
TEST_P(LongFileProblemMessages, ANameOutsideAUtf8Locale)
{
    const std::string folder = "\xE8\xAE\xBE\xE7\xBD\xAE\xFF";
    Write(folder + "/Rivozor.ini", "no setting here\n");
    testharness::UnderCLocale c_locale;
    ASSERT_TRUE(testharness::UnderCLocale::LacksChinese());
    const AnsweredBox box = Answer("file-problem-name-c-locale", [&] {
        SetRivozorSettingsFile(program.path(folder + "/Rivozor.ini").string());
        ReadRivozorSetting("NTPServer1", "");
    });
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_GE(lines.size(), 2u) << box.text;
    EXPECT_TRUE(lines[0].ends_with(L"/\u8BBE\u7F6E\\xFF/Rivozor.ini")) << box.text;
    EXPECT_EQ(lines[0].find(L'\uFFFD'), std::wstring::npos) << box.text;
    EXPECT_NE(stderr_.find("rivozor: cannot use " + program.path().string() + "/\u8BBE\u7F6E\\xFF/Rivozor.ini: "),
              std::string::npos)
        << stderr_;
}

// A table of 200 over-long lines, none of them usable: the box says so first, then the first
// faulty line, and counts the faulty lines it does not show, not lines of its own text.
TEST_P(LongFileProblemMessages, TwoHundredFaultyLines)
{
    const std::string folder = "NVRTimeZones/DefSrvSysVersion/";
    Write(folder + "iso3166.tab", "CN\tChina\n");
    std::string lines_of_zones;
    for (int i = 0; i < 200; ++i)
        lines_of_zones += "CN\t+3114+12128\t" + std::string(300, 'X') + "\n";
    Write(folder + "zone.tab", lines_of_zones);
    const AnsweredBox box = Answer("file-problem-zone-tab", [&] {
        CTimeZoneCtrl tables(program.path().string(), 9);
        tables.SetLanguage("");
    });
    EXPECT_TRUE(box.fits) << box.text.size();
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], program.wide(folder + "zone.tab"));
    EXPECT_EQ(lines[1].rfind(L"holds no line", 0), 0u) << "first, that nothing of the file is used";
    size_t shown = 0;
    for (const std::wstring& line : lines)
        shown += line.starts_with(L"line ") ? 1 : 0;
    EXPECT_EQ(shown + LeftOut(lines.back()), 200u) << box.text;
}

// A picture name of 10,000 characters: the box names it shortened in the middle and shows its
// reason whole.
TEST_P(LongFileProblemMessages, AVeryLongPictureName)
{
    const std::wstring name = std::wstring(10000, L'p') + L".png";
    const AnsweredBox box = Answer("file-problem-long-name", [&] {
        vudo::picture_manager& manager = vudo::get_picture_manager();
        const std::wstring skin = manager.folder();
        manager.set_folder(program.wide("RivozorSkin"));
        EXPECT_EQ(manager.get_picture(name), nullptr);
        manager.set_folder(skin);
    });
    EXPECT_TRUE(box.fits) << box.text.size();
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_EQ(lines.size(), 2u) << box.text.substr(0, 300);
    EXPECT_TRUE(lines[0].starts_with(program.wide("RivozorSkin/ppp"))) << lines[0].substr(0, 300);
    EXPECT_NE(lines[0].find(L"p\u2026p"), std::wstring::npos) << lines[0].substr(0, 300);
    EXPECT_TRUE(lines[0].ends_with(L"ppp.png")) << lines[0].substr(0, 300);
    EXPECT_EQ(lines[1], L"File name too long");
}

// The user's own copy of the language choice made a folder: the box names the file, then the
// reason, then what to do, whole, in the box's language.
TEST_P(LongFileProblemMessages, AUsersOwnCopy)
{
    const ScopedConfigHome config(program.path("config").string());
    const std::string copy = program.path("config/rivozor/RivozorCfg/LangID.ini").string();
    std::filesystem::create_directories(copy);
    const AnsweredBox box = Answer("file-problem-own-copy", [&] {
        int id = 0;
        EXPECT_FALSE(ReadLangIdFileA(copy.c_str(), &id));
    });
    const std::vector<platform::FileProblem> told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(box.fits) << box.text.size();
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_EQ(lines.size(), 3u) << platform::EncodeCodePage(CP_UTF8, box.text);
    EXPECT_EQ(lines[0], platform::DecodeCodePage(CP_UTF8, copy));
    EXPECT_EQ(lines[1], platform::DecodeCodePage(CP_UTF8, told.front().what));
    EXPECT_EQ(lines[2], GetLangText(IDS_FILE_PROBLEM_OWN_COPY));
    EXPECT_NE(lines[2].find(GetParam() == 2052 ? L"删除" : L"remove it"), std::wstring::npos);
    EXPECT_NE(stderr_.find(copy + ": " + told.front().what +
                           "; it is your own copy, read in place of the program's file: remove it to use the program's own\n"),
              std::string::npos)
        << stderr_;
}

// The installed package's settings file made a link to a device: the box names the file the
// program reads and where it leads, the reason, and the command that restores the package's
// file; standard error says the same in one line.
TEST_P(LongFileProblemMessages, APackagesFileMadeALink)
{
    const ScopedConfigHome config(program.path("config").string());
    Write("Rivozor/installed", "");
    std::filesystem::create_directories(program.path("Rivozor/RivozorCfg"));
    const std::string settings = program.path("Rivozor/RivozorCfg/Rivozor.ini").string();
    std::filesystem::create_symlink("/dev/zero", settings);
    platform::SetProgramFolder(program.path("Rivozor").string());
    const AnsweredBox box = Answer("file-problem-package-link", [&] {
        SetRivozorSettingsFile(settings);
        ReadRivozorSetting("NTPServer1", "");
    });
    platform::SetProgramFolder("");
    EXPECT_TRUE(box.fits) << box.text.size();
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_EQ(lines.size(), 6u) << platform::EncodeCodePage(CP_UTF8, box.text);
    const std::wstring named = platform::DecodeCodePage(CP_UTF8, settings);
    EXPECT_TRUE(lines[0].starts_with(named)) << platform::EncodeCodePage(CP_UTF8, lines[0]);
    EXPECT_TRUE(lines[0].ends_with(GetParam() == 2052 ? L"\uFF08链接到 /dev/zero\uFF09" : L" (a link to /dev/zero)"))
        << platform::EncodeCodePage(CP_UTF8, lines[0]);
    EXPECT_EQ(lines[1], L"is a device, not a file");
    // Each command on a line of its own, whole: the package's file in its folder, then by name.
    const std::string file = platform::PackageFileName();
    EXPECT_EQ(lines[2], GetLangText(IDS_FILE_PROBLEM_REINSTALL));
    EXPECT_EQ(lines[3], L"sudo dpkg -i " + platform::DecodeCodePage(CP_UTF8, file));
    EXPECT_EQ(lines[4], GetLangText(IDS_FILE_PROBLEM_APT_SOURCE));
    EXPECT_EQ(lines[5], L"sudo apt install --reinstall rivozor");
    EXPECT_NE(stderr_.find("rivozor: cannot use " + settings + " (a link to /dev/zero): is a device, not a file; "
                           "to restore it, run sudo dpkg -i " + file + " in the folder that holds the package file, "
                           "or sudo apt install --reinstall rivozor where the package came from an apt source\n"),
              std::string::npos)
        << stderr_;
}

// A site's setting under /etc/rivozor, read through the program folder's link (the setting
// itself need not exist: the report is what the box tells): the widest advice, removing it and
// restoring it with dpkg's --force-confmiss or apt's, shown whole.
TEST_P(LongFileProblemMessages, ASiteSettingThroughTheProgramFoldersLink)
{
    const ScopedConfigHome config(program.path("config").string());
    Write("Rivozor/installed", "");
    std::filesystem::create_directories(program.path("Rivozor/RivozorCfg"));
    const std::string link = program.path("Rivozor/RivozorCfg/Rivozor.ini").string();
    std::filesystem::create_symlink("/etc/rivozor/RivozorCfg/Rivozor.ini", link);
    platform::SetProgramFolder(program.path("Rivozor").string());
    const AnsweredBox box = Answer("file-problem-site-setting", [&] {
        platform::ReportFileProblem(link, "line 24: NVRPasswordKey= holds 3 characters, not 8");
    });
    platform::SetProgramFolder("");
    EXPECT_TRUE(box.fits) << box.text.size();
    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_EQ(lines.size(), 7u) << platform::EncodeCodePage(CP_UTF8, box.text);
    EXPECT_EQ(lines[1], L"line 24: NVRPasswordKey= holds 3 characters, not 8");
    EXPECT_EQ(lines[2], GetLangText(IDS_FILE_PROBLEM_RESTORE_SETTING));
    // The file the link leads to, the one in force, is the one removed: the link is no setting.
    EXPECT_EQ(lines[3], L"sudo rm /etc/rivozor/RivozorCfg/Rivozor.ini");
    EXPECT_EQ(lines[4], L"sudo dpkg -i --force-confmiss " + platform::DecodeCodePage(CP_UTF8, platform::PackageFileName()));
    EXPECT_EQ(lines[5], GetLangText(IDS_FILE_PROBLEM_APT_SOURCE));
    EXPECT_EQ(lines[6], L"sudo apt install --reinstall -o Dpkg::Options::=--force-confmiss rivozor");
    EXPECT_NE(stderr_.find(" (a link to /etc/rivozor/RivozorCfg/Rivozor.ini): line 24: NVRPasswordKey= holds 3 "
                           "characters, not 8; to restore it, remove it with sudo rm /etc/rivozor/RivozorCfg/Rivozor.ini, "
                           "then run sudo dpkg -i --force-confmiss " + platform::PackageFileName() +
                           " in the folder that holds the package file, or sudo apt install --reinstall -o "
                           "Dpkg::Options::=--force-confmiss rivozor where the package came from an apt source\n"),
              std::string::npos)
        << stderr_;
}

// Every box ends in what to do, every line of it, whatever the count of its file's reasons: it
// grows to hold the file's name, the reasons it can, the count of the others and the advice. A
// program file, a site setting and a picture folder, each with one, two and three reasons and
// with a count of more.
TEST_P(LongFileProblemMessages, EveryBoxEndsInItsWhatToDoWhole)
{
    const ScopedConfigHome config(program.path("config").string());
    Write("Rivozor/installed", "");
    std::filesystem::create_directories(program.path("Rivozor/RivozorCfg"));
    const std::string setting = program.path("Rivozor/RivozorCfg/Rivozor.ini").string();
    std::filesystem::create_symlink("/etc/rivozor/RivozorCfg/Rivozor.ini", setting);
    const std::string english = program.path("Lang/Rivozor/English.txt").string();
    platform::SetProgramFolder(program.path("Rivozor").string());
    const auto wide = [](const std::string& text) { return platform::DecodeCodePage(CP_UTF8, text); };
    const std::wstring package = wide(platform::PackageFileName());
    const std::vector<std::wstring> reinstall{GetLangText(IDS_FILE_PROBLEM_REINSTALL), L"sudo dpkg -i " + package,
                                              GetLangText(IDS_FILE_PROBLEM_APT_SOURCE),
                                              L"sudo apt install --reinstall rivozor"};
    const std::vector<std::wstring> restore{
        GetLangText(IDS_FILE_PROBLEM_RESTORE_SETTING), L"sudo rm /etc/rivozor/RivozorCfg/Rivozor.ini",
        L"sudo dpkg -i --force-confmiss " + package, GetLangText(IDS_FILE_PROBLEM_APT_SOURCE),
        L"sudo apt install --reinstall -o Dpkg::Options::=--force-confmiss rivozor"};
    const std::vector<std::string> reasons{"line 12: NVRPasswordKey= holds 3 characters, not 8",
                                           "line 31: NTPServer1= holds 300 characters, more than 259",
                                           "line 40: SerialSeriesShift= holds no number"};
    const std::vector<std::string> pictures{"button_ok_normal.png", "button_ok_hover.png", "button_ok_down.png",
                                            "button_close.png",     "frame_top.bmp",       "frame_bottom.bmp",
                                            "logo_large.jpg",       "tab_selected.png"};
    struct Kind {
        const char* name;
        std::function<std::wstring(size_t named, size_t more)> report;  // the box's first line
        std::vector<std::wstring> advice;
        std::vector<std::string> shown;  // how the reasons' lines in the box begin, in order
    };
    const auto faults = [&](const std::string& path, size_t named, size_t more) {
        platform::ReportFileFaults(path, {{}, {reasons.begin(), reasons.begin() + static_cast<long>(named)}, more});
    };
    std::vector<std::string> broken;
    for (const std::string& name : pictures)
        broken.push_back(name + ": ");
    const Kind kinds[] = {
        {"program-file", [&](size_t named, size_t more) { faults(english, named, more); return wide(english); },
         reinstall, reasons},
        {"site-setting",
         [&](size_t named, size_t more) {
             faults(setting, named, more);
             return FormatLangText2(IDS_FILE_PROBLEM_LINK, wide(setting), L"/etc/rivozor/RivozorCfg/Rivozor.ini");
         },
         restore, reasons},
        {"picture-folder",
         [&](size_t named, size_t more) {
             const std::string folder = "Rivozor/Skin" + std::to_string(named) + "-" + std::to_string(more);
             for (size_t i = 0; i < named + more; ++i)
                 Write(folder + "/" + pictures[i], kBinary);
             vudo::picture_manager& manager = vudo::get_picture_manager();
             const std::wstring skin = manager.folder();
             manager.set_folder(program.wide(folder));
             for (size_t i = 0; i < named + more; ++i)
                 EXPECT_EQ(manager.get_picture(wide(pictures[i])), nullptr);
             manager.set_folder(skin);
             // One picture is a box of its own, named by the picture.
             return program.wide(folder) + L"/" + (named + more > 1 ? L"" : wide(pictures[0]));
         },
         reinstall, broken},
    };
    std::string without;  // the boxes without a line of what to do
    std::string cut;      // those whose what to do is not whole
    size_t boxes = 0;
    for (const Kind& kind : kinds) {
        for (const auto& [reasons, omitted] : {std::pair<size_t, size_t>{1, 0}, {2, 0}, {3, 0}, {3, 5}}) {
            const size_t named = reasons;
            const size_t more = omitted;
            const std::string state = std::string("file-problem-") + kind.name + "-" +
                                      (more > 0 ? std::string("count") : std::to_string(named));
            SCOPED_TRACE(state);
            platform::ForgetFileProblems();
            ForgetFileProblemFolders();
            std::wstring head;
            const AnsweredBox box = Answer(state, [&] { head = kind.report(named, more); });
            ++boxes;
            EXPECT_EQ(box.control, box.text) << "the text control holds what the box draws";
            EXPECT_TRUE(box.fits) << platform::EncodeCodePage(CP_UTF8, box.text);
            EXPECT_TRUE(box.placed) << "the text above the buttons, the box on the screen";
            const std::vector<std::wstring> lines = Lines(box.text);
            if (std::find(lines.begin(), lines.end(), kind.advice.front()) == lines.end())
                without += " " + state;
            if (lines.size() < kind.advice.size() + 2 ||
                !std::equal(kind.advice.rbegin(), kind.advice.rend(), lines.rbegin())) {
                cut += " " + state;
                ADD_FAILURE() << "what to do is not whole: " << platform::EncodeCodePage(CP_UTF8, box.text);
                continue;
            }
            EXPECT_EQ(lines.front(), head);
            // Between the name and the advice: the reasons it holds whole, in order, then how
            // many faults it left out.
            const size_t between = lines.size() - 1 - kind.advice.size();
            size_t whole = 0;
            // A picture told alone is told under its own name, its reason without it.
            const bool alone = kind.shown == broken && named + more == 1;
            const auto begins = [&](size_t i) { return alone ? std::wstring() : wide(kind.shown[i]); };
            while (whole < between && whole < kind.shown.size() && lines[1 + whole].starts_with(begins(whole)) &&
                   lines[1 + whole].find(L"\u2026") == std::wstring::npos)
                ++whole;
            const size_t left_out = whole < between ? LeftOut(lines[between]) : 0;
            EXPECT_EQ(whole + (left_out > 0 ? 1 : 0), between) << platform::EncodeCodePage(CP_UTF8, box.text);
            EXPECT_EQ(whole + left_out, named + more) << platform::EncodeCodePage(CP_UTF8, box.text);
            if (more == 0) {
                EXPECT_EQ(whole, named) << "a box of a few reasons holds them all";
            }
        }
    }
    platform::SetProgramFolder("");
    EXPECT_TRUE(without.empty()) << "boxes without a line of what to do:" << without;
    EXPECT_TRUE(cut.empty()) << "boxes whose what to do is not whole:" << cut << " (of " << boxes << ")";
}

// The skin's layout itself damaged: the box that tells it is drawn without the skin, and is still
// titled as the skinned box is, with its OK labelled in the box's language; its advice whole.
TEST_P(LongFileProblemMessages, ABoxWithoutItsSkinIsTitledAndItsOkLabelled)
{
    const ScopedConfigHome config(program.path("config").string());
    Write("Rivozor/installed", "");
    Write("Rivozor/RivozorCfg/RivozorCfg.xml", kBinary);
    platform::SetProgramFolder(program.path("Rivozor").string());
    const std::wstring ok_words = GetParam() == 2052 ? L"\u786E\u5B9A" : L"OK";
    const AnsweredBox answered = Answer(
        "file-problem-without-skin",
        [&] { vudo::get_control_manager().load(program.wide("Rivozor/RivozorCfg/RivozorCfg.xml")); },
        [&](CDlgMessageBox& box) {
            const WindowShot shot(box.GetSafeHwnd());
            // The title: white words over the title band, where the skinned box has them.
            const RECT title = box.GetTitleRect();
            EXPECT_EQ(box.GetTitle(), CRivozorMan::Instance().GetProductName());
            size_t band = 0;
            size_t words = 0;
            for (int y = title.top; y < title.bottom; ++y)
                for (int x = title.left; x < title.right; ++x) {
                    const COLORREF colour = shot.At(x, y);
                    band += colour == RGB(46, 64, 92) ? 1 : 0;
                    words += colour == RGB(255, 255, 255) ? 1 : 0;
                }
            EXPECT_GT(band, 0u) << "no title band";
            EXPECT_GT(words, 20u) << "no title drawn";
            // OK: its words drawn inside its frame.
            auto* ok = dynamic_cast<CTsButtonST*>(box.GetDlgItem(IDOK));
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->GetText(), ok_words);
            const RECT place = box.GetChildRect(ok);
            size_t ink = 0;
            for (int y = place.top + 4; y < place.bottom - 4; ++y)
                for (int x = place.left + 4; x < place.right - 4; ++x)
                    ink += GetRValue(shot.At(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(ink, 10u) << "OK's frame is empty";
        });
    platform::SetProgramFolder("");
    EXPECT_TRUE(answered.fits);
    EXPECT_TRUE(answered.placed);
    const std::vector<std::wstring> lines = Lines(answered.text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), L"sudo apt install --reinstall rivozor");
}

INSTANTIATE_TEST_SUITE_P(Languages, LongFileProblemMessages, testing::Values(1033, 2052),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 1033 ? "en" : "zh"; });


// The zone tables are tzdata's: a damaged one is told, and nothing of it that is no zone or no
// country reaches the time page's tree.
TEST_F(BadFiles, TimeZoneTables)
{
    const std::string folder = "NVRTimeZones/DefSrvSysVersion/";
    const std::string zones = "CN\t+3114+12128\tAsia/Shanghai\n";
    const std::string countries = "CN\tChina\n";
    const auto load = [&] {
        CTimeZoneCtrl tables(program.path().string(), 9);
        tables.SetLanguage("");
        for (const auto& [region, tree_countries] : tables.GetZoneTree()) {
            EXPECT_EQ(region, "Asia");
            for (const auto& [country, cities] : tree_countries) {
                EXPECT_TRUE(country == "China" || country == "CN") << country;
                for (const auto& [city, record] : cities)
                    EXPECT_EQ(record.zone, "Asia/Shanghai");
            }
        }
    };
    Write(folder + "iso3166.tab", countries);
    const std::vector<BadFile> zone_tables{
        {"zone table", "sound", Shape::Bytes, "# a comment\n" + zones, false},
        {"zone table", "empty", Shape::Bytes, "", true, "holds no line of the form CODE"},
        {"zone table", "binary", Shape::Bytes, zones + kBinary + "/x\n", true, "line 2: not UTF-8 text"},
        {"zone table", "a long line", Shape::Bytes, zones + "CN\t+3114+12128\t" + std::string(1000, 'X') + "/Town\n",
         true, "line 2: longer than 255 characters"},
        {"zone table", "no coordinates", Shape::Bytes, zones + "XX\tAsia/Nowhere\n", true,
         "line 2: not a country code, coordinates and a zone"},
        {"zone table", "unreadable", Shape::Unreadable, zones, true, "Permission denied"},
    };
    Check(zone_tables, folder + "zone.tab", load);

    Write(folder + "zone.tab", zones);
    const std::vector<BadFile> country_tables{
        {"country table", "sound", Shape::Bytes, countries, false},
        {"country table", "empty", Shape::Bytes, "", true, "holds no line of the form CODE"},
        {"country table", "binary", Shape::Bytes, kBinary + "\n" + countries, true, "line 1: not UTF-8 text"},
        {"country table", "a long line", Shape::Bytes, "CN\t" + std::string(1000, 'C') + "\n", true,
         "line 1: longer than 255 characters"},
        {"country table", "unreadable", Shape::Unreadable, countries, true, "Permission denied"},
    };
    Check(country_tables, folder + "iso3166.tab", load);
}

// How a damaged file is told: one message and one line on standard error, however many of its
// lines are wrong, counting its faulty lines, saying first when nothing of it could be used, and
// in words that say what was found.
std::string Utf16Be(const std::string& ascii)
{
    std::string bytes = "\xFE\xFF";
    for (const char c : ascii) {
        bytes.push_back('\0');
        bytes.push_back(c);
    }
    return bytes;
}

// Bytes of no format, none of them '<', after two blank lines.
std::string Garbage(size_t size)
{
    std::string bytes = "\n\n";
    uint32_t state = 59;
    while (bytes.size() < size) {
        state = state * 1103515245u + 12345u;
        const char c = static_cast<char>(state >> 23);
        bytes.push_back(c == '<' ? 'x' : c);
    }
    return bytes;
}

TEST_F(BadFiles, ToldOnceInWordsAUserWeighs)
{
    std::string layout = "<module id=\"100\">\n<dialog id=\"100\" x=\"0\" y=\"0\" width=\"400\" height=\"300\"/>\n";
    for (int id = 1; id <= 300; ++id)
        layout += "<button id=\"" + std::to_string(id) + "\" x=\"1\" y=\"1\" width=\"20\" height=\"1000000\"/>\n";
    layout += "</module>\n";
    // 299 of them told: the button of the dialog's id is passed over, as the first entry of an id wins.
    const std::vector<BadFile> layouts{
        {"skin layout", "300 controls out of reach", Shape::Bytes, layout, true,
         "line 3: module 100, control 1: size 20 x 1000000 is outside 0 to 16384 pixels\nline 4: module 100, "
         "control 2"},
        {"skin layout", "300 controls out of reach, counted", Shape::Bytes, layout, true,
         "\nand 296 more faulty lines"},
        {"skin layout", "64 KiB of garbage", Shape::Bytes, Garbage(64 * 1024), true, "is not XML: line 3", false,
         "Error"},
    };
    Check(layouts, "RivozorCfg/RivozorCfg.xml",
          [&] { EXPECT_NE(vudo::create_control_resource(program.wide("RivozorCfg/RivozorCfg.xml")), nullptr); });

    const std::vector<BadFile> settings{
        {"settings", "a key of 300 characters", Shape::Bytes, "NVRPasswordKey=" + std::string(300, 'k') + "\n", true,
         "line 1: NVRPasswordKey= holds more than 259 characters", false, "\n"},
        {"settings", "a NUL in UTF-8 text", Shape::Bytes, std::string("\xEF\xBB\xBFNTPServer1=ntp\0.test\n", 22), true,
         "line 1: holds a zero byte", false, "UTF-8"},
        {"settings", "UTF-16BE", Shape::Bytes, Utf16Be("NVRPasswordKey=k7m2trzd\r\n"), true, "UTF-16BE", false,
         "not UTF-8 text"},
    };
    for (size_t i = 0; i < settings.size(); ++i) {
        const std::string name = "Told-" + std::to_string(i) + ".ini";
        Check({settings[i]}, name, [&] {
            SetRivozorSettingsFile(program.path(name).string());
            CheckNVRPasswordKey();
            ReadRivozorSetting("NTPServer1", "");
        });
    }

    const std::string folder = "NVRTimeZones/DefSrvSysVersion/";
    Write(folder + "iso3166.tab", "CN\tChina\n");
    std::string long_lines;
    for (int i = 0; i < 200; ++i)
        long_lines += "CN\t+3114+12128\t" + std::string(300, 'X') + "\n";
    const std::vector<BadFile> zone_tables{
        {"zone table", "200 long lines, none usable", Shape::Bytes, long_lines, true,
         "holds no line of the form CODE<tab>COORDINATES<tab>ZONE\nline 1: longer than 255 characters\n"
         "and 199 more faulty lines"},
    };
    Check(zone_tables, folder + "zone.tab", [&] {
        CTimeZoneCtrl tables(program.path().string(), 9);
        tables.SetLanguage("");
    });

    std::filesystem::create_directories(program.path("bin"));
    Write("Lang/Rivozor/Language.xml", "<lan><language id=\"1033\" name=\"English.txt\"/></lan>");
    std::string binary_lines;
    for (int i = 0; i < 250; ++i)
        binary_lines += kBinary + "\n";
    const std::vector<BadFile> languages{
        {"English file", "250 binary lines", Shape::Bytes, binary_lines, true,
         "holds no line of the form KEY==text\nline 1: not UTF-8 text\nholds 0 of the " +
             std::to_string(textkeys::AllLangKeys().size()) +
             " texts the program shows: the others are the program's own English where the chosen language lacks them "
             "too\nand 249 more faulty lines"},
    };
    // Named by the path a user would type, not by the program's way to it through bin/..
    Check(languages, "Lang/Rivozor/English.txt", [&] {
        vudo::start_languages(program.wide("bin"), 1033, 1033);
        vudo::get_language_manager().set_folder(L"", L"");
    });
}

// A picture name far longer than any file name: named shortened in the middle, its reason whole.
TEST_F(BadFiles, AVeryLongPictureNameIsShortened)
{
    const std::wstring name = std::wstring(10000, L'p') + L".png";
    testing::internal::CaptureStderr();
    RunBounded("a long picture name", [&] {
        vudo::picture_manager& manager = vudo::get_picture_manager();
        manager.set_folder(program.wide("RivozorSkin"));
        EXPECT_EQ(manager.get_picture(name), nullptr);
        manager.set_folder(L"");
    });
    const std::string printed = testing::internal::GetCapturedStderr();
    ExpectOneLineAFile(printed, 1);
    EXPECT_NE(printed.find("/RivozorSkin/ppp"), std::string::npos) << printed.substr(0, 300);
    EXPECT_NE(printed.find("p\u2026p"), std::string::npos) << printed.substr(0, 300);
    EXPECT_NE(printed.find("ppp.png: File name too long\n"), std::string::npos) << printed.substr(0, 300);
    EXPECT_EQ(platform::ReportedFileProblems().size(), 1u);
}

// A file read from the user's own store, in place of the program's, is named as the user's copy.
TEST_F(BadFiles, AUsersOwnCopyIsNamedAsSuch)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", program.path("config").c_str(), 1);
    Write("config/rivozor/RivozorCfg/LangID.ini", "LANGI");
    int id = 0;
    EXPECT_FALSE(ReadLangIdFileA(program.path("config/rivozor/RivozorCfg/LangID.ini").c_str(), &id));
    if (before.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    const std::vector<platform::FileProblem> told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().remedy, platform::FileRemedy::OwnCopy);
    EXPECT_EQ(told.front().what, "holds no LANGID=<language id>");
}

}  // namespace

// The one reader of the installation's XML files and the files those lists name: each fault is
// told once, in one message naming the file to blame. Rows whose file is unreadable run the load
// in a thread whose file-system user is nobody (setfsuid holds for the calling thread alone):
// the tests run as root, which reads any file.
namespace {
namespace xmlfiles {

constexpr uid_t kNobody = 65534;
const std::string kUnreadable = "\x01unreadable";  // in place of a file's bytes: mode 000

struct XmlCase {
    const char* kind;  // the loader, by the file it starts from
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // in a fresh program folder
    std::string told;  // the file the one message names; empty: none
    std::string says = {};  // what that message says besides the file's name
    size_t servers = 0;     // the directory servers offered afterwards
};

std::string Padded(const std::string& xml)
{
    return xml + "<!--" + std::string(vudo::kMaxXmlFileBytes, ' ') + "-->\n";
}

const std::string kDeclared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kList = kDeclared + "<lan>\n<language id=\"1033\" name=\"English.txt\"/>\n"
                                      "<language id=\"2052\" name=\"Chinese.txt\"/>\n</lan>\n";
const std::string kLayout = kDeclared + "<module id=\"100\">\n<dialog id=\"100\" x=\"0\" y=\"0\" width=\"400\" "
                                        "height=\"300\"/>\n<button id=\"7\" x=\"1\" y=\"1\" width=\"20\" "
                                        "height=\"20\" text=\"IDS_OK\"/>\n</module>\n";
const std::string kServers = "[main]\nservernum=1\n[server_1]\nurl=127.0.0.1\nname=first\n";
const std::string kIndex = "<lan><language id=\"9\" name=\"DServer_en.ini\"/>"
                           "<language id=\"2052\" name=\"DServer_zh.ini\"/></lan>";

std::string EveryText()
{
    std::u16string every;
    for (const std::wstring& key : textkeys::AllLangKeys())
        every += std::u16string(key.begin(), key.end()) + u"==text\r\n";
    return Utf16(every);
}

const std::vector<XmlCase>& Cases()
{
    static const std::string english = EveryText();
    static const std::vector<XmlCase> cases{
        {"language list", "names a missing Chinese file",
         {{"Lang/Rivozor/Language.xml", kList}, {"Lang/Rivozor/English.txt", english}}, "Lang/Rivozor/Language.xml",
         "names Chinese.txt for language 2052, but there is no such file"},
        {"language list", "names a missing English file",
         {{"Lang/Rivozor/Language.xml", kDeclared + "<lan><language id=\"1033\" name=\"English.txt\"/></lan>"}},
         "Lang/Rivozor/Language.xml", "names English.txt for language 1033"},
        {"language list", "lists no language",
         {{"Lang/Rivozor/Language.xml", kDeclared + "<!-- The languages -->\n<lan></lan>\n"}},
         "Lang/Rivozor/Language.xml", "lists no language"},
        {"language list", "a byte that is not UTF-8",
         {{"Lang/Rivozor/Language.xml", kDeclared + "<lan>\n<language id=\"1033\" name=\"Fran\xE7" "ais.txt\"/>\n</lan>"}},
         "Lang/Rivozor/Language.xml", "line 3 holds bytes that are not UTF-8"},
        {"language list", "a zero byte",
         {{"Lang/Rivozor/Language.xml", kList + std::string("\0<lan/>", 7)}, {"Lang/Rivozor/English.txt", english},
          {"Lang/Rivozor/Chinese.txt", english}},
         "Lang/Rivozor/Language.xml", "line 6 holds a zero byte"},
        {"language list", "UTF-16", {{"Lang/Rivozor/Language.xml", Utf16(u"<lan><language id=\"1033\"/></lan>")}},
         "Lang/Rivozor/Language.xml", "is UTF-16 text"},
        {"language list", "over the size",
         {{"Lang/Rivozor/Language.xml", Padded(kList)}, {"Lang/Rivozor/English.txt", english},
          {"Lang/Rivozor/Chinese.txt", english}},
         "Lang/Rivozor/Language.xml", "not read"},
        {"language list", "unreadable", {{"Lang/Rivozor/Language.xml", kUnreadable}}, "Lang/Rivozor/Language.xml",
         "Permission denied"},
        {"language list", "an unreadable Chinese file",
         {{"Lang/Rivozor/Language.xml", kList}, {"Lang/Rivozor/English.txt", english},
          {"Lang/Rivozor/Chinese.txt", kUnreadable}},
         "Lang/Rivozor/Chinese.txt", "Permission denied"},
        {"language list", "sound",
         {{"Lang/Rivozor/Language.xml", kList}, {"Lang/Rivozor/English.txt", english},
          {"Lang/Rivozor/Chinese.txt", english}},
         ""},
        {"skin layout", "no module", {{"RivozorCfg/RivozorCfg.xml", kDeclared + "<!-- The skin layout -->\n"}},
         "RivozorCfg/RivozorCfg.xml", "holds no module with a control"},
        {"skin layout", "modules inside a root",
         {{"RivozorCfg/RivozorCfg.xml", "<skin>" + kLayout.substr(kDeclared.size()) + "</skin>"}},
         "RivozorCfg/RivozorCfg.xml", "holds no module with a control"},
        {"skin layout", "a byte that is not UTF-8",
         {{"RivozorCfg/RivozorCfg.xml", kDeclared + "<module id=\"100\">\n<static id=\"9\" text=\"caf\xE9 au lait\"/>\n" +
                                            kLayout.substr(kLayout.find("<dialog"))}},
         "RivozorCfg/RivozorCfg.xml", "line 3 holds bytes that are not UTF-8"},
        {"skin layout", "over the size", {{"RivozorCfg/RivozorCfg.xml", Padded(kLayout)}}, "RivozorCfg/RivozorCfg.xml",
         "more than the 4 MiB"},
        {"skin layout", "unreadable", {{"RivozorCfg/RivozorCfg.xml", kUnreadable}}, "RivozorCfg/RivozorCfg.xml",
         "Permission denied"},
        {"skin layout", "sound", {{"RivozorCfg/RivozorCfg.xml", kLayout}}, ""},
        {"skin pictures", "the layout names a missing picture",
         {{"RivozorCfg/RivozorCfg.xml", kDeclared + "<module id=\"100\"><button id=\"7\" pic=\"button.bmp\"/></module>"},
          {"RivozorSkin/other.bmp", ""}},
         "RivozorCfg/RivozorCfg.xml", "names button.bmp as a picture, but there is no such file"},
        {"directory-server index", "names a missing list", {{"DServer/DServer.xml", kIndex}}, "DServer/DServer.xml",
         "names DServer_zh.ini for language 2052"},
        {"directory-server index", "lists no language",
         {{"DServer/DServer.xml", "<lan><server id=\"9\" name=\"DServer_en.ini\"/></lan>"},
          {"DServer/DServer_en.ini", kServers}},
         "DServer/DServer.xml", "lists no language"},
        {"directory-server index", "unreadable", {{"DServer/DServer.xml", kUnreadable}}, "DServer/DServer.xml",
         "Permission denied"},
        {"directory-server index", "an unreadable Chinese list",
         {{"DServer/DServer.xml", kIndex}, {"DServer/DServer_en.ini", kServers},
          {"DServer/DServer_zh.ini", kUnreadable}},
         "DServer/DServer_zh.ini", "Permission denied", 1},
        {"directory-server index", "a folder for the Chinese list",
         {{"DServer/DServer.xml", kIndex}, {"DServer/DServer_en.ini", kServers}, {"DServer/DServer_zh.ini/x", ""}},
         "DServer/DServer_zh.ini", "is a folder", 1},
        {"time-zone index", "names a missing text file",
         {{"NVRTimeZones/timezone.xml", "<lan><language id=\"2052\" name=\"timezone_zh.txt\"/></lan>"}},
         "NVRTimeZones/timezone.xml", "names timezone_zh.txt for language 2052"},
    };
    return cases;
}

// Each loader starts from the program folder as the program does, in Chinese with English
// behind it, and holds what the program shows when the file is told.
void Load(const XmlCase& row, const TempFolder& program)
{
    const std::string kind = row.kind;
    const bool told = !row.told.empty();
    if (kind == "language list") {
        const vudo::started_languages loaded = vudo::start_languages(program.wide("bin"), 2052, 1033);
        EXPECT_EQ(loaded.current, told ? 0 : 2052);
        vudo::get_language_manager().set_folder(L"", L"");
    } else if (kind == "skin layout") {
        const auto layout = vudo::create_control_resource(program.wide("RivozorCfg/RivozorCfg.xml"));
        EXPECT_EQ(layout->find(100, 7) == nullptr, told);
    } else if (kind == "skin pictures") {
        vudo::get_control_manager().load(program.wide("RivozorCfg/RivozorCfg.xml"));
        vudo::get_picture_manager().set_folder(program.wide("RivozorSkin"));
        EXPECT_EQ(vudo::get_picture_manager().get_picture(vudo::get_control_manager().get_picture_name(100, 7)), nullptr);
        vudo::get_picture_manager().set_folder(L"");
        vudo::get_control_manager().load(L"");
    } else if (kind == "directory-server index") {
        std::vector<std::wstring> names;
        CDServer(program.wide(), 2052).GetNames(names);
        // A list that cannot be read is passed over for the English one, with a word.
        EXPECT_EQ(names, std::vector<std::wstring>(row.servers, L"first"));
    } else {
        CTimeZoneCtrl zones(program.path().string(), 2052);
        zones.SetLanguage("");
    }
}

// Writes the row's files into a fresh program folder, loads it and holds the one message.
void CheckRow(const XmlCase& row)
{
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_exec);
    std::filesystem::create_directories(folder.path("bin"));  // the program's own folder, beside Lang
    bool unreadable = false;
    for (const auto& [name, bytes] : row.files) {
        std::filesystem::create_directories(folder.path(name).parent_path());
        folder.write(name, bytes == kUnreadable ? "<lan/>" : bytes);
        if (bytes == kUnreadable)
            std::filesystem::permissions(folder.path(name), std::filesystem::perms::none);
        unreadable = unreadable || bytes == kUnreadable;
    }
    platform::ForgetFileProblems();
    testing::internal::CaptureStderr();
    RunBounded(std::string(row.kind) + ", " + row.name, [&] {
        const int before = setfsuid(unreadable ? kNobody : static_cast<uid_t>(-1));
        Load(row, folder);
        setfsuid(static_cast<uid_t>(before));
    });
    ExpectOneLineAFile(testing::internal::GetCapturedStderr(), row.told.empty() ? 0 : 1);
    const std::vector<platform::FileProblem> told = platform::ReportedFileProblems();
    if (row.told.empty()) {
        EXPECT_TRUE(told.empty()) << told.front().path << ": " << told.front().what;
        return;
    }
    ASSERT_EQ(told.size(), 1u) << (told.empty() ? "" : told.back().path + ": " + told.back().what);
    EXPECT_TRUE(told.front().path.ends_with(row.told)) << told.front().path;
    EXPECT_NE(told.front().what.find(row.says), std::string::npos) << told.front().what;
}

TEST_F(BadFiles, XmlFilesAndTheFilesTheyName)
{
    for (const XmlCase& row : Cases()) {
        SCOPED_TRACE(std::string(row.kind) + ", " + row.name);
        CheckRow(row);
    }
}

}  // namespace xmlfiles
}  // namespace
