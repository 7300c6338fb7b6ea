#pragma once
// The round Tab takes through a page of the configuration tab, made as the tab makes it, after
// what the user chose on it.

#include "PageHolder.h"
#include "TabOrder.h"

#include <functional>
#include <vector>

namespace pagetest {

// Makes the page of this type and lets `settle` run (the replies it asked for come), then
// `prepare` (what the user chose on it) and `settle` again; checks the round Tab takes from a
// click on the page's own place (ExpectClickedRoundFollowsLayout, with the controls drawn on
// statics named in `also`) and drops the page.
template <class Page>
void CheckPageRound(CNVRCommand& hub, int type, const std::function<void()>& settle,
                    const std::function<void(Page&)>& prepare, const std::vector<int>& also = {})
{
    PageHolder<Page> page;
    page.Make(hub, type);
    settle();
    if (prepare) {
        prepare(*page);
        settle();
    }
    ExpectClickedRoundFollowsLayout(page->GetSafeHwnd(), 0, also);
    page.Drop();
}

}  // namespace pagetest
