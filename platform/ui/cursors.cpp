/*
 * Maps Win32 cursor handles to Qt shapes. A handle is the address of an entry in one static table,
 * so LoadCursorW finds an entry by its id and SetCursor recovers it by comparing addresses.
 * SetCursorWindow only picks the target: the shape on its widget changes at the next SetCursor,
 * which records the current cursor even when there is no target.
 */
#include "ui/cursors.h"

#include "ui/ui_window.h"
#include "ui/window_widget.h"

#include <QCursor>
#include <QWidget>

namespace {

struct SystemCursor {
    std::uintptr_t id;
    Qt::CursorShape shape;
};

SystemCursor g_cursors[] = {
    {32512, Qt::ArrowCursor}, {32513, Qt::IBeamCursor},   {32514, Qt::WaitCursor},        {32515, Qt::CrossCursor},
    {32646, Qt::SizeAllCursor}, {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
};

HCURSOR HandleOf(SystemCursor& cursor) { return reinterpret_cast<HCURSOR>(&cursor); }

SystemCursor* Find(HCURSOR cursor)
{
    for (SystemCursor& c : g_cursors) {
        if (HandleOf(c) == cursor)
            return &c;
    }
    return nullptr;
}

HCURSOR g_current = HandleOf(g_cursors[0]);
HWND g_window = nullptr;

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance != nullptr)
        return nullptr;
    for (SystemCursor& c : g_cursors) {
        // The name is compared as a number and never read as a string.
        if (reinterpret_cast<std::uintptr_t>(name) == c.id)
            return HandleOf(c);
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = g_current;
    g_current = cursor;
    platform::ui::UiWindow* state = g_window != nullptr ? platform::ui::FindUiWindow(g_window) : nullptr;
    if (state != nullptr && state->widget != nullptr) {
        const SystemCursor* shape = Find(cursor);
        // A handle outside the table, null included, hides the pointer.
        if (shape == nullptr)
            state->widget->setCursor(Qt::BlankCursor);
        else
            state->widget->setCursor(QCursor(shape->shape));
    }
    return previous;
}

HCURSOR GetCursor() { return g_current; }

BOOL DestroyCursor(HCURSOR cursor) { return Find(cursor) != nullptr ? TRUE : FALSE; }

namespace platform::ui {

void SetCursorWindow(HWND window) { g_window = window; }

}  // namespace platform::ui
