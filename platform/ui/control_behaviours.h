#pragma once
// The standard controls' own behaviour (the part of a control that its window class does
// before the generic default), one maker per class.

#include "ui/ui_window.h"

namespace platform::ui {

std::unique_ptr<ControlBehaviour> MakeButtonBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeStaticBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeEditBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeComboBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeToolTipBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeHeaderBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeListViewBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeTreeViewBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeScrollBarBehaviour(UiWindow& window);
std::unique_ptr<ControlBehaviour> MakeProgressBehaviour(UiWindow& window);

}  // namespace platform::ui
