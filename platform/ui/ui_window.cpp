/*
 * Keeps the link between a window handle and the Qt widget that draws it. BeginWindow builds a
 * UiWindow for a new handle, picks its kind from the class name, makes the widget and stores the
 * state in one map; EndWindow takes it out again. Between the two, the other functions reach the
 * state through FindUiWindow, which gives null for a handle not in the map. A CWnd passed to
 * AttachNextWindow is tied to the next window begun on the same thread.
 */
#include "ui/ui_window.h"

#include "ui/qt_windows.h"

#include "platform/text/codepage.h"
#include "ui/CWnd.h"
#include "ui/control_behaviours.h"
#include "ui/keyboard_cues.h"
#include "ui/stacking.h"
#include "ui/top_level.h"
#include "ui/thread_tooltip.h"
#include "ui/window_widget.h"
#include "platform/windows/window_registry.h"

#include <map>
#include <mutex>

namespace platform::ui {

namespace {

struct ClassInfo {
    WindowKind kind;
    const wchar_t* name;
    UINT style;
};

// Read in both directions: ClassOf goes from name to kind, ClassNameOf from kind to name. The
// generic row must stay first, because ClassNameOf falls back on it for a kind that has no row.
constexpr ClassInfo kClasses[] = {
    {WindowKind::generic, L"RivozorWnd", CS_DBLCLKS},
    {WindowKind::dialog, L"#32770", CS_DBLCLKS},
    {WindowKind::button, L"Button", CS_DBLCLKS},
    {WindowKind::static_text, L"Static", CS_DBLCLKS},
    {WindowKind::edit, L"Edit", CS_DBLCLKS},
    {WindowKind::combo, L"ComboBox", CS_DBLCLKS},
    {WindowKind::combo_list, L"ComboLBox", 0},
    {WindowKind::tooltip, L"tooltips_class32", 0},
    {WindowKind::header, L"SysHeader32", CS_DBLCLKS},
    {WindowKind::list_view, L"SysListView32", CS_DBLCLKS},
    {WindowKind::tree_view, L"SysTreeView32", CS_DBLCLKS},
    {WindowKind::scroll_bar, L"ScrollBar", CS_DBLCLKS},
    {WindowKind::progress, L"msctls_progress32", 0},
};

// The map owns each state through a unique_ptr, so a UiWindow keeps its address while other
// windows come and go.
std::map<HWND, std::unique_ptr<UiWindow>>& Windows()
{
    // Never destroyed: a window may be destroyed by another object that ends at the process's exit.
    static auto* windows = new std::map<HWND, std::unique_ptr<UiWindow>>;
    return *windows;
}

// Holds for one window only: BeginWindow takes the pointer and clears it. Being per thread, it
// can't be picked up by a window begun on another thread.
thread_local CWnd* next_attached = nullptr;

const ClassInfo* ClassOf(HWND window)
{
    // The key is copied while the registry is locked, so the record isn't touched once the lock is
    // released.
    std::string key;
    {
        auto& registry = detail::WindowRegistry::Instance();
        auto lock = registry.Lock();
        const detail::WindowRecord* record = registry.Find(window);
        if (record == nullptr)
            return nullptr;
        key = record->class_key;
    }
    for (const ClassInfo& info : kClasses) {
        // The table's name goes through the same ClassKey as a registered class, so both sides are
        // compared in the same form.
        if (detail::WindowRegistry::ClassKey(EncodeCodePage(CP_UTF8, info.name)) == key)
            return &info;
    }
    return nullptr;
}

}  // namespace

Qt::WindowFlags TopLevelFlags(WindowKind kind, DWORD ex_style, bool owned)
{
    // A drop-down list, a tooltip and a balloon (a tool window that is no dialog) are no windows
    // the window manager frames, lists or places: override-redirect. A drop-down list also
    // closes by itself when the user clicks elsewhere.
    if (kind == WindowKind::combo_list)
        return Qt::Popup | Qt::FramelessWindowHint;
    // The same extended style gives different results by kind: WS_EX_TOOLWINDOW makes a generic
    // window a Qt::ToolTip, while a dialog goes on to the flags below.
    if (kind == WindowKind::tooltip || (kind != WindowKind::dialog && (ex_style & WS_EX_TOOLWINDOW)))
        return Qt::ToolTip | Qt::FramelessWindowHint;
    // An owned window is a dialog transient for its owner: the window manager keeps it above
    // the owner and leaves it out of the task bar, as Win32 does with an owned window.
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint;
    if (ex_style & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// The pointer stays owned by the map and is good only until EndWindow is called for that handle.
UiWindow* FindUiWindow(HWND window)
{
    auto& windows = Windows();
    const auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.get();
}

// Returns a copy of the handles, so a caller can create or destroy windows while walking the list.
// A handle in it may therefore have ended by the time it is reached.
std::vector<HWND> AllUiWindows()
{
    std::vector<HWND> all;
    for (const auto& [window, state] : Windows())
        all.push_back(window);
    return all;
}

const wchar_t* ClassNameOf(WindowKind kind)
{
    for (const ClassInfo& info : kClasses) {
        if (info.kind == kind)
            return info.name;
    }
    return kClasses[0].name;
}

void RegisterUiClasses()
{
    static std::once_flag once;
    // All classes share one window procedure; what sets the controls apart is the kind that
    // BeginWindow records, not the procedure.
    std::call_once(once, [] {
        for (const ClassInfo& info : kClasses) {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof(window_class);
            window_class.style = info.style;
            window_class.lpfnWndProc = &RivozorUiWindowProc;
            window_class.lpszClassName = info.name;
            RegisterClassExW(&window_class);
        }
    });
}

// A second call before a window begins replaces the first, and null withdraws it.
void AttachNextWindow(CWnd* window)
{
    next_attached = window;
}

void BeginWindow(HWND window, const CREATESTRUCTW& create)
{
    auto state = std::make_unique<UiWindow>();
    state->handle = window;
    // A class that isn't in the table leaves kind and class_style at their UiWindow defaults.
    if (const ClassInfo* info = ClassOf(window)) {
        state->kind = info->kind;
        state->class_style = info->style;
    }
    state->text = create.lpszName ? create.lpszName : L"";
    // Cleared as it is read, so that windows created later, such as children of this one, don't
    // attach to the same object.
    if (CWnd* object = std::exchange(next_attached, nullptr)) {
        state->attached = object;
        object->m_hWnd = window;
    }
    const DWORD style = static_cast<DWORD>(create.style);
    const bool child = (style & WS_CHILD) != 0;
    state->ui_state = InitialUiState(create.hwndParent, child);
    WindowWidget* parent_widget = nullptr;
    // For a child hwndParent is the parent, for other windows the owner; both are looked up the
    // same way.
    if (UiWindow* parent = FindUiWindow(create.hwndParent))
        parent_widget = parent->widget;
    QRect geometry(create.x, create.y, create.cx, create.cy);
    WindowWidget* widget = nullptr;
    if (child && parent_widget != nullptr) {
        widget = new WindowWidget(window, parent_widget, {});
        // Win32 counts a child's position from the parent's client area, Qt from the corner of the
        // parent widget. With a client origin of (3, 3), a child at (10, 10) is placed at (13,
        // 13).
        geometry.translate(parent_widget->ClientOrigin());
    } else {
        QWidget* owner = parent_widget != nullptr ? parent_widget->window() : nullptr;
        widget = new WindowWidget(window, owner, TopLevelFlags(state->kind, create.dwExStyle, owner != nullptr));
        // A click outside an open drop-down list only closes it, as on Win32: the click reaches
        // nothing (a click on its own combo box would open it again).
        if (state->kind == WindowKind::combo_list)
            widget->setAttribute(Qt::WA_NoMouseReplay);
    }
    // A width or height of zero fails isValid, and the widget is then given 0 by 0 at the same
    // position: 50 by 0 becomes 0 by 0.
    widget->setGeometry(geometry.normalized().isValid() ? geometry : QRect(geometry.topLeft(), QSize(0, 0)));
    widget->hide();
    state->widget = widget;
    ShowTitle(*state);
    UiWindow& made = *state;
    // Stored before MakeBehaviour runs, so FindUiWindow already knows the handle while the
    // behaviour is being built. Moving the unique_ptr leaves the UiWindow where it is, so the
    // reference stays good.
    Windows()[window] = std::move(state);
    made.behaviour = MakeBehaviour(made);
    if (made.behaviour != nullptr) {
        // The behaviour may want another height than the one requested; the widget is resized only
        // if the two differ.
        const int height = made.behaviour->AdjustHeight(widget->height());
        if (height != widget->height())
            widget->resize(widget->width(), height);
    }
}

// Generic windows and dialogs also get null here, which BeginWindow accepts.
std::unique_ptr<ControlBehaviour> MakeBehaviour(UiWindow& window)
{
    switch (window.kind) {
    case WindowKind::button: return MakeButtonBehaviour(window);
    case WindowKind::static_text: return MakeStaticBehaviour(window);
    case WindowKind::edit: return MakeEditBehaviour(window);
    case WindowKind::combo: return MakeComboBehaviour(window);
    case WindowKind::tooltip: return MakeToolTipBehaviour(window);
    case WindowKind::header: return MakeHeaderBehaviour(window);
    case WindowKind::list_view: return MakeListViewBehaviour(window);
    case WindowKind::tree_view: return MakeTreeViewBehaviour(window);
    case WindowKind::scroll_bar: return MakeScrollBarBehaviour(window);
    case WindowKind::progress: return MakeProgressBehaviour(window);
    default: return nullptr;  // a drop-down list gets its behaviour from its combo box
    }
}

void EndWindow(HWND window)
{
    auto& windows = Windows();
    const auto it = windows.find(window);
    if (it == windows.end())
        return;
    // Taken out of the map before the cleanup, so a lookup made during it finds nothing, and a
    // second call for the same handle returns early. The state itself lives until the function
    // returns.
    std::unique_ptr<UiWindow> state = std::move(it->second);
    windows.erase(it);
    if (state->tooltips)
        SetToolTipsEnabled(window, false);
    if (state->attached != nullptr)
        state->attached->m_hWnd = nullptr;
    if (state->stand_in != nullptr)
        state->stand_in->m_hWnd = nullptr;
    if (state->widget != nullptr) {
        state->widget->hide();
        // Deletion waits for the event loop, since the window may be ending from inside one of
        // this widget's own event handlers.
        state->widget->deleteLater();
    }
}

// The first three styles exclude one another, and the two edges add to them. WS_CAPTION contains
// both WS_BORDER and WS_DLGFRAME, so WS_DLGFRAME is tested first: a caption gives 3, not 1.
// WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2 = 3.
int FrameWidth(DWORD style, DWORD ex_style)
{
    int width = 0;
    if (style & WS_DLGFRAME)
        width += 3;
    else if (style & WS_BORDER)
        width += 1;
    else if (ex_style & WS_EX_DLGMODALFRAME)
        width += 3;
    if (ex_style & WS_EX_CLIENTEDGE)
        width += 2;
    if (ex_style & WS_EX_STATICEDGE)
        width += 1;
    return width;
}

}  // namespace platform::ui

namespace platform::detail {

void ShowWindowSurface(HWND window, int command)
{
    ui::UiWindow* state = ui::FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr)
        return;
    QWidget* widget = state->widget;
    // Must be known first, as minimizing and restoring apply to top-level widgets only; a child
    // given SW_MINIMIZE falls through to a plain show().
    const bool top_level = widget->isWindow();
    // A window that appears comes over the others, as a new window does on a desktop.
    if (top_level && command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED && widget->isHidden())
        ui::NoteRaised(window);
    if (command == SW_HIDE)
        widget->hide();
    else if (top_level && (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED))
        widget->showMinimized();
    else if (top_level && (command == SW_RESTORE || command == SW_SHOWNORMAL) && widget->isMinimized())
        widget->showNormal();
    else
        widget->show();
}

}  // namespace platform::detail

namespace platform::ui {

QImage GrabWindow(HWND window)
{
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr)
        return {};
    // An unknown handle has given a null image above. The fill is needed because a new QImage has
    // undefined pixels, and DrawChildren alone leaves out the window background, so whatever isn't
    // painted stays transparent.
    QImage image(state->widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    state->widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace platform::ui
