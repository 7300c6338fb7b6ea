/*
 * Forwards skin bitmaps to a control that implements ITsSliderCtrl and passes IsValid, and does
 * nothing for any other.
 */
#include "slider_setting.h"

#include "FontDefinitions.h"
#include "SkinnedControls.h"

#include "ui/CWnd.h"

namespace vudo {

void slider_setting::set_pictures(CWnd* ctrl, HBITMAP picture, int, int)
{
    // The column and row counts are ignored, and a null picture makes no call.
    if (auto* slider = dynamic_cast<ITsSliderCtrl*>(ctrl); slider != nullptr && IsValid(ctrl) && picture != nullptr)
        slider->SetBackground(picture);
}

void slider_setting::set_picture2(CWnd* ctrl, HBITMAP picture)
{
    if (auto* slider = dynamic_cast<ITsSliderCtrl*>(ctrl); slider != nullptr && IsValid(ctrl) && picture != nullptr)
        slider->SetThumbPicture(picture, 1, 1);
}

void slider_setting::set_background(CWnd* ctrl, HBITMAP picture)
{
    // A null picture is passed on here, unlike in the two methods above.
    if (auto* slider = dynamic_cast<ITsSliderCtrl*>(ctrl); slider != nullptr && IsValid(ctrl))
        slider->SetParentBackground(picture, nullptr);
}

} // namespace vudo
