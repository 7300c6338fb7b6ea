/*
 * Builds a camera-add list's columns from its width at the time of the call.
 */
#include "CamAddColumns.h"

#include "CListCtrlEx.h"
#include "LangText.h"

void SetUpCamAddList(CListCtrlEx& list, std::span<const CamAddColumn> columns)
{
    list.GetHeader().SetFont(list.GetFont());
    CRect client;
    list.GetClientRect(&client);
    // Columns must not be empty, as their count divides: width 559 over 5 gives 111, and a delta
    // of 60 makes 171.
    const int w = client.Width() / static_cast<int>(columns.size());
    int index = 0;
    for (const CamAddColumn& column : columns)
        list.InsertColumn(index++, GetLangText(*column.key).c_str(), LVCFMT_LEFT, w + column.widthDelta);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.DeleteAllItems();
}
