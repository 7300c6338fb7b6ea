/*
 * Runs skinned popup windows, from the modal loop to title, shape and painting. OnInitDialog loads
 * the title and then the background, whose skin entry may resize the window and so lead through
 * OnSize to a new rendering and a new caption band. The title rectangle and the client area
 * together determine that band, so it is recomputed whenever either changes; OnNcHitTest uses it
 * for dragging. Painting goes from background to title to DrawExtra, each over the one before,
 * while the frame is painted separately in OnNcPaint.
 */
#include "CDialogPopup.h"

#include "CRivozorMan.h"
#include "CSkinPicture.h"
#include "FontDefinitions.h"
#include "PopupShape.h"
#include "SkinCtrlLookup.h"
#include "SkinFont.h"

#include "assert_error.h"
#include "gdi/CDC.h"
#include "gdi/CFont.h"
#include "gdi/dc.h"
#include "gdi/text.h"
#include "ui/CPaintDC.h"
#include "ui/paint.h"
#include "gdi/regions.h"

std::vector<CDialogPopup*> CDialogPopup::m_doModalList;

namespace {

constexpr int kTitleControl = 1001;

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// Pops the modal list however the modal loop ends, so an exception leaving it cannot leave a
// stale popup on the list.
class ModalEntry {
public:
    ModalEntry(std::vector<CDialogPopup*>& list, CDialogPopup* popup)
        : m_list(list)
    {
        m_list.push_back(popup);
    }
    // Removes the last entry, not a particular popup, so entries must end in the reverse order of
    // their creation. Nested modal loops on one thread do this naturally.
    ~ModalEntry() { m_list.pop_back(); }
    ModalEntry(const ModalEntry&) = delete;
    ModalEntry& operator=(const ModalEntry&) = delete;

private:
    std::vector<CDialogPopup*>& m_list;
};

} // namespace

BEGIN_MESSAGE_MAP(CDialogPopup, CDialogBase)
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CDialogPopup::CDialogPopup(UINT resource_id, CWnd* parent)
    : CDialogBase(resource_id, parent)
    , m_titleFont(GetSkinFont(vudo::Font_System_Button::kId))
{
}

CDialogPopup::~CDialogPopup()
{
    m_titleFont = nullptr;
}

void CDialogPopup::DoDataExchange(CDataExchange*) {}

INT_PTR CDialogPopup::DoModal()
{
    // Must live until the modal loop returns, so it is a named local; its destructor takes the
    // popup off the list.
    ModalEntry entry(m_doModalList, this);
    return CDialog::DoModal();
}

std::size_t CDialogPopup::GetModalCount()
{
    return m_doModalList.size();
}

CDialogPopup* CDialogPopup::GetModalAt(std::uint32_t ulIndex)
{
    if (!(ulIndex < m_doModalList.size()))
        AssertFail("ulIndex < m_doModalList.size()", "DialogPopup", 179);
    return m_doModalList[ulIndex];
}

BOOL CDialogPopup::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadSkinTitle();
    LoadSkinBackground();
    return TRUE;
}

void CDialogPopup::LoadSkinTitle()
{
    const RECT title = GetSkinCtrlRect(GetModuleId(), kTitleControl);
    // An entry without area leaves the present title rectangle in place.
    if (!IsEmpty(title))
        SetTitleRect(title);
    // Replaces any title set before the window existed, so a popup with a title of its own sets it
    // after this base initialisation.
    SetTitle(GetSkinCtrlText(GetModuleId(), kTitleControl));
}

void CDialogPopup::LoadSkinBackground()
{
    SetBkBitmap(GetSkinCtrlPicture(GetModuleId(), GetModuleId()), true);
    // Applied after the picture's size, so a skin entry with area wins; otherwise the window keeps
    // the size of the picture.
    const RECT size = GetSkinCtrlRect(GetModuleId(), GetModuleId());
    if (!IsEmpty(size) && ::IsWindow(GetSafeHwnd()))
        ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, size.right - size.left, size.bottom - size.top,
                       SWP_NOMOVE | SWP_NOZORDER);
}

void CDialogPopup::SetTitleRect(const RECT& rect)
{
    const bool has_window = ::IsWindow(GetSafeHwnd());
    // The old and the new rectangle are both invalidated, or the title would stay visible at its
    // former place.
    if (has_window)
        ::InvalidateRect(GetSafeHwnd(), &m_titleRect, TRUE);
    m_titleRect = rect;
    m_captionRect = vudo::CaptionBand(m_titleRect, GetClientArea());
    if (has_window)
        ::InvalidateRect(GetSafeHwnd(), &m_titleRect, TRUE);
}

void CDialogPopup::SetTitle(const std::wstring& text)
{
    m_title = text;
    // Before the window exists only the text is stored.
    if (!::IsWindow(GetSafeHwnd()))
        return;
    ::InvalidateRect(GetSafeHwnd(), &m_titleRect, TRUE);
    ShowTitleToWindowSystem();
}

void CDialogPopup::ShowTitleToWindowSystem()
{
    if ((GetStyle() & WS_CHILD) != 0)
        return;
    // The taskbar and the window switcher name the window as it names itself; one that draws
    // no title goes by the product's name rather than the executable's.
    const std::wstring shown = m_title.empty() ? CRivozorMan::Instance().GetProductName() : m_title;
    // Compared first, so an unchanged title does not send the window a needless WM_SETTEXT.
    if (GetWindowText() != shown)
        ::SetWindowTextW(GetSafeHwnd(), shown.c_str());
}

void CDialogPopup::SetTitleFont(CFont* font)
{
    m_titleFont = font;
}

void CDialogPopup::ApplyRegion(int corner_w, int corner_h, int type)
{
    // Window regions are measured from the window's own top left corner, so only width and height
    // matter. The region fits the size at this moment and OnSize does not renew it: whoever
    // resizes the popup later has to set the region again.
    const RECT window = GetWindowArea();
    const vudo::RegionShape shape = vudo::RoundShape(window.right - window.left, window.bottom - window.top, corner_w,
                                                     corner_h, static_cast<vudo::RoundCorners>(type));
    HRGN region = ::CreateRoundRectRgn(shape.rounded.left, shape.rounded.top, shape.rounded.right,
                                       shape.rounded.bottom, shape.corner_w, shape.corner_h);
    if (region == nullptr)
        return;
    // Joining the plain rectangle to the rounded one squares off the corners it covers. CombineRgn
    // copies the result into region, so the square can be deleted straight away. The finished
    // region is not deleted here, because the system owns it once SetWindowRgn has accepted it.
    if (shape.has_square) {
        HRGN square = ::CreateRectRgn(shape.square.left, shape.square.top, shape.square.right, shape.square.bottom);
        const int combined = square != nullptr ? ::CombineRgn(region, region, square, RGN_OR) : ERROR;
        if (square != nullptr)
            ::DeleteObject(square);
        if (combined == ERROR) {
            ::DeleteObject(region);
            return;
        }
    }
    ::SetWindowRgn(GetSafeHwnd(), region, TRUE);
}

void CDialogPopup::SetCaptionRegion()
{
    ApplyRegion(5, 5, static_cast<int>(vudo::RoundCorners::Top));
}

void CDialogPopup::SetRoundRegion(int corner_w, int corner_h, int type)
{
    // An unknown type falls back to 0, all corners rounded, before ApplyRegion casts it to the
    // enumeration.
    if (type < 0 || type > 2)
        type = 0;
    ApplyRegion(corner_w, corner_h, type);
}

LRESULT CDialogPopup::OnNcHitTest(CPoint point)
{
    const LRESULT hit = CDialog::OnNcHitTest(point);
    if (hit != HTCLIENT)
        return hit;
    POINT client = point;
    ::ScreenToClient(GetSafeHwnd(), &client);
    // Answering HTCAPTION makes the system drag the window as if by a real title bar. Mouse
    // messages there arrive as non-client ones, so this window's client mouse handlers do not see
    // clicks on the band.
    return HitTestCaption(client.x, client.y) ? HTCAPTION : hit;
}

BOOL CDialogPopup::HitTestCaption(int x, int y)
{
    const RECT& r = m_captionRect;
    // Right and bottom are exclusive: in a band from y 0 to 30, 29 hits and 30 does not. An empty
    // band is never hit.
    return (x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? TRUE : FALSE;
}

void CDialogPopup::OnSize(UINT type, int cx, int cy)
{
    CDialogBase::OnSize(type, cx, cy);
    m_captionRect = vudo::CaptionBand(m_titleRect, GetClientArea());
    // Has the frame drawn in its active state; it does not activate the window.
    SendMessage(WM_NCACTIVATE, TRUE, 0);
}

void CDialogPopup::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
}

void CDialogPopup::OnPaint()
{
    CPaintDC dc(this);
    DrawBackground(&dc);
    DrawTitle(&dc);
    DrawExtra(&dc);
}

void CDialogPopup::DrawBackground(CDC* dc)
{
    if (GetSkinPicture() != nullptr && GetRenderedBackground() == nullptr)
        RenderBackground();
    const RECT client = GetClientArea();
    if (GetRenderedBackground() != nullptr) {
        CSkinPicture picture;
        picture.Attach(GetRenderedBackground());
        picture.StretchDraw(dc, client, 0, 0);
        return;
    }
    // Without a rendered skin, plain fills stand in. A COLORREF holds red in its lowest byte, so
    // 0x0000FF below is red. The title area is filled last, over the band, and in black so that
    // the white title can be read.
    Fill(dc->GetSafeHdc(), client, 0xFFFFFF);
    if (!IsEmpty(m_captionRect))
        Fill(dc->GetSafeHdc(), m_captionRect, 0x0000FF);
    if (!IsEmpty(m_titleRect))
        Fill(dc->GetSafeHdc(), m_titleRect, 0x000000);
}

void CDialogPopup::DrawTitle(CDC* dc)
{
    if (IsEmpty(m_titleRect) || m_title.empty())
        return;
    HDC hdc = dc->GetSafeHdc();
    const int old_mode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF old_colour = ::SetTextColor(hdc, 0xFFFFFF);
    // Stays null when there is no title font or the selection fails; the DC's own font is then
    // used and nothing has to be put back.
    HGDIOBJ old_font = m_titleFont != nullptr ? ::SelectObject(hdc, m_titleFont->GetSafeHandle()) : nullptr;
    RECT rect = m_titleRect;
    // A title may name what the popup is about: an "&" in it is a letter.
    ::DrawTextW(hdc, m_title.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (old_font != nullptr)
        ::SelectObject(hdc, old_font);
    ::SetTextColor(hdc, old_colour);
    ::SetBkMode(hdc, old_mode);
}

void CDialogPopup::DrawExtra(CDC*) {}

void CDialogPopup::OnNcPaint()
{
    // Covers the whole window, with its origin at the window's corner, so client coordinates have
    // to be shifted by the frame. The default handler is not called; this method alone draws the
    // frame.
    HDC dc = ::GetWindowDC(GetSafeHwnd());
    if (dc == nullptr)
        return;
    RECT window{0, 0, 0, 0};
    ::GetWindowRect(GetSafeHwnd(), &window);
    RECT client{0, 0, 0, 0};
    ::GetClientRect(GetSafeHwnd(), &client);
    POINT origin{0, 0};
    ::ClientToScreen(GetSafeHwnd(), &origin);
    const RECT outer{0, 0, window.right - window.left, window.bottom - window.top};
    // For a window at (50, 50) sized 200 by 100 whose 194 by 94 client area starts at (53, 53),
    // inner is (3, 3)-(197, 97), and each band below is 3 pixels thick.
    const RECT inner{origin.x - window.left, origin.y - window.top, origin.x - window.left + client.right,
                     origin.y - window.top + client.bottom};
    // Top and bottom take the full width and the sides only the height between them, so the bands
    // do not overlap. Without a frame all four are empty and are skipped.
    const RECT bands[4] = {{outer.left, outer.top, outer.right, inner.top},
                           {outer.left, inner.bottom, outer.right, outer.bottom},
                           {outer.left, inner.top, inner.left, inner.bottom},
                           {inner.right, inner.top, outer.right, inner.bottom}};
    for (const RECT& band : bands)
        if (!IsEmpty(band))
            Fill(dc, band, 0x000000);
    ::ReleaseDC(GetSafeHwnd(), dc);
}
