#pragma once

// Hooking a page that shows the camera tree to the hub: it hears which page is active, the
// replies to its commands and changes of the camera list.

#include "CNVRCameraList.h"
#include "NVRPageSinks.h"

template <class Page>
void AdviseCameraListPage(Page* page)
{
    AdviseNVRPage(page);
    CNVRCameraList::Instance().Advise(page);
}

template <class Page>
void UnadviseCameraListPage(Page* page)
{
    UnadviseNVRPage(page);
    CNVRCameraList::Instance().Unadvise(page);
}
