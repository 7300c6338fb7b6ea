#pragma once
// The four tab pages of the main windows: process-wide objects made on first use, without a
// parent, moved into the main window that shows them.

#include "ui/messages.h"

class CDialogChild;

enum TabBit : unsigned long {
    kTabRealtime = 1,
    kTabPlayback = 2,
    kTabConfig = 4,
    kTabLog = 8,
};

// The page object of a tab bit (made when needed); null for any other value.
CDialogChild* GetTabPage(unsigned long bit);
// The dialog id of a tab bit's page; 0 for any other value.
UINT TabPageDialog(unsigned long bit);
// The language key of a tab bit's title; null for any other value.
const wchar_t* TabTitleKey(unsigned long bit);

void RecreateRealtimePage();
void RecreatePlaybackPage();
void RecreateConfigPage();
// Deletes the four pages (playback, real-time, configuration, log) at the end of the run.
void DestroyTabPages();
