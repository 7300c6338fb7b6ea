#pragma once

// Hooking a page that shows the camera tree to the hub: it hears which page is active, the
// replies to its commands and changes of the camera list.

#include "CNVRCameraList.h"
#include "CNVRCommand.h"

template <class Page>
void AdviseCameraListPage(Page* page)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRSetActiveSink>(page);
    hub.Advise<CNVRCommandSink>(page);
    CNVRCameraList::Instance().Advise(page);
}

template <class Page>
void UnadviseCameraListPage(Page* page)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRSetActiveSink>(page);
    hub.Unadvise<CNVRCommandSink>(page);
    CNVRCameraList::Instance().Unadvise(page);
}
