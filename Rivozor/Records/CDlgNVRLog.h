#pragma once
// The log tab page of the main window (dialog 193). Its log view comes with the log pages;
// until then the page is the empty frame it is placed in. The object outlives a rebuild of the
// main windows; its window is made again when the tab is shown next.

#include "CDialogChild.h"

class CDlgNVRLog : public CDialogChild {
public:
    enum { IDD = 193 };
    CDlgNVRLog();
};
