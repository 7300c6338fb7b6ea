#include "ui/CDialog.h"

#include "ui/CWinApp.h"
#include "ui/keyboard_cues.h"
#include "ui/commctrl.h"
#include "ui/dialog_font.h"
#include "ui/popup_place.h"
#include "ui/radio_group.h"
#include "ui/stacking.h"
#include "ui/tab_order.h"

#include "ui/ui_window.h"
#include "ui/window_ops.h"

#include <QEventLoop>

#include <algorithm>
#include <vector>

struct CDialog::ModalLoop {
    QEventLoop loop;
};

namespace {

constexpr SIZE kDefaultSize{300, 200};

bool IsTabStop(HWND window)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsPushButton(HWND window)
{
    const platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr || state->kind != platform::ui::WindowKind::button)
        return false;
    const DWORD type = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// An edit reached by Tab has its whole text selected, ready to be typed over; one reached by
// the pointer keeps the caret where the press put it.
void FocusTabStop(HWND stop)
{
    ::SetFocus(stop);
    if (::IsWindow(stop) && (::SendMessageW(stop, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        ::SendMessageW(stop, EM_SETSEL, 0, -1);
}

// The arrows on a radio button choose the next of its group, as a click on it does: an
// automatic one checks itself and the page hears of it as of a click.
BOOL ChooseInRadioGroup(HWND radio, bool back)
{
    const HWND next = platform::ui::NextRadio(radio, back);
    if (next == nullptr)
        return TRUE;
    ::SetFocus(next);
    if (::IsWindow(next))
        ::SendMessageW(next, BM_CLICK, 0, 0);
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::HandleOK)
    ON_COMMAND(IDCANCEL, &CDialog::HandleCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT template_id, CWnd* parent) : m_nIDHelp(template_id), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(HWND parent, bool modal)
{
    if (m_hWnd != nullptr)
        return FALSE;
    const DialogTemplate* description = platform::ui::FindDialogTemplate(m_nIDHelp);
    DWORD style = description != nullptr ? description->style : WS_POPUP;
    DWORD ex_style = description != nullptr ? description->ex_style : 0;
    // A page is part of the window it is shown in: Tab runs through both as one dialog.
    if (style & WS_CHILD)
        ex_style |= WS_EX_CONTROLPARENT;
    const SIZE size = description != nullptr ? description->size : kDefaultSize;
    const bool show = (style & WS_VISIBLE) != 0 && !modal;
    style &= ~WS_VISIBLE;
    m_ended = false;
    m_nModalResult = -1;
    if (!CreateEx(ex_style, platform::ui::ClassNameOf(platform::ui::WindowKind::dialog),
                  description != nullptr ? description->caption : L"", style, 0, 0, size.cx, size.cy, parent,
                  nullptr))
        return FALSE;
    if (description != nullptr) {
        HFONT font = platform::ui::DialogFont();
        if (font != nullptr)
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        for (const DialogItem& item : description->items) {
            const DWORD item_style = (item.style & ~WS_VISIBLE) | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
            HWND control = CreateWindowExW(item.ex_style, item.kind, item.text, item_style, item.rect.left,
                                           item.rect.top, item.rect.right - item.rect.left,
                                           item.rect.bottom - item.rect.top, m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), nullptr, nullptr);
            if (control != nullptr && font != nullptr)
                ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    HWND first = nullptr;
    for (HWND child : ChildWindowsOf(m_hWnd)) {
        if (IsTabStop(child)) {
            first = child;
            break;
        }
    }
    // A page takes the focus when it is opened (platform::ui::EnterPage), not when it is made
    // hidden or beside the page the user works in; a window takes it on its first stop, which is
    // in the page its set-up opened where its own controls take none. A set-up that answers
    // FALSE keeps the focus it gave one of its controls; one that gave none would leave the
    // keys with the window behind, so the first stop takes them, as the window opens on Windows.
    // A window its set-up already ended never shows: the focus stays where it was.
    const bool focus_first = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) != 0;
    if (!(style & WS_CHILD) && IsWindow(m_hWnd) && !m_ended &&
        (focus_first || !::IsChild(m_hWnd, ::GetFocus()))) {
        const std::vector<HWND> stops = platform::ui::TabStopsOf(m_hWnd);
        if (!stops.empty())
            ::SetFocus(stops.front());
    }
    // The template gives a size only: a popup its set-up left where it was made opens over its
    // owner, not in the screen's corner.
    RECT made{};
    if (m_hWnd != nullptr && !(GetStyle() & WS_CHILD) && ::GetWindowRect(m_hWnd, &made) && made.left == 0 &&
        made.top == 0)
        platform::ui::CentrePopupOverOwner(m_hWnd, parent);
    if (show && m_hWnd != nullptr)
        ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent)
{
    m_nIDHelp = template_id;
    m_pParentWnd = parent;
    return CreateFromTemplate(parent != nullptr ? parent->m_hWnd : nullptr, false);
}

INT_PTR CDialog::DoModal()
{
    // Already open (running its modal loop, or modeless): a second run would tear down the
    // window and the loop that the first one is still inside.
    if (m_hWnd != nullptr)
        return -1;
    HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : GetActiveWindow();
    while (owner != nullptr && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    // Whatever leaves this function, the owner is enabled again and the window is gone.
    struct Restore {
        CDialog& dialog;
        HWND owner;
        bool owner_disabled = false;
        bool in_loop = false;
        ~Restore()
        {
            dialog.m_loop.reset();
            if (in_loop)
                platform::ui::NoteModalLoop(dialog.m_hWnd, false);
            if (owner_disabled && IsWindow(owner))
                ::EnableWindow(owner, TRUE);
            if (dialog.m_hWnd != nullptr)
                dialog.DestroyWindow();
            if (IsWindow(owner))
                SetActiveWindow(owner);
        }
    } restore{*this, owner};
    if (!CreateFromTemplate(owner, true))
        return -1;
    if (!m_ended) {
        if (owner != nullptr && ::IsWindowEnabled(owner)) {
            ::EnableWindow(owner, FALSE);
            restore.owner_disabled = true;
        }
        ShowWindow(SW_SHOW);
        SetActiveWindow(m_hWnd);
        platform::ui::NoteModalLoop(m_hWnd, true);
        restore.in_loop = true;
        m_loop = std::make_unique<ModalLoop>();
        if (!m_ended)
            m_loop->loop.exec();
    }
    CWinApp::RethrowLoopException();
    return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_ended = true;
    if (m_loop != nullptr)
        m_loop->loop.exit(0);
    else if (m_hWnd != nullptr)
        ShowWindow(SW_HIDE);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    // A window gone without EndDialog (destroyed by its own handler, or with its owner) must
    // not leave its modal loop waiting forever.
    if (message == WM_NCDESTROY && m_loop != nullptr)
        m_loop->loop.exit(0);
    return CWnd::WindowProc(message, wparam, lparam);
}

BOOL CDialog::UpdateData(BOOL save)
{
    CDataExchange exchange(this, save);
    DoDataExchange(&exchange);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
}

BOOL CDialog::PreTranslateMessage(MSG* message)
{
    if (message == nullptr || message->message != WM_KEYDOWN || m_hWnd == nullptr)
        return FALSE;
    if (message->hwnd != m_hWnd && !IsChild(m_hWnd, message->hwnd))
        return FALSE;
    platform::ui::NoteDialogKey(m_hWnd, static_cast<UINT>(message->wParam));
    return HandleDialogKey(*message);
}

void CDialog::SetTabRow(std::vector<int> ids, std::function<int()> selected)
{
    m_tabRow = platform::ui::TabRow(std::move(ids), std::move(selected));
}

// Ctrl+Tab and the arrows on a focused tab choose the page as a tab control does; a window
// without tabs leaves the key to the window around it.
BOOL CDialog::HandleTabRowKey(UINT key, bool control)
{
    if (m_tabRow.Empty())
        return FALSE;
    HWND focus = ::GetFocus();
    const bool on_tab = focus != nullptr && ::GetParent(focus) == m_hWnd && m_tabRow.Holds(::GetDlgCtrlID(focus));
    HWND tab = nullptr;
    if (key == VK_TAB && control)
        tab = m_tabRow.Step(m_hWnd, m_tabRow.Selected(), GetKeyState(VK_SHIFT) < 0, true);
    else if (key != VK_TAB && on_tab)
        tab = m_tabRow.Step(m_hWnd, ::GetDlgCtrlID(focus), key == VK_LEFT || key == VK_UP, false);
    else
        return FALSE;
    if (tab == nullptr)
        return TRUE;
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(tab)), BN_CLICKED), reinterpret_cast<LPARAM>(tab));
    // Along the row the focus stays on the tabs, as on a tab control's; Ctrl+Tab leaves it
    // where the page opened put it.
    if (on_tab && IsWindow(tab))
        ::SetFocus(tab);
    return TRUE;
}

BOOL CDialog::HandleDialogKey(const MSG& message)
{
    const UINT key = static_cast<UINT>(message.wParam);
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB && !arrow)
        return FALSE;
    MSG copy = message;
    const auto wants = static_cast<UINT>(
        ::SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&copy)));
    if (wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return FALSE;
    if (arrow) {
        if (wants & DLGC_WANTARROWS)
            return FALSE;
        if (wants & DLGC_RADIOBUTTON)
            return ChooseInRadioGroup(message.hwnd, key == VK_LEFT || key == VK_UP);
        return HandleTabRowKey(key, false);
    }
    if (key == VK_TAB) {
        if (GetKeyState(VK_CONTROL) < 0)
            return HandleTabRowKey(key, true);
        if (wants & DLGC_WANTTAB)
            return FALSE;
        const HWND next =
            platform::ui::NextTabStop(platform::ui::NavigationRoot(m_hWnd), ::GetFocus(), GetKeyState(VK_SHIFT) < 0);
        if (next != nullptr)
            FocusTabStop(next);
        return TRUE;
    }
    if (key == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
        return TRUE;
    }
    HWND focus = ::GetFocus();
    if (focus != nullptr && ::GetParent(focus) == m_hWnd && IsPushButton(focus)) {
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(focus)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(focus));
        return TRUE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
    return TRUE;
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control)
{
    if (exchange == nullptr || exchange->m_pDlgWnd == nullptr || control.m_hWnd != nullptr)
        return;
    control.SubclassWindow(::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id));
}

void DDX_Text(CDataExchange* exchange, int id, std::wstring& value)
{
    HWND item = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (exchange->m_bSaveAndValidate) {
        value = CWnd::FromHandle(item) != nullptr ? CWnd::FromHandle(item)->GetWindowText() : std::wstring();
    } else {
        ::SetWindowTextW(item, value.c_str());
    }
}

void DDX_Check(CDataExchange* exchange, int id, int& value)
{
    HWND item = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (exchange->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(item, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
