// The application object's run: status, command line, and an exception that reaches the event
// loop inside the modal main loop unwinding InitInstance's scopes.
#include "platform/files/runtime_folder.h"
#include "platform/windows/event_loop.h"
#include "ui/CDialog.h"
#include "ui/CWinApp.h"
#include "ui/file_dialogs.h"
#include "ui/menus.h"
#include "UserInput.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class App : public CWinApp {
public:
    bool init_result = false;
    bool throw_in_loop = false;
    bool menu_open_at_fault = false;
    bool menu_was_open = false;
    int exit_status = 7;
    int scope_ended = 0;
    int exits = 0;
    INT_PTR modal_result = 0;
    std::wstring seen_command_line;

    BOOL InitInstance() override
    {
        seen_command_line = m_lpCmdLine;
        if (!throw_in_loop)
            return init_result ? TRUE : FALSE;
        struct Scope {
            int& ended;
            ~Scope() { ++ended; }
        } scope{scope_ended};
        CDialog main_window(0, nullptr);
        m_pMainWnd = &main_window;
        if (menu_open_at_fault) {
            // The fault comes while the toolkit's menu runs its own loop over the main window.
            platform::PostToUiThread([this, &main_window] {
                platform::PostToUiThread([this] {
                    menu_was_open = QApplication::activePopupWidget() != nullptr;
                    throw std::runtime_error("fault under a menu");
                });
                const HMENU menu = CreatePopupMenu();
                AppendMenuW(menu, MF_STRING, 106, L"Move");
                TrackPopupMenu(menu, TPM_RETURNCMD, 30, 30, 0, main_window.GetSafeHwnd(), nullptr);
                DestroyMenu(menu);
            });
        } else {
            platform::PostToUiThread([] { throw std::runtime_error("fault in a handler"); });
        }
        modal_result = main_window.DoModal();
        return FALSE;
    }
    int ExitInstance() override
    {
        ++exits;
        return exit_status;
    }
};

// A run that ends without its user (a signal): the main window's modal loop, a popup's over it
// and the toolkit's file chooser opened from that popup all return, the chooser cancelled.
TEST(WinApp, EndAllModalLoopsReturnsEveryModalLoopTheFileChoosersToo)
{
    CDialog main_window(0, nullptr);
    INT_PTR popup_result = 0;
    INT_PTR chooser_result = 0;
    bool chooser_shown = false;
    platform::PostToUiThread([&] {
        CDialog popup(0, &main_window);
        platform::PostToUiThread([&] {
            CFileDialog chooser(FALSE, L"txt", L"log.txt", 0, L"Text(*.txt)|*.txt||", &popup);
            platform::PostToUiThread([&] {
                chooser_shown = uidrive::FileChooserShown();
                EndAllModalLoops();
            });
            chooser_result = chooser.DoModal();
        });
        popup_result = popup.DoModal();
    });
    main_window.DoModal();
    // Whatever did not run inside the loops runs while what it names still lives.
    platform::ProcessEvents();
    EXPECT_TRUE(chooser_shown);
    EXPECT_EQ(chooser_result, IDCANCEL);
    EXPECT_NE(popup_result, IDOK);
    EXPECT_EQ(main_window.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(uidrive::FileChooserShown());
}

TEST(WinApp, FalseFromInitInstanceGivesExitInstanceStatus)
{
    App app;
    EXPECT_EQ(AfxGetApp(), &app);
    app.SetCommandLine(L"-l2052 x");
    EXPECT_EQ(app.Main(), 7);
    EXPECT_EQ(app.seen_command_line, L"-l2052 x");
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(AfxGetInstanceHandle(), app.m_hInstance);
}

TEST(WinApp, RunEndsAtPostQuitMessage)
{
    App app;
    app.init_result = true;
    platform::PostToUiThread([] { PostQuitMessage(3); });
    EXPECT_EQ(app.Main(), 7) << "ExitInstance decides the status";
    EXPECT_EQ(app.exits, 1);
}

TEST(WinApp, ExceptionInTheModalLoopUnwindsInitInstance)
{
    App app;
    app.throw_in_loop = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Main(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rivozor: unhandled exception: fault in a handler\n");
    EXPECT_EQ(app.scope_ended, 1);
    EXPECT_EQ(app.exits, 1) << "ExitInstance still runs";
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The handler is the default one again: the next exception would end the process, so the
    // test only checks the application can run again.
    App again;
    EXPECT_EQ(again.Main(), 7);
}

// Outside an application's run, an exception that reaches the event loop ends the process with
// one line, under the command's name as every line of the program's.
TEST(WinApp, ExceptionOutsideARunEndsTheProcessWithOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The end leaves no exit handler to remove it.
            platform::RemovePrivateRuntimeFolder();
            platform::PostToUiThread([] { throw std::runtime_error("fault in a handler"); });
            platform::ProcessEvents();
        },
        testing::ExitedWithCode(1), "^rivozor: unhandled exception in event dispatch: fault in a handler\n$");
}

// The fault ended the run's loops, not the toolkit's: a later run (the next test, or cleanup
// that waits) enters its loops as before.
TEST(WinApp, LoopsEnteredAfterAnExceptionEndedTheRunStillRun)
{
    App app;
    app.throw_in_loop = true;
    ASSERT_EQ(app.Main(), 1);
    CDialog popup(0, nullptr);
    platform::PostToUiThread([&] { popup.EndDialog(IDOK); });
    EXPECT_EQ(popup.DoModal(), IDOK);
    bool posted_ran = false;
    platform::PostToUiThread([&] { posted_ran = true; });
    EXPECT_TRUE(platform::ProcessEventsUntil([&] { return posted_ran; }, 10000));
}

TEST(WinApp, ExceptionUnderAnOpenMenuClosesTheMenuToo)
{
    App app;
    app.throw_in_loop = true;
    app.menu_open_at_fault = true;
    EXPECT_EQ(app.Main(), 1);
    EXPECT_TRUE(app.menu_was_open);
    EXPECT_EQ(app.scope_ended, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
