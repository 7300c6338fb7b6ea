#include "ui/dialog_font.h"

#include <utility>

namespace {

std::function<HFONT()>& Source()
{
    // Never destroyed: a dialog may be made as another object ends at the process's exit.
    static auto* source = new std::function<HFONT()>();
    return *source;
}

}  // namespace

namespace platform::ui {

void SetDialogFontSource(std::function<HFONT()> source) { Source() = std::move(source); }

HFONT DialogFont() { return Source() ? Source()() : nullptr; }

}  // namespace platform::ui
