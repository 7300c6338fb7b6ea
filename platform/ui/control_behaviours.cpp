/*
 * Supplies no class behaviour: each window kind gets a null pointer.
 */
#include "ui/ui_window.h"

namespace platform::ui {

std::unique_ptr<ControlBehaviour> MakeBehaviour(WindowKind)
{
    return nullptr;
}

}  // namespace platform::ui
