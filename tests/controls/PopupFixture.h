/*
 * Gives popup tests a throwaway program tree, a framework started on it, and ways to act on a
 * popup from inside its own modal loop. A test builds ProgramFolder first, queues its work with
 * WhileModal and then calls DoModal, whose loop runs that work; the work has to end the popup, or
 * DoModal does not return.
 */
#pragma once
// A program folder as the installer lays it out (languages, skin pictures and layout linked
// from the build), started in English or Simplified Chinese; popups run modally inside it and
// leave their photographs beside the test binary.

#include "ControlHosts.h"
#include "TempFolder.h"
#include "WindowShot.h"

#include "CDialogPopup.h"
#include "LangChoice.h"
#include "framework_startup.h"
#include "platform/files/files.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace popup_test {

inline constexpr int kEnglish = 1033;
inline constexpr int kChinese = 2052;

class ProgramFolder {
public:
    explicit ProgramFolder(int language_id)
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_root.path("Lang"));
        fs::create_directories(m_root.path("bin/RivozorCfg"));
        fs::create_directory_symlink(fs::path(RIVOZOR_RESOURCES) / "Lang/Rivozor", m_root.path("Lang/Rivozor"));
        fs::create_directory_symlink(fs::path(RIVOZOR_SHIPPED_SKIN), m_root.path("bin/RivozorSkin"));
        // Copied where the other two are linked: one test rewrites this layout and LangID.ini is
        // written beside it, so a link would carry those writes into the shared resources.
        fs::copy_file(fs::path(RIVOZOR_RESOURCES) / "RivozorCfg/RivozorCfg.xml", m_root.path("bin/RivozorCfg/RivozorCfg.xml"));
        platform::SetProgramFolder(bin().string());
        InstallControlHosts();
        vudo::start_framework(bin().wstring(), language_id, kEnglish, [](int id) {
            return std::wstring(id == kChinese ? L"Noto Sans CJK SC" : L"DejaVu Sans");
        });
        m_suffix = language_id == kChinese ? "zh" : "en";
    }
    ~ProgramFolder()
    {
        // Undoes the constructor in reverse. m_root is a member, so it is destroyed only after
        // this body, when the framework has let go of the folder.
        vudo::reset_framework();
        RemoveControlHosts();
        platform::SetProgramFolder("");
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::filesystem::path bin() const { return m_root.path("bin"); }
    std::filesystem::path choice_file() const { return bin() / "RivozorCfg/LangID.ini"; }
    // "<module>-<state>-<en|zh>.png" beside the test binary.
    void Photograph(HWND window, int module, const std::string& state) const
    {
        const WindowShot shot(window);
        const std::string name = std::to_string(module) + "-" + state + "-" + m_suffix + ".png";
        EXPECT_TRUE(shot.SavePng(std::string(RIVOZOR_SHOT_DIR) + "/" + name)) << name;
    }

private:
    vudo::test::TempFolder m_root;
    std::string m_suffix;
};

// Runs `step` from inside the innermost modal loop, once it is running.
inline void WhileModal(std::function<void(CDialogPopup&)> step)
{
    // Queued before DoModal because DoModal blocks. What the step captures by reference must live
    // until DoModal returns. The assertion leaves only this lambda, and keeps the count of 0 from
    // wrapping in the index below.
    platform::ScheduleTimerAfter(0, [step = std::move(step)] {
        ASSERT_GT(CDialogPopup::GetModalCount(), 0u);
        step(*CDialogPopup::GetModalAt(static_cast<std::uint32_t>(CDialogPopup::GetModalCount() - 1)));
    });
}

inline void Press(CDialogPopup& box, int id)
{
    CWnd* button = box.GetDlgItem(id);
    // SendMessage returns after the popup has handled the click, so a caller can check the outcome
    // on its next line.
    box.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
}

inline bool Key(CWnd& window, WPARAM key)
{
    MSG message{};
    message.hwnd = window.GetSafeHwnd();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    return window.PreTranslateMessage(&message) != FALSE;
}

} // namespace popup_test
