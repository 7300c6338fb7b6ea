#include "ui/paint.h"

#include "gdi/qt_gdi.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"

#include <QImage>

#include <map>
#include <memory>

namespace {

// DCs handed out by BeginPaint outside a paint of the toolkit (a WM_PAINT sent by hand):
// they draw on an image of their own that EndPaint throws away.
std::map<HDC, std::unique_ptr<QImage>>& LoosePaints()
{
    // Never destroyed: a window may paint or end as another object ends at the process's exit.
    static auto* paints = new std::map<HDC, std::unique_ptr<QImage>>;
    return *paints;
}

}  // namespace

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr || paint == nullptr)
        return nullptr;
    RECT client;
    GetClientRect(window, &client);
    HDC dc = state->paint_dc;
    if (dc == nullptr) {
        auto image = std::make_unique<QImage>(std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom),
                                              QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        dc = platform::CreateImageDC(image.get());
        LoosePaints()[dc] = std::move(image);
    }
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = client;
    paint->fErase = state->erase_pending ? TRUE : FALSE;
    if (state->erase_pending) {
        state->erase_pending = false;
        paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint == nullptr)
        return FALSE;
    auto& loose = LoosePaints();
    if (const auto it = loose.find(paint->hdc); it != loose.end()) {
        DeleteDC(paint->hdc);
        loose.erase(it);
    }
    return TRUE;
}

HDC GetWindowDC(HWND window)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr)
        return nullptr;
    if (state->frame_dc != nullptr)
        return state->frame_dc;
    return GetDC(window);
}
