/*
 * Binds Win32 windows to the objects that handle their messages and wraps the window calls made on
 * them. A message enters RivozorUiWindowProc, which finds the window's state, records the message
 * and calls WindowProc on the attached object; OnWndMsg tries the message maps and reflection, and
 * what is left goes to DefaultProcedure. The link has two sides, the state's attached pointer and
 * the object's m_hWnd, and Attach and Detach change both together. Two thread-local values carry
 * the current message and colour kind to handlers whose parameters lack them, so Default() and
 * ReflectLastMsg work while a message is being handled.
 */
#include "ui/CWnd.h"

#include "ui/top_level.h"
#include "ui/thread_tooltip.h"
#include "ui/ui_window.h"

namespace {

struct CurrentMessage {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    const CurrentMessage* outer;
};

// The messages being handled on this thread, each kept on its handler's stack, innermost here:
// Default() repeats it. A plain pointer has no end of its own: a window that a static object
// destroys at the process's exit, after the thread's own objects are gone, still finds it.
thread_local const CurrentMessage* current_message = nullptr;
// The seven colour messages share one handler, which is not given the message number. OnWndMsg
// keeps the kind here while such a message is handled.
thread_local UINT current_ctl_color_kind = CTLCOLOR_MSGBOX;

// Relies on the colour messages having consecutive numbers, from WM_CTLCOLORMSGBOX to
// WM_CTLCOLORSTATIC.
bool IsCtlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The control an owner-draw message is about.
HWND OwnerDrawItemWindow(HWND parent, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DRAWITEM: return reinterpret_cast<LPDRAWITEMSTRUCT>(lparam)->hwndItem;
    case WM_COMPAREITEM: return reinterpret_cast<LPCOMPAREITEMSTRUCT>(lparam)->hwndItem;
    case WM_DELETEITEM: return reinterpret_cast<LPDELETEITEMSTRUCT>(lparam)->hwndItem;
    // MEASUREITEMSTRUCT has no window handle, so the control is looked up by the id in wparam.
    case WM_MEASUREITEM: return GetDlgItem(parent, static_cast<int>(wparam));
    default: return nullptr;
    }
}

}  // namespace

// Entry point for messages. An attached object gets the message through its virtual WindowProc; a
// window with state but no object gets the layer's default processing. A message that finds no
// state goes straight to the system's DefWindowProcW.
LRESULT CALLBACK RivozorUiWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Must come before the lookup below, so that WM_NCCREATE itself already finds the state of the
    // new window.
    if (message == WM_NCCREATE)
        platform::ui::BeginWindow(window, *reinterpret_cast<const CREATESTRUCTW*>(lparam));
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    LRESULT result = 0;
    CWnd* object = state->attached;
    if (object != nullptr) {
        // A handler can send further messages, which re-enter this function. Each call links its
        // record to the one outside it, so after a nested message the outer handler sees its own
        // message again.
        const CurrentMessage current{window, message, wparam, lparam, current_message};
        current_message = &current;
        // A destructor does the unlinking, so it also happens if WindowProc leaves by an
        // exception. The record lives in this block and must not stay reachable after it.
        struct Pop {
            ~Pop() { current_message = current_message->outer; }
        } pop;
        result = object->WindowProc(message, wparam, lparam);
    } else {
        result = platform::ui::DefaultProcedure(window, message, wparam, lparam);
    }
    if (message == WM_NCDESTROY) {
        // The handler that just ran may have attached or detached an object, so the state and its
        // object are read afresh instead of reusing the values from above.
        state = platform::ui::FindUiWindow(window);
        CWnd* attached = state != nullptr ? state->attached : nullptr;
        // The object pointer was copied out first, because the state is ended here. PostNcDestroy
        // comes last and the object is not touched after it, so an override may delete the object.
        platform::ui::EndWindow(window);
        if (attached != nullptr)
            attached->PostNcDestroy();
    }
    return result;
}

CWnd::CWnd() = default;

// Clears the link before destroying the window because the derived part of the object is already
// gone here, and a virtual call would reach CWnd's own versions. As a result, PostNcDestroy is not
// called for an object that destroys its window this way.
CWnd::~CWnd()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        // The object goes first: the window's last messages find no object.
        if (platform::ui::UiWindow* state = platform::ui::FindUiWindow(m_hWnd); state && state->attached == this)
            state->attached = nullptr;
        ::DestroyWindow(m_hWnd);
    }
}

CWnd* CWnd::FromHandle(HWND window)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr)
        return nullptr;
    if (state->attached != nullptr)
        return state->attached;
    if (state->stand_in == nullptr) {
        state->stand_in = std::make_unique<CWnd>();
        state->stand_in->m_hWnd = window;
    }
    return state->stand_in.get();
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    return state == nullptr ? nullptr : state->attached;
}

BOOL CWnd::Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param)
{
    return CreateEx(0, class_name, window_name, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // Turns the edges into position and size: left 10, top 20, right 110, bottom 50 become x 10, y
    // 20, width 100, height 30. For a child window, Win32 takes the menu argument as the control
    // id, hence the cast.
    return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

// The other creating overloads end here. It refuses an object that already has a window, so the
// old handle cannot be lost. PreSubclassWindow runs after CreateWindowExW has returned, so
// WM_CREATE has been handled by then.
BOOL CWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU id_or_menu, LPVOID param)
{
    if (m_hWnd != nullptr)
        return FALSE;
    platform::ui::RegisterUiClasses();
    if (class_name == nullptr)
        class_name = platform::ui::ClassNameOf(platform::ui::WindowKind::generic);
    // CreateWindowExW sends messages such as WM_NCCREATE and WM_CREATE before it returns, so the
    // object has to be announced beforehand to receive them.
    platform::ui::AttachNextWindow(this);
    HWND window = CreateWindowExW(ex_style, class_name, window_name, style, x, y, width, height, parent, id_or_menu,
                                  nullptr, param);
    // Withdraws the announcement, so that a creation that failed early cannot leave this object to
    // be attached to the next window made.
    platform::ui::AttachNextWindow(nullptr);
    if (window == nullptr) {
        // Creation can fail after the handle was already in use, for example when WM_CREATE is
        // answered with -1. Clearing it lets the object try again.
        m_hWnd = nullptr;
        return FALSE;
    }
    // A control does its set-up here whether it was made in code or attached to a dialog item.
    PreSubclassWindow();
    return TRUE;
}

// The system sends WM_DESTROY and WM_NCDESTROY before ::DestroyWindow returns, so PostNcDestroy
// may already have deleted this object. Nothing here, nor in a caller that allows such deletion,
// may touch members afterwards.
BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// Keeps the pairing one to one: it fails if the window has no state in this layer, if it already
// has an object, or if this object already has a window. Unlike SubclassWindow it does not call
// PreSubclassWindow.
BOOL CWnd::Attach(HWND window)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr || state->attached != nullptr || m_hWnd != nullptr)
        return FALSE;
    state->attached = this;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = std::exchange(m_hWnd, nullptr);
    if (platform::ui::UiWindow* state = platform::ui::FindUiWindow(window); state && state->attached == this)
        state->attached = nullptr;
    return window;
}

// No window procedure is exchanged: once attached is set, RivozorUiWindowProc picks the object up
// with the next message. Attaching comes first so that PreSubclassWindow can use m_hWnd.
BOOL CWnd::SubclassWindow(HWND window)
{
    if (!Attach(window))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return parent != nullptr ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    return ::SendMessageW(m_hWnd, message, wparam, lparam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    return ::PostMessageW(m_hWnd, message, wparam, lparam);
}

// Reads the innermost record, and returns 0 when no message is being handled or when that message
// belongs to another window. It uses the parameters as they arrived, whatever the handler has done
// with its own copies.
LRESULT CWnd::Default()
{
    if (current_message == nullptr || current_message->window != m_hWnd)
        return 0;
    const CurrentMessage message = *current_message;
    return DefWindowProc(message.message, message.wparam, message.lparam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// FALSE from OnWndMsg means unhandled; whatever it left in result is then replaced by the default
// answer.
LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wparam, lparam, &result))
        result = DefWindowProc(message, wparam, lparam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    return platform::ui::DefaultProcedure(m_hWnd, message, wparam, lparam);
}

// Root of the map chain: the null base ends the walk in FindEntry, and the single entry with a
// null invoke ends the list, so this map matches nothing.
const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Starts at the map of the object's actual class and goes on to the bases, so a derived entry wins
// over an inherited one. Within a map the first match wins. Code and id are compared just for the
// message kinds below and ignored otherwise.
const AFX_MSGMAP_ENTRY* CWnd::FindEntry(UINT message, UINT code, UINT id) const
{
    const bool by_code = message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
                         message == WM_REFLECT_BASE + WM_NOTIFY;
    // Reflected messages are matched by code without an id, because the control receiving them is
    // itself the sender.
    const bool by_id = message == WM_COMMAND || message == WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr; map = map->base ? map->base() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->invoke != nullptr; ++entry) {
            if (entry->message != message)
                continue;
            if (by_code && entry->code != code)
                continue;
            // Both ends of the range belong to it: an entry from 100 to 105 takes 105 but not 106.
            if (by_id && (id < entry->id || id > entry->last_id))
                continue;
            return entry;
        }
    }
    return nullptr;
}

UINT CWnd::CurrentCtlColorKind()
{
    return current_ctl_color_kind;
}

// Returns TRUE when the message is finished and *result holds the answer; FALSE makes WindowProc
// run the default processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        *result = 0;
        return OnCommand(wparam, lparam);
    }
    if (message == WM_NOTIFY) {
        *result = 0;
        return OnNotify(wparam, lparam, result);
    }
    if (IsCtlColor(message)) {
        // The difference is the CTLCOLOR_ kind: WM_CTLCOLORSTATIC (0x0138) minus WM_CTLCOLORMSGBOX
        // (0x0132) gives 6, CTLCOLOR_STATIC. The previous kind is put back on leaving, since
        // colour messages can nest.
        const UINT kind = std::exchange(current_ctl_color_kind, message - WM_CTLCOLORMSGBOX);
        struct Restore {
            UINT kind;
            ~Restore() { current_ctl_color_kind = kind; }
        } restore{kind};
        // Colour entries are stored under WM_CTLCOLORMSGBOX whichever of the seven messages
        // arrived, so that number is looked up.
        if (const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_CTLCOLORMSGBOX, 0, 0))
            return entry->invoke(this, wparam, lparam, result);
        *result = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wparam)),
                                                       FromHandle(reinterpret_cast<HWND>(lparam)), CurrentCtlColorKind()));
        // OnCtlColor has already fallen back to Default() where needed, so the message must not
        // get default processing a second time.
        return TRUE;
    }
    // An entry may decline by returning FALSE; the message then continues to the owner-draw step
    // or the default.
    if (const AFX_MSGMAP_ENTRY* entry = FindEntry(message, 0, 0)) {
        if (entry->invoke(this, wparam, lparam, result))
            return TRUE;
    }
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM: {
        HWND item = OwnerDrawItemWindow(m_hWnd, message, wparam, lparam);
        CWnd* control = FromHandlePermanent(item);
        // A control without an attached object, or one that does not handle the message, gives
        // FALSE and so default processing.
        return control != nullptr && control->OnChildNotify(message, wparam, lparam, result);
    }
    default: return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam)
{
    // The low word is the id and the high word the notification code: 0x00030065 means id 101,
    // code 3.
    const UINT id = LOWORD(wparam);
    const UINT code = HIWORD(wparam);
    HWND control = reinterpret_cast<HWND>(lparam);
    // Menu and accelerator commands carry no control handle and go straight to the map.
    if (control != nullptr) {
        LRESULT reflected = 0;
        if (CWnd* child = FromHandlePermanent(control);
            child != nullptr && child->OnChildNotify(WM_COMMAND, wparam, lparam, &reflected))
            return TRUE;
        // The control's handler may have led to this window being destroyed. With no handle left,
        // the command counts as handled and the map is not consulted.
        if (m_hWnd == nullptr)
            return TRUE;
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_COMMAND, code, id)) {
        // The entry's answer is dropped; OnWndMsg has already set the result of WM_COMMAND to 0.
        LRESULT ignored = 0;
        return entry->invoke(this, wparam, lparam, &ignored);
    }
    return FALSE;
}

// Follows the order of OnCommand, but passes result along, because the sender of a notification
// may use the answer. The id comes from the header, not from wparam.
BOOL CWnd::OnNotify(WPARAM, LPARAM lparam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    if (header == nullptr)
        return FALSE;
    if (CWnd* child = FromHandlePermanent(header->hwndFrom);
        child != nullptr && child->OnChildNotify(WM_NOTIFY, header->idFrom, lparam, result))
        return TRUE;
    if (m_hWnd == nullptr)
        return TRUE;
    if (const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom)))
        return entry->invoke(this, header->idFrom, lparam, result);
    return FALSE;
}

// Controls override this to take the owner-draw messages; the base version has no entry lookup for
// those and returns FALSE for them.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    return ReflectChildNotify(message, wparam, lparam, result);
}

// Looks in the control's own map under the message number shifted by WM_REFLECT_BASE, so reflected
// entries cannot be confused with those for messages from its own children. For colour messages,
// lparam is replaced by the CTLCOLOR_ kind.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    // Lets a caller that does not need the answer pass null.
    LRESULT scratch = 0;
    if (result == nullptr)
        result = &scratch;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    if (message == WM_COMMAND)
        entry = FindEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wparam), 0);
    else if (message == WM_NOTIFY)
        entry = FindEntry(WM_REFLECT_BASE + WM_NOTIFY, reinterpret_cast<const NMHDR*>(lparam)->code, 0);
    else if (IsCtlColor(message))
        return (entry = FindEntry(WM_REFLECT_BASE + WM_CTLCOLORMSGBOX, 0, 0)) != nullptr &&
               entry->invoke(this, wparam, static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX), result);
    return entry != nullptr && entry->invoke(this, wparam, lparam, result);
}

// Offers the message now being handled by the parent to the child's object, with its original
// parameters. It must be called from within that handler, since it repeats whichever message is
// innermost.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* control = FromHandlePermanent(child);
    if (control == nullptr || current_message == nullptr)
        return FALSE;
    const CurrentMessage message = *current_message;
    return control->OnChildNotify(message.message, message.wparam, message.lparam, result);
}

BOOL CWnd::EnableToolTips(BOOL enable)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(m_hWnd);
    if (state == nullptr)
        return FALSE;
    // Read before the change, as the return value is the earlier setting. FALSE can thus also mean
    // that tooltips were off, not just that the window is unknown.
    const BOOL was = state->tooltips ? TRUE : FALSE;
    state->tooltips = enable != FALSE;
    platform::ui::SetToolTipsEnabled(m_hWnd, state->tooltips);
    return was;
}

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFOW*) const
{
    return -1;
}

// ---- default handlers -------------------------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
// These handlers ignore their arguments, because Default() repeats the recorded message. An
// override that calls the base OnSize with a changed width still gets the default processing for
// the original width.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }

// A null brush from the control counts as no answer, so the default colouring follows even if the
// control handled the message.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* window, UINT)
{
    LRESULT result = 0;
    if (window != nullptr && ReflectLastMsg(window->m_hWnd, &result) && result != 0)
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

// Default processing runs for a null item, for a control without an object, and for one that
// leaves the message unhandled.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    LRESULT result = 0;
    if (item == nullptr || !ReflectLastMsg(item->hwndItem, &result))
        Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT)
{
    LRESULT result = 0;
    // The control is found by id because the measure structure names no window.
    if (!ReflectLastMsg(::GetDlgItem(m_hWnd, id), &result))
        Default();
}

// ---- window operations --------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const
{
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

// Removal is done before adding, so a bit in both masks ends up set: old 5, remove 4, add 2 gives
// 3. An unchanged style returns FALSE and skips the SetWindowPos call, even when flags are given.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD old_style = GetStyle();
    const DWORD style = (old_style & ~remove) | add;
    if (style == old_style)
        return FALSE;
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    // The added flags hold size, position, order and activation, so a caller can pass
    // SWP_FRAMECHANGED alone to have the frame recalculated.
    if (flags != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Works as ModifyStyle does, on the extended style bits.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD old_style = GetExStyle();
    const DWORD style = (old_style & ~remove) | add;
    if (style == old_style)
        return FALSE;
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(style));
    if (flags != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(SetWindowLongW(m_hWnd, GWL_ID, id)); }
void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
int CWnd::GetWindowText(LPWSTR buffer, int size) const { return ::GetWindowTextW(m_hWnd, buffer, size); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

void CWnd::GetWindowText(std::wstring& text) const
{
    text = GetWindowText();
}

std::wstring CWnd::GetWindowText() const
{
    // One extra character makes room for the terminator, and max keeps a negative length from
    // becoming a huge size. For "Open" the length 4 gives a buffer of 5.
    std::wstring text(static_cast<size_t>(std::max(0, GetWindowTextLength())) + 1, L'\0');
    // The reported length may exceed the real one, so the string is cut to the count actually
    // copied, which also drops the terminator. A failed read gives an empty string.
    text.resize(static_cast<size_t>(std::max(0, ::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size())))));
    return text;
}

void CWnd::SetFont(CFont* font, BOOL redraw) { SetFont(font != nullptr ? font->GetSafeHandle() : nullptr, redraw); }
void CWnd::SetFont(HFONT font, BOOL redraw) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
HFONT CWnd::GetFont() const { return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// A RECT is laid out as two POINTs, hence the count of 2; the null window stands for screen
// coordinates.
void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// A null insert_after means HWND_TOP, so pass SWP_NOZORDER to leave the stacking order alone.
BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags)
{
    HWND after = insert_after == nullptr ? HWND_TOP : insert_after->m_hWnd;
    return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
}

// After success the system owns the region, and the caller must neither use nor delete it.
int CWnd::SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }

// Centres over the alternate window, else over the parent or owner, else on the primary screen.
void CWnd::CenterWindow(CWnd* alternate)
{
    CRect area;
    HWND around = alternate != nullptr ? alternate->m_hWnd : ::GetParent(m_hWnd);
    if (around != nullptr) {
        ::GetWindowRect(around, &area);
    } else {
        area = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    CRect own;
    GetWindowRect(&own);
    // Computed in screen coordinates: an area from 100 to 500 and a width of 200 give (600 - 200)
    // / 2 = 200, leaving 100 on both sides.
    CPoint place((area.left + area.right - own.Width()) / 2, (area.top + area.bottom - own.Height()) / 2);
    // A child is positioned relative to its parent's client area, so the screen point has to be
    // converted.
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &place);
    SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* new_parent)
{
    return FromHandle(::SetParent(m_hWnd, new_parent != nullptr ? new_parent->m_hWnd : nullptr));
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

CWnd* CWnd::GetTopLevelParent() const
{
    HWND window = m_hWnd;
    // The style test stops at the first window that is not a child, possibly this one. Without it
    // the climb would go on to the owner, which ::GetParent returns for an owned popup.
    while (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = ::GetParent(window);
    return FromHandle(window);
}

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

// The DC must come from GetDC on this same window; null is accepted and gives 0.
int CWnd::ReleaseDC(CDC* dc)
{
    return dc != nullptr ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
// With a null proc the timer arrives as WM_TIMER through WindowProc. Reusing an id on the same
// window replaces the earlier timer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse_ms, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse_ms, proc); }
// WM_TIMER messages already in the queue are not removed, so a handler may still run once after
// this.
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
