#include "CDlgMessageBox.h"

#include "CRivozorMan.h"
#include "FontDefinitions.h"
#include "LangText.h"
#include "MessageFit.h"
#include "MessageLines.h"
#include "SkinFont.h"

#include "MonitorGeometry.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/text.h"
#include "platform/windows/screens.h"
#include "textkeys/EnglishTexts.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The template matches the skin layout of the box, so it keeps its look without a skin too. The
// close button is made last so that the box opens on OK; Tab still meets it before OK, as shown.
const DialogItem kItems[] = {
    {CDlgMessageBox::kTextArea, WC_STATICW, SS_LEFT, {20, 42, 340, 114}, true},
    {IDOK, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {90, 128, 170, 154}, false, L"OK"},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {190, 128, 270, 154}, false, L"Cancel"},
    {CDlgMessageBox::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {332, 5, 352, 25}, false, L"X"},
};
const DialogTemplateRegistration kRegistration{{CDlgMessageBox::IDD, WS_POPUP, 0, {360, 170}, L"", kItems}};
// Above what to do, a box holds at least a head, three lines and the count of the rest: a
// file's message names its first three faults.
constexpr int kListLines = 5;
// A box tells names (files, folders, NVRs, cameras) among its words: an "&" in one is a letter
// like any other. The box has no control an underlined letter could lead to.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX;
// The skin's title band: its title's place, and the band's height and colour behind it.
constexpr RECT kTitle{12, 0, 312, 30};
constexpr COLORREF kTitleBand = RGB(46, 64, 92);

// The text's width in a box as wide as the work area.
int WidestText(const RECT& area, const RECT& client, const RECT& work)
{
    return (work.right - work.left) - ((client.right - client.left) - (area.right - area.left));
}

// A DC of the box with the message's font selected, for as long as the text is measured.
class MeasuringDc {
public:
    MeasuringDc(CWnd& box, UINT format)
        : box_(box)
        , dc_(box.GetDC())
        , format_(format)
    {
        CFont* font = GetSkinFont(vudo::Font_Normal_Text::kId);
        if (dc_ != nullptr && font != nullptr)
            old_ = ::SelectObject(dc_->GetSafeHdc(), font->GetSafeHandle());
    }
    ~MeasuringDc()
    {
        if (dc_ == nullptr)
            return;
        if (old_ != nullptr)
            ::SelectObject(dc_->GetSafeHdc(), old_);
        box_.ReleaseDC(dc_);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;

    bool Ready() const { return dc_ != nullptr; }
    // The word-wrapped size of the text within the width.
    SIZE operator()(const std::wstring& text, int width) const
    {
        RECT r{0, 0, width, 0};
        ::DrawTextW(dc_->GetSafeHdc(), text.c_str(), -1, &r, DT_CALCRECT | format_);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

private:
    CWnd& box_;
    CDC* dc_;
    UINT format_;
    HGDIOBJ old_ = nullptr;
};

} // namespace

BEGIN_MESSAGE_MAP(CDlgMessageBox, CDialogPopup)
    ON_BN_CLICKED(CDlgMessageBox::kClose, &CDlgMessageBox::OnClose)
END_MESSAGE_MAP()

CDlgMessageBox::CDlgMessageBox(const std::wstring& text, const std::wstring& title, int buttons, CWnd* parent)
    : CDialogPopup(IDD, parent)
    , m_text(text)
    , m_title(title)
    , m_buttons(buttons)
{
}

CDlgMessageBox::CDlgMessageBox(std::vector<std::wstring> lines, std::function<std::wstring(size_t)> more,
                               const std::wstring& title, int buttons, CWnd* parent, std::wstring closing)
    : CDialogPopup(IDD, parent)
    , m_title(title)
    , m_buttons(buttons)
    , m_lines(std::move(lines))
    , m_more(std::move(more))
    , m_closing(std::move(closing))
{
}

void CDlgMessageBox::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kClose, m_close);
}

RECT CDlgMessageBox::ItemRect(int id) const
{
    return GetChildRect(GetDlgItem(id));
}

BOOL CDlgMessageBox::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    SkinAndHideCtrl(kTextArea);
    // Without its skin (whose layout may be the very file the box tells of) the box is titled
    // and its buttons labelled as with it.
    if (IsRectEmpty(&GetTitleRect())) {
        SetTitleRect(kTitle);
        // The close button on the title band, white as the title.
        m_close.SetText(L"X");
        for (int state = 0; state <= 3; ++state)
            m_close.SetTextColor(0xFFFFFF, state);
    }
    const std::pair<CTsButtonST*, const std::wstring*> words[] = {{&m_ok, &IDS_OK}, {&m_cancel, &IDS_CANCEL}};
    for (const auto& [button, key] : words) {
        if (!button->GetText().empty())
            continue;
        // The language's words, else the program's own English.
        const std::wstring text = GetLangText(*key);
        button->SetText(text.empty() ? textkeys::BuiltInEnglish().at(*key) : text);
    }
    SetTitle(m_title);
    if (m_buttons == 0) {
        m_cancel.ShowWindow(SW_HIDE);
        const RECT single = SingleButtonRect(ItemRect(IDOK), ItemRect(IDCANCEL));
        m_ok.MoveWindow(single.left, single.top, single.right - single.left, single.bottom - single.top, TRUE);
    }
    m_initialClient = GetClientArea();
    const RECT text = ItemRect(kTextArea);
    m_margins = RECT{text.left, text.top, m_initialClient.right - text.right, m_initialClient.bottom - text.bottom};
    m_initialClose = ItemRect(kClose);
    m_initialTitle = GetTitleRect();
    m_initialOk = ItemRect(IDOK);
    m_initialCancel = ItemRect(IDCANCEL);
    FitLines();
    FitText();
    // The text control, hidden under the drawn text, holds it for whatever reads the window's
    // controls rather than its pixels.
    if (CWnd* text = GetDlgItem(kTextArea))
        text->SetWindowText(m_text.c_str());
    return TRUE;
}

RECT CDlgMessageBox::WorkArea() const
{
    CWnd* parent = GetParent();
    HWND anchor = IsValidWindow(parent) ? parent->GetSafeHwnd() : nullptr;
    if (anchor == nullptr) {
        RECT desktop{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        return desktop;
    }
    RECT window{0, 0, 0, 0};
    ::GetWindowRect(anchor, &window);
    return GetMonitorWorkArea(window, MONITOR_DEFAULTTONEAREST);
}

// Whatever the list, the box at its widest holds what is chosen here, so the fitting that
// follows never cuts a line.
void CDlgMessageBox::FitLines()
{
    if (m_lines.empty())
        return;
    const MeasuringDc measure(*this, kTextFormat);
    if (!measure.Ready()) {
        for (size_t i = 0; i < m_lines.size(); ++i)
            m_text += (i == 0 ? L"" : L"\n") + m_lines[i];
        m_text += m_closing.empty() ? L"" : L"\n" + m_closing;
        return;
    }
    const RECT client = GetClientArea();
    const RECT work = WorkArea();
    const int widest = WidestText(ItemRect(kTextArea), client, work);
    const auto measured = [&](const std::wstring& text, int width) { return measure(text, width); };
    if (!m_closing.empty()) {
        // What to do is told whole, every line of it, under the list: the box grows to hold
        // both, the list in the lines it has or a few more, as far as the work area lets it;
        // where it cannot, the list gives way.
        const RECT area = ItemRect(kTextArea);
        const int height = area.bottom - area.top;
        const int room = std::max(height, kListLines * measure(L"X", widest).cy);
        const std::wstring list = FitMessageLines(m_lines, m_more, widest, room, measured);
        const RECT window = GetWindowArea();
        const int below = (work.bottom - work.top) - (window.bottom - window.top);
        GrowDown(std::min(measure(list + L"\n" + m_closing, widest).cy - height, below));
    }
    const RECT area = ItemRect(kTextArea);
    m_text = FitMessageLines(m_lines, m_more, widest, area.bottom - area.top, measured, m_closing);
}

void CDlgMessageBox::GrowDown(int extra)
{
    if (extra <= 0)
        return;
    const RECT window = GetWindowArea();
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top + extra,
                 SWP_NOZORDER | SWP_NOMOVE);
    SetCaptionRegion();
    const RECT area = ItemRect(kTextArea);
    if (CWnd* text = GetDlgItem(kTextArea))
        text->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top + extra, TRUE);
    const std::pair<CWnd*, RECT*> buttons[] = {{&m_ok, &m_initialOk}, {&m_cancel, &m_initialCancel}};
    for (const auto& [button, place] : buttons) {
        place->top += extra;
        place->bottom += extra;
        button->MoveWindow(place->left, place->top, place->right - place->left, place->bottom - place->top, TRUE);
    }
}

void CDlgMessageBox::FitText()
{
    const RECT area = ItemRect(kTextArea);
    const RECT client = GetClientArea();
    const RECT work = WorkArea();
    MessageFitResult fit{};
    {
        const MeasuringDc measure(*this, kTextFormat);
        if (!measure.Ready())
            return;
        const int widest = WidestText(area, client, work);
        fit = FitMessageText(area, client.right - client.left, work.right - work.left, [&](int width) {
            if (m_lines.empty())
                return measure(m_text, width);
            // A list is measured as it will be drawn, at most as wide as the box may grow;
            // a line sticking out at the side is cut as surely as one below the area.
            SIZE size = measure(m_text, std::min(width, widest));
            if (size.cx > std::min(width, widest))
                size.cy = std::numeric_limits<LONG>::max();
            return size;
        });
    }
    if (CWnd* text = GetDlgItem(kTextArea))
        text->MoveWindow(fit.text.left, fit.text.top, fit.text.right - fit.text.left, fit.text.bottom - fit.text.top,
                         TRUE);
    if (fit.growth <= 0)
        return;
    const RECT window = GetWindowArea();
    SetWindowPos(nullptr, 0, 0, window.right - window.left + fit.growth, window.bottom - window.top,
                 SWP_NOZORDER | SWP_NOMOVE);
    SetCaptionRegion();
    RelayoutAfterWiden(client.right - client.left + fit.growth);
}

void CDlgMessageBox::RelayoutAfterWiden(int new_client_width)
{
    const int initial_width = m_initialClient.right - m_initialClient.left;
    const MessageLayout moved = ::RelayoutAfterWiden(
        MessageLayout{m_initialClose, m_initialTitle, m_initialOk, m_initialCancel}, initial_width, new_client_width);
    const auto place = [](CWnd& button, const RECT& r) {
        button.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    };
    place(m_close, moved.close);
    SetTitleRect(moved.title);
    place(m_ok, moved.ok);
    place(m_cancel, moved.cancel);
}

void CDlgMessageBox::DrawBackground(CDC* dc)
{
    const RECT client = GetClientArea();
    HBITMAP picture = GetSkinPicture();
    BITMAP info{};
    if (picture == nullptr || ::GetObjectW(picture, sizeof(info), &info) == 0) {
        HBRUSH white = ::CreateSolidBrush(0xFFFFFF);
        ::FillRect(dc->GetSafeHdc(), &client, white);
        ::DeleteObject(white);
        // The white title needs the band the skin would draw behind it.
        const RECT band{client.left, client.top, client.right, GetTitleRect().bottom};
        HBRUSH dark = ::CreateSolidBrush(kTitleBand);
        ::FillRect(dc->GetSafeHdc(), &band, dark);
        ::DeleteObject(dark);
        return;
    }
    HDC hdc = dc->GetSafeHdc();
    HDC memory = ::CreateCompatibleDC(hdc);
    if (memory == nullptr)
        return;
    HGDIOBJ old = ::SelectObject(memory, picture);
    const int old_mode = ::SetStretchBltMode(hdc, HALFTONE);
    const SliceMargins margins{m_margins.left, m_margins.top, m_margins.right, m_margins.bottom};
    for (const SlicePart& part : NineSlice(SIZE{client.right, client.bottom}, SIZE{info.bmWidth, info.bmHeight}, margins)) {
        const RECT& d = part.dest;
        const RECT& s = part.source;
        if (d.right <= d.left || d.bottom <= d.top || s.right <= s.left || s.bottom <= s.top)
            continue;
        if (part.copied)
            ::BitBlt(hdc, d.left, d.top, d.right - d.left, d.bottom - d.top, memory, s.left, s.top, SRCCOPY);
        else
            ::StretchBlt(hdc, d.left, d.top, d.right - d.left, d.bottom - d.top, memory, s.left, s.top,
                         s.right - s.left, s.bottom - s.top, SRCCOPY);
    }
    ::SetStretchBltMode(hdc, old_mode);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CDlgMessageBox::DrawExtra(CDC* dc)
{
    HDC hdc = dc->GetSafeHdc();
    const int old_mode = ::SetBkMode(hdc, TRANSPARENT);
    CFont* font = GetSkinFont(vudo::Font_Normal_Text::kId);
    HGDIOBJ old = font != nullptr ? ::SelectObject(hdc, font->GetSafeHandle()) : nullptr;
    RECT rect = ItemRect(kTextArea);
    ::DrawTextW(hdc, m_text.c_str(), -1, &rect, kTextFormat | DT_VCENTER);
    if (old != nullptr)
        ::SelectObject(hdc, old);
    ::SetBkMode(hdc, old_mode);
}

void CDlgMessageBox::OnClose()
{
    OnCancel();
}

int ShowMessageBox(HWND parent, const std::wstring& text, const std::wstring& title, int buttons)
{
    CWnd* owner = ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr;
    CDlgMessageBox box(text, title, buttons, owner);
    return static_cast<int>(box.DoModal());
}

int ShowTextMessage(HWND parent, const std::wstring& text, int buttons)
{
    return ShowMessageBox(parent, text, CRivozorMan::Instance().GetProductName(), buttons);
}

int ShowLinesMessage(HWND parent, const std::vector<std::wstring>& lines,
                     const std::function<std::wstring(size_t)>& more, int buttons, const std::wstring& closing)
{
    CWnd* owner = ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr;
    CDlgMessageBox box(lines, more, CRivozorMan::Instance().GetProductName(), buttons, owner, closing);
    return static_cast<int>(box.DoModal());
}
