#pragma once

// Hooking a page to the hub: it hears which page is active and the replies to its commands.

#include "CNVRCommand.h"

template <class Page>
void AdviseNVRPage(Page* page)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRSetActiveSink>(page);
    hub.Advise<CNVRCommandSink>(page);
}

template <class Page>
void UnadviseNVRPage(Page* page)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRSetActiveSink>(page);
    hub.Unadvise<CNVRCommandSink>(page);
}
