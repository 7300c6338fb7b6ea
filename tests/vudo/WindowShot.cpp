/*
 * Grabs a window into a plain array of colours that can be sampled by coordinate or saved as a
 * PNG. The constructor does all the window work, so later changes to the window do not alter the
 * shot.
 */
#include "WindowShot.h"

#include "ui/qt_windows.h"
#include "ui/window_ops.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>

WindowShot::WindowShot(HWND window)
{
    ::UpdateWindow(window);
    // Runs the events already queued, so that waiting paints are done before the grab.
    QCoreApplication::processEvents();
    const QImage image = platform::ui::GrabWindow(window).convertToFormat(QImage::Format_RGB32);
    m_width = image.width();
    m_height = image.height();
    m_pixels.reserve(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const QColor c = image.pixelColor(x, y);
            m_pixels.push_back(RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue())));
        }
}

COLORREF WindowShot::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0xFFFFFFFF;
    // Pixels lie row by row: in a picture 100 wide, (3, 2) is at index 203.
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

bool WindowShot::SavePng(const std::string& path) const
{
    QImage image(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const COLORREF c = At(x, y);
            image.setPixelColor(x, y, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    // Whole or not at all: two runs of one test (the delayed page tests beside the others) may
    // write the same picture at once.
    QSaveFile file(QString::fromStdString(path));
    // Without commit, QSaveFile discards what was written, so a failed encoding leaves an existing
    // file untouched.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}
