#pragma once
// The columns of a camera-add sub-page's list: each a language key and a width that shares the
// list's width out evenly, give or take the column's own delta.

#include <span>
#include <string>

class CListCtrlEx;

struct CamAddColumn {
    const std::wstring* key;
    int widthDelta;
};

// Gives the list its header font, columns and full-row grid style, and empties it.
void SetUpCamAddList(CListCtrlEx& list, std::span<const CamAddColumn> columns);
