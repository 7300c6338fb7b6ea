/*
 * Posts a task to the UI thread that finds the last modal popup, copies its text, measures it,
 * saves a picture and presses OK, leaving the results in the caller's SeenBox.
 */
#include "AnsweredBox.h"

#include "CDlgMessageBox.h"
#include "FontDefinitions.h"
#include "SkinFont.h"
#include "UserInput.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

namespace shelltest {

namespace {

bool TextFits(CDlgMessageBox& box, const std::wstring& text)
{
    const RECT area = box.GetChildRect(box.GetDlgItem(CDlgMessageBox::kTextArea));
    CDC* dc = box.GetDC();
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), GetSkinFont(vudo::Font_Normal_Text::kId)->GetSafeHandle());
    RECT wrapped = area;
    ::DrawTextW(dc->GetSafeHdc(), text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc->GetSafeHdc(), old);
    box.ReleaseDC(dc);
    const RECT ok = box.GetChildRect(box.GetDlgItem(IDOK));
    RECT window{};
    ::GetWindowRect(box.GetSafeHwnd(), &window);
    // DT_CALCRECT keeps the given width unless a single word is wider, and then moves the right
    // edge out, so both that edge and the height are compared.
    return wrapped.right <= area.right && wrapped.bottom - wrapped.top <= area.bottom - area.top &&
           area.bottom <= ok.top && window.left >= 0 && window.right <= ::GetSystemMetrics(SM_CXSCREEN) &&
           window.bottom <= ::GetSystemMetrics(SM_CYSCREEN);
}

}  // namespace

void AnswerTheBox(SeenBox& seen, const std::string& picture)
{
    // seen is held by reference and must outlive the posted task; picture is copied.
    platform::PostToUiThread([&seen, picture] {
        const size_t open = CDialogPopup::GetModalCount();
        auto* box = open > 0 ? dynamic_cast<CDlgMessageBox*>(CDialogPopup::GetModalAt(open - 1)) : nullptr;
        // Set before the null check, so that waiting on it also ends when no box is found.
        seen.done = true;
        if (box == nullptr) {
            ADD_FAILURE() << "no box";
            return;
        }
        seen.text = box->GetMessageText();
        seen.fits = TextFits(*box, seen.text);
        EXPECT_TRUE(uidrive::SavePng(box->GetSafeHwnd(), picture));
        uidrive::Click(::GetDlgItem(box->GetSafeHwnd(), IDOK));
    });
}

}  // namespace shelltest
