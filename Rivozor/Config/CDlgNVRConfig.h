#pragma once
// The configuration tab page of the main window (dialog 157). Its areas come with the
// configuration pages; until then the page is the empty frame they are placed in.

#include "CDialogChild.h"

class CDlgNVRConfig : public CDialogChild {
public:
    enum { IDD = 157 };
    CDlgNVRConfig();
};
