/*
 * Compares a page's type with the hub's shared ActivePage and shows or hides its window
 * accordingly.
 */
#include "ActivePageShow.h"

#include "CNVRCommand.h"
#include "ui/CWnd.h"

bool ShowIfActivePage(CWnd* page, int pageType)
{
    if (!IsValidWindow(page))
        return false;
    if (CNVRCommand::Instance().ActivePage != pageType) {
        page->ShowWindow(SW_HIDE);
        return false;
    }
    page->ShowWindow(SW_SHOW);
    return true;
}
