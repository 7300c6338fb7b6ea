/*
 * Runs start_framework on a program folder built in a temporary directory and looks at what the
 * process-wide language, control and picture managers then hold. The fixture writes the skin's
 * control list; each test decides where the language files stand, or that there are none. The
 * chooser records the language it was asked a face for, which shows whether the current or the
 * fallback language decided. The managers outlive a test, so reset_framework ends each one.
 */
#include "INVRPath.h"
#include "TempFolder.h"
#include "control_manager.h"
#include "framework_startup.h"
#include "language_manager.h"
#include "picture_manager.h"
#include "platform/files/file_problems.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A program folder "bin" with its skin, and language folders beside it.
class FrameworkStartup : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root.path("bin/RivozorCfg"));
        std::filesystem::create_directories(root.path("bin/RivozorSkin"));
        root.write("bin/RivozorCfg/RivozorCfg.xml", "<module id=\"185\"><button id=\"1\" x=\"4\" text=\"IDS_OK\"/></module>");
        program = root.wide("bin");
    }

    // Writes the same list and two texts into whichever folder a test names, so that tests differ
    // just in where the languages are found.
    void WriteLanguages(const std::string& folder)
    {
        std::filesystem::create_directories(root.path(folder));
        root.write(folder + "/Language.xml",
                   "<lan><language id=\"1033\" name=\"English.txt\"/><language id=\"4\" name=\"Chinese.txt\"/></lan>");
        root.write(folder + "/English.txt", "IDS_OK == OK\r\n");
        root.write(folder + "/Chinese.txt", "IDS_OK == \xE5\xA5\xBD\r\n");
    }

    void TearDown() override { vudo::reset_framework(); }

    vudo::test::TempFolder root;
    std::wstring program;
    // Starts at -1, which no test expects, so a chooser that was not called shows.
    int asked_face_for = -1;
    vudo::face_chooser chooser = [this](int id) {
        asked_face_for = id;
        return std::wstring(L"DejaVu Sans");
    };
};

TEST_F(FrameworkStartup, LoadsLanguagesSkinAndPictures)
{
    WriteLanguages("Lang/Rivozor");
    // 2052 is not listed: the language manager serves it from its primary language's file (4).
    const vudo::started_languages loaded = vudo::start_framework(program, 2052, 1033, chooser);
    EXPECT_EQ(loaded.current, 2052);
    EXPECT_EQ(loaded.fallback, 1033);
    EXPECT_EQ(asked_face_for, 2052);
    EXPECT_EQ(vudo::get_language_manager().get_text(L"IDS_OK"), L"\u597d");
    EXPECT_EQ(vudo::get_control_manager().get_rect(185, 1).left, 4);
    EXPECT_EQ(vudo::get_picture_manager().folder(), program + L"\\RivozorSkin");

    vudo::reset_framework();
    // With the controls dropped, the lookup that gave a rectangle before now gives one whose right
    // is -1.
    EXPECT_EQ(vudo::get_control_manager().get_rect(185, 1).right, -1);
    EXPECT_EQ(vudo::get_language_manager().get_text(L"IDS_OK"), L"OK");
    EXPECT_EQ(vudo::get_picture_manager().folder(), vudo::get_path().get_folder() + L"\\");
}

TEST_F(FrameworkStartup, FallsBackToTheLangFolder)
{
    WriteLanguages("Lang");
    const vudo::started_languages loaded = vudo::start_framework(program, 1041, 1033, chooser);
    // Neither 1041 nor its primary language (1041 & 0x3FF = 17) is listed, so no current language
    // is loaded and the face is asked for the fallback.
    EXPECT_EQ(loaded.current, 0);
    EXPECT_EQ(loaded.fallback, 1033);
    EXPECT_EQ(asked_face_for, 1033);
    EXPECT_EQ(vudo::get_language_manager().get_text(L"IDS_OK"), L"OK");
}

// No language file anywhere: the program's own English texts, and the list's message says so.
TEST_F(FrameworkStartup, NoLanguagesAnywhere)
{
    // The problems are kept for the whole process; ones told by earlier tests would spoil the
    // count below.
    platform::ForgetFileProblems();
    const vudo::started_languages loaded = vudo::start_framework(program, 2052, 1033, chooser);
    EXPECT_EQ(loaded.current, 0);
    // The fallback is reported as 1033 although no file was read for it, because the built-in
    // texts are English.
    EXPECT_EQ(loaded.fallback, 1033);
    EXPECT_EQ(asked_face_for, 1033);
    EXPECT_EQ(vudo::get_language_manager().get_text(L"IDS_OK"), L"OK");
    const std::vector<platform::FileProblem> told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].path.ends_with("Lang/Rivozor/Language.xml")) << told[0].path;
    EXPECT_EQ(told[0].what, "missing, so the program's own English texts are shown");
    platform::ForgetFileProblems();
    // Missing languages do not stop the rest of the start: the skin's controls are loaded all the
    // same.
    EXPECT_EQ(vudo::get_control_manager().get_text_key(185, 1), L"IDS_OK");
}

} // namespace
