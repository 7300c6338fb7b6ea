/*
 * Records the lines of text that one grab of a window draws, and gives a whole-line lookup and a
 * printable list for them.
 */
#include "DrawnTexts.h"

#include "gdi/text_fit.h"
#include "ui/qt_windows.h"

#include <QString>

#include <algorithm>

namespace uidrive {

std::vector<std::wstring> TextsDrawnIn(HWND window)
{
    platform::WatchDrawnTexts(true);
    // The result of this take is dropped: only what is taken after the grab is returned.
    platform::TakeDrawnTexts();
    platform::ui::GrabWindow(window);
    std::vector<std::wstring> texts = platform::TakeDrawnTexts();
    platform::WatchDrawnTexts(false);
    return texts;
}

bool HoldsLine(const std::vector<std::wstring>& drawn, const std::wstring& line)
{
    return std::find(drawn.begin(), drawn.end(), line) != drawn.end();
}

std::string Listed(const std::vector<std::wstring>& drawn)
{
    std::string listed;
    for (const std::wstring& line : drawn)
        listed += "[" + QString::fromStdWString(line).toStdString() + "]";
    return listed;
}

}  // namespace uidrive
