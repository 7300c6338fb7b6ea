#include "CutTexts.h"

#include "gdi/text_fit.h"
#include "ui/CWnd.h"
#include "ui/window_ops.h"

#include <QString>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace uidrive {

namespace {

std::string ClassOf(HWND window)
{
    const CWnd* object = CWnd::FromHandlePermanent(window);
    if (object == nullptr)
        return "window";
    const char* mangled = typeid(*object).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name != nullptr ? name.get() : mangled;
}

// "CSuperStaticView 1261 in CDlgNVRConfigDefault in CSetupDlg": the window and those it lies in.
std::string Place(HWND window)
{
    if (window == nullptr || !::IsWindow(window))
        return "no window's paint";
    std::string place;
    for (HWND at = window; at != nullptr; at = ::GetParent(at)) {
        if (!place.empty())
            place += " in ";
        place += ClassOf(at);
        if (at == window && ::GetParent(at) != nullptr)
            place.append(" ").append(std::to_string(::GetDlgCtrlID(at)));
    }
    return place;
}

// Each piece appended in turn: GCC 12 warns of an overflow that is none where a literal begins
// a sum of strings (-Wstringop-overflow, in the optimised build).
std::string Bounds(const RECT& r)
{
    std::string bounds("(");
    bounds.append(std::to_string(r.left)).append(",").append(std::to_string(r.top)).append(")-(");
    return bounds.append(std::to_string(r.right)).append(",").append(std::to_string(r.bottom)).append(")");
}

}  // namespace

std::vector<std::string> CutTextsWhile(const std::function<void()>& draw)
{
    platform::WatchCutTexts(true);
    platform::TakeCutTexts();
    draw();
    const std::vector<platform::CutText> cuts = platform::TakeCutTexts();
    platform::WatchCutTexts(false);
    std::vector<std::string> told;
    std::set<std::string> seen;
    for (const platform::CutText& cut : cuts) {
        // An ellipsis tells the user that there is more.
        if (cut.elided)
            continue;
        std::string line("\"");
        line.append(QString::fromStdWString(cut.text).toStdString()).append("\" in ").append(Place(cut.window));
        line.append(": glyphs ").append(Bounds(cut.ink)).append(" in ").append(Bounds(cut.rect));
        if (seen.insert(line).second)
            told.push_back(std::move(line));
    }
    return told;
}

}  // namespace uidrive
