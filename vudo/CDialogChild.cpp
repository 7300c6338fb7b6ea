/*
 * Places an embedded page by its skin entry and paints it. Initialisation sets the skin picture
 * first and then moves the page, since the picture also gives the window a size to fall back on.
 * Painting stretches the rendered background over the client area and then calls DrawExtra for
 * derived pages.
 */
#include "CDialogChild.h"

#include "CSkinPicture.h"
#include "SkinCtrlLookup.h"

#include "gdi/CDC.h"
#include "gdi/dc.h"
#include "gdi/text.h"
#include "ui/CPaintDC.h"
#include "ui/paint.h"

BEGIN_MESSAGE_MAP(CDialogChild, CDialogBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDialogChild::CDialogChild(UINT resource_id, CWnd* parent)
    : CDialogBase(resource_id, parent)
{
}

void CDialogChild::DoDataExchange(CDataExchange*) {}

BOOL CDialogChild::OnInitDialog()
{
    CDialog::OnInitDialog();
    PlaceBySkin();
    return TRUE;
}

void CDialogChild::PlaceBySkin()
{
    SetBkBitmap(GetSkinCtrlPicture(GetModuleId(), GetModuleId()), true);
    RECT placed = GetSkinCtrlRect(GetModuleId(), GetModuleId());
    // An entry without area still supplies the position; the size then stays the one the window
    // has, normally the picture's.
    if (placed.right <= placed.left || placed.bottom <= placed.top) {
        const RECT outer = GetWindowRectInClient(this);
        placed.right = placed.left + (outer.right - outer.left);
        placed.bottom = placed.top + (outer.bottom - outer.top);
    }
    MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE);
}

void CDialogChild::OnPaint()
{
    CPaintDC dc(this);
    DrawBackground(&dc);
    DrawExtra(&dc);
}

void CDialogChild::DrawBackground(CDC* dc)
{
    // Makes up for a rendering that failed or came too early.
    if (GetSkinPicture() != nullptr && GetRenderedBackground() == nullptr)
        RenderBackground();
    const RECT client = GetClientArea();
    if (GetRenderedBackground() != nullptr) {
        CSkinPicture picture;
        picture.Attach(GetRenderedBackground());
        // A result of 0 counts as not drawn, and the page falls through to plain white.
        if (picture.StretchDraw(dc, client, 0, 0) != 0)
            return;
    }
    HBRUSH white = ::CreateSolidBrush(0xFFFFFF);
    ::FillRect(dc->GetSafeHdc(), &client, white);
    ::DeleteObject(white);
}

void CDialogChild::DrawExtra(CDC*) {}
