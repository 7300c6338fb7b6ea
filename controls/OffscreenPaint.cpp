/*
 * Lends the callback a memory DC with a bitmap selected, then blits the result once.
 */
#include "OffscreenPaint.h"

void PaintOffscreen(CDC& screen, const CRect& client, int top, const std::function<void(CDC&)>& draw)
{
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen))
        return;
    HBITMAP bitmap = CreateCompatibleBitmap(screen.GetSafeHdc(), client.Width(), client.Height());
    if (bitmap == nullptr)
        return;
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
    draw(memory);
    screen.BitBlt(0, top, client.Width(), client.Height() - top, &memory, 0, top, SRCCOPY);
    // A bitmap must not be deleted while a DC has it selected, so the old one returns first.
    memory.SelectObject(old);
    DeleteObject(bitmap);
}
