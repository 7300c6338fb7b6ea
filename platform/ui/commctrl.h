/*
 * Declares the vocabulary that windows and common controls use to talk to each other. A caller
 * sends a control a message number, often with a pointer to one of the records here. Records with
 * a mask carry only the fields whose bits are set, so a field filled in without its bit does not
 * count. In the other direction a control notifies its parent with a record that begins with an
 * NMHDR: the receiver reads the code there first and only then casts to the full record. Message
 * and notification numbers are offsets from a base per control, so the families stay apart. The
 * functions at the end cover scroll state, inverted frames and input state.
 */
#pragma once
// The common controls' messages, styles, notifications and records: report list view,
// header, tree view, image lists, scroll bars and custom drawing. Values are the Win32 ones.

#include "ui/messages.h"

// ---- more messages, colours and metrics ----------------------------------------------------------
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_MENUTEXT = 7;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// ---- custom drawing ----------------------------------------------------------------------------------
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_ITEM = 0x00010000;
// Works out to 0x00010001. The CDDS_PREPAINT bit is set in the item stage too, so a handler has to
// compare the whole stage value; testing that bit alone would take every item for the start of the
// control's painting.
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
// Comes on top of an item stage: the prepaint of a list view cell is CDDS_ITEMPREPAINT |
// CDDS_SUBITEM, or 0x00030001.
constexpr DWORD CDDS_SUBITEM = 0x00020000;
constexpr LRESULT CDRF_DODEFAULT = 0x00;
constexpr LRESULT CDRF_NEWFONT = 0x02;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
// Same value as CDRF_NOTIFYITEMDRAW. The stage being answered tells them apart: returned for
// CDDS_PREPAINT it asks for item stages, returned for CDDS_ITEMPREPAINT it asks for subitem
// stages.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_HOT = 0x0040;
constexpr UINT CDIS_SHOWKEYBOARDCUES = 0x0200;  // the focus shows as a frame

// The NMHDR must stay the first member, since receivers get a pointer to it and cast. The list
// view and tree view records below start with this one for the same reason, so one pointer can be
// read at three levels of detail.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    // Pointer-sized because it names the item in the control's own terms: an index for a list
    // view, an HTREEITEM for a tree view.
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// ---- image lists ---------------------------------------------------------------------------------------
struct ImageListObject;
using HIMAGELIST = ImageListObject*;
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;
// Moves a one-based overlay index into bits 8 to 11, the bits that ILD_OVERLAYMASK,
// LVIS_OVERLAYMASK and TVIS_OVERLAYMASK all cover, so one result serves drawing and item states
// alike. Index 1 gives 0x0100 and 15 gives 0x0F00; 16 would give 0x1000, outside the overlay mask
// and inside the state image bits.
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }

// ---- scroll bars -----------------------------------------------------------------------------------------
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr UINT SB_LINEUP = 0;
// The horizontal names repeat the vertical values, here and in the pairs below. One switch can
// therefore serve both directions, but naming both of a pair as cases in it does not compile.
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
constexpr DWORD SBS_HORZ = 0x0;
constexpr DWORD SBS_VERT = 0x1;
constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_TRACKPOS = 0x10;
// Equals 0x17; bit 0x8 is not part of it.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
// Progress bars.
constexpr UINT PBM_SETRANGE = WM_USER + 1;   // lParam: low word minimum, high word maximum
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
// PBM_SETRANGE packs both limits into one lParam, 16 bits each, so a maximum above 65535 does not
// fit there. This message has a whole parameter for each limit.
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;   // wParam TRUE: the minimum, else the maximum
constexpr UINT PBM_GETPOS = WM_USER + 8;

constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// By the Win32 convention the caller sets cbSize and fMask before either a get or a set, and nMax
// is itself part of the range. The furthest position is then nMax - nPage + 1: with nMin 0, nMax
// 99 and nPage 10 the bar stops at 90, where the last page shows 90 to 99.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;

// ---- header ------------------------------------------------------------------------------------------------
constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_FULLDRAG = 0x0080;
constexpr UINT HDI_WIDTH = 0x0001;
// An alias, because the record has the single field cxy for the item's extent in either direction.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
// HDF_LEFT is zero and has no bit to test, so mask first and then compare: a format of 0x4002
// gives 0x4002 & 0x0003 = 2, which is HDF_CENTER with HDF_STRING set beside it.
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_STRING = 0x4000;
constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ONDIVOPEN = 0x0008;
// Unsigned subtraction wraps by definition, so this is 0xFFFFFED4, the 32-bit pattern of -300. The
// codes below count on downwards, HDN_ITEMCHANGINGW being -320, which keeps them clear of the list
// view's codes from -100 and the tree view's from -400.
constexpr UINT HDN_FIRST = 0u - 300u;
constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20;
constexpr UINT HDN_ITEMCHANGEDW = HDN_FIRST - 21;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;
constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;

struct HDITEMW {
    UINT mask;
    int cxy;
    LPWSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using LPHDITEMW = HDITEMW*;
using HDITEM = HDITEMW;

// Both members point at the caller's storage. The answer to HDM_LAYOUT comes back through them, so
// both must be set before the message is sent.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};
using LPHDLAYOUT = HDLAYOUT*;

// The caller fills in pt; flags and iItem are the answer.
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};

struct NMHEADERW {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMW* pitem;
};
using LPNMHEADERW = NMHEADERW*;
using NMHEADER = NMHEADERW;

// ---- report list view -----------------------------------------------------------------------------------------
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// The search begins after the index given, so -1 starts at the first item. To walk the selection,
// pass LVNI_SELECTED and feed each result back in until -1 comes back.
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
// The rectangle is input as well as output: its left member holds one of the LVIR_ codes when the
// message is sent and is overwritten by the answer. It has to be set again before each call.
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
// Takes a PFNLVCOMPARE. Its first two arguments are the lParam values of two items, not their
// indexes, and the third is the value the sender passed along. Items need a telling lParam for the
// sort to mean anything.
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
// Also reads the rectangle first: top holds the subitem's number and left the LVIR_ code.
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles are a separate set with overlapping values, this one being equal to LVS_REPORT.
// They go through LVM_SETEXTENDEDLISTVIEWSTYLE and must not be mixed into the window style.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
// An index, not flags: bits 12 to 15 hold a one-based state image, with 0 for none. Image 2 is 2
// << 12 = 0x2000.
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// Equals 0x000E. A hit sets one of these bits, so test with & rather than for equality.
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;
// Wraps to 0xFFFFFF9C, the pattern of -100, as with HDN_FIRST.
constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT ODT_LISTVIEW = 102;

// The text fields change direction with the message. When setting, pszText points to the string to
// show; when getting, it points to the caller's buffer and cchTextMax gives that buffer's size in
// characters. For states, stateMask picks the bits that state speaks for: selecting an item
// without moving the focus takes LVIS_SELECTED in both.
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LPLVITEMW = LVITEMW*;
using LVITEM = LVITEMW;

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LPLVCOLUMNW = LVCOLUMNW*;
using LVCOLUMN = LVCOLUMNW;

struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

// A change is told by comparing the two states. An item has just become selected when
// LVIS_SELECTED is in uNewState and not in uOldState; looking at uNewState alone would also react
// to a focus change on an item already selected.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// Repeats the fields of NMLISTVIEW in the same order and adds the key flags at the end. Keep the
// two in step.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

// The colours travel back to the control: a handler changes them in place during a prepaint stage
// and the control draws with what it finds. iSubItem has meaning only when the stage includes
// CDDS_SUBITEM.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

using PFNLVCOMPARE = int(CALLBACK*)(LPARAM, LPARAM, LPARAM);

// ---- tree view --------------------------------------------------------------------------------------------------
struct TreeItemTag;
using HTREEITEM = TreeItemTag*;
// Marker values in place of real items, never to be followed as pointers. With 64-bit pointers
// this is 0xFFFFFFFFFFFF0000 and the three below end in 0001, 0002 and 0003. They are inline const
// rather than constexpr because a reinterpret_cast is not allowed in a constant expression.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD));
constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
// The item's handle is passed in the start of the very rectangle that receives the answer, so it
// must be written there before each call.
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
// Uses the TVGN_ codes as actions: TVGN_CARET selects the item, TVGN_DROPHILITE marks it as a drop
// target and TVGN_FIRSTVISIBLE scrolls it to the top.
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETTEXTCOLOR = TV_FIRST + 32;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_NOHSCROLL = 0x8000;
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIS_FOCUSED = 0x0001;  // not a tree state: the item is (to become) the caret
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
// The same one-based index as in LVIS_STATEIMAGEMASK. With TVS_CHECKBOXES image 1 is the empty box
// and 2 the ticked one, so a ticked item reads 0x2000 under this mask.
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_DROPHILITE = 0x8;
constexpr UINT TVGN_CARET = 0x9;
constexpr UINT TVGN_LASTVISIBLE = 0xA;
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Has the bits of both TVE_COLLAPSE and TVE_EXPAND, so the action has to be compared as a whole: a
// test for the expand bit alone also matches a toggle.
constexpr UINT TVE_TOGGLE = 0x0003;
// An addition to TVE_COLLAPSE, sent as 0x8001, that removes the child items as well as folding
// them away.
constexpr UINT TVE_COLLAPSERESET = 0x8000;
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// Equals 0x0046 and leaves out the indent, the button and the space right of the label. A click on
// the expand button is therefore not a hit on the item under this mask, though the hit test still
// names the item.
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;
// Reasons for a selection change, found in the action field of NMTREEVIEWW. In the expanding and
// expanded notifications the same field holds a TVE_ code, so check the notification code before
// reading it.
constexpr UINT TVC_UNKNOWN = 0;
constexpr UINT TVC_BYMOUSE = 1;
constexpr UINT TVC_BYKEYBOARD = 2;
// Wraps to 0xFFFFFE70, the pattern of -400.
constexpr UINT TVN_FIRST = 0u - 400u;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_BEGINDRAGW = TVN_FIRST - 56;
constexpr UINT TVN_BEGINRDRAGW = TVN_FIRST - 57;
constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;

struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    // Nonzero gives the item an expand button even when it has no children yet, which lets a
    // parent insert them at TVN_ITEMEXPANDINGW.
    int cChildren;
    LPARAM lParam;
};
using LPTVITEMW = TVITEMW*;
using TVITEM = TVITEMW;

// hParent takes TVI_ROOT for a top-level item, and hInsertAfter takes either a sibling or one of
// TVI_FIRST, TVI_LAST and TVI_SORT.
struct TVINSERTSTRUCTW {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMW item;
};

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};

// Which of the two items is filled depends on the notification: a selection change uses both, with
// itemOld losing the selection and itemNew gaining it, while a deletion tells of itemOld and
// expanding or dragging of itemNew.
struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEWW = NMTREEVIEWW*;
using NMTREEVIEW = NMTREEVIEWW;

struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iLevel;
};
using LPNMTVCUSTOMDRAW = NMTVCUSTOMDRAW*;

// ---- tooltips asked for their text in 8-bit or wide form -----------------------------------------------------------
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
// A pointer with all bits set, standing for "ask me when the text is needed". Compare with it
// before treating a tooltip's text as a string.
inline LPSTR const LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1));

struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    // Room for 79 characters and the terminating zero. Longer text goes through lpszText, and what
    // that points to must outlive the handling of the notification.
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};

// The pointer position (screen) of the last mouse message this thread's windows received:
// x in the low word, y in the high word.
DWORD GetMessagePos();

// Scroll state of a window's own scroll bars (SB_HORZ, SB_VERT) or of a scroll-bar control
// (SB_CTL).
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
// Only the fields named in info->fMask are taken over, so a position can be set without knowing
// the range.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
int GetScrollPos(HWND window, int bar);
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* min, int* max);

// Edges, focus rectangles and drag rectangles.
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
// The four sides together: 1 + 2 + 4 + 8 = 0x000F.
constexpr UINT BF_RECT = 0x000F;
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
// A dotted one-pixel frame drawn by inverting: drawing it twice erases it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// The rectangle of the DC's surface (its whole image).
int GetClipBox(HDC dc, LPRECT rect);
// A solid one-pixel frame drawn by inverting (the rubber band of a selection drag); drawing
// the same rectangle again erases it.
BOOL DrawDragFrame(HDC dc, const RECT* rect);

// Whether a key is down: the high bit set when VK_SHIFT, VK_CONTROL or VK_MENU was held with
// the mouse or key input being handled; 0 for other keys.
SHORT GetKeyState(int key);

// Class names of the common controls, for dialog tables.
inline constexpr const wchar_t* WC_LISTVIEWW = L"SysListView32";
inline constexpr const wchar_t* WC_TREEVIEWW = L"SysTreeView32";
inline constexpr const wchar_t* WC_HEADERW = L"SysHeader32";
inline constexpr const wchar_t* WC_SCROLLBARW = L"ScrollBar";
inline constexpr const wchar_t* PROGRESS_CLASSW = L"msctls_progress32";
