#pragma once

// Showing a page only while it is the hub's active page.

class CWnd;

// Shows page when pageType is the active page and hides it otherwise. False when page has no
// window (nothing is shown or hidden then) or was hidden.
bool ShowIfActivePage(CWnd* page, int pageType);
