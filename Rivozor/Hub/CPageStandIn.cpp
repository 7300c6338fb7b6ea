/*
 * Shows or hides a placeholder page whenever the hub announces its active page, listening from
 * construction to destruction.
 */
#include "CPageStandIn.h"

#include "CNVRCommand.h"

#include <algorithm>

CPageStandIn::CPageStandIn(UINT dialog_id, CWnd* parent, std::initializer_list<int> page_types)
    : CDialogChild(dialog_id, parent), m_pageTypes(page_types)
{
    CNVRCommand::Instance().Advise<CNVRSetActiveSink>(this);
}

CPageStandIn::~CPageStandIn()
{
    CNVRCommand::Instance().Unadvise<CNVRSetActiveSink>(this);
}

void CPageStandIn::OnSetActive()
{
    // Listening starts in the constructor, so a broadcast can arrive before the window has been
    // created.
    if (!IsValidWindow(this))
        return;
    const int page = CNVRCommand::Instance().ActivePage;
    const bool mine = std::find(m_pageTypes.begin(), m_pageTypes.end(), page) != m_pageTypes.end();
    ShowWindow(mine ? SW_SHOW : SW_HIDE);
}
