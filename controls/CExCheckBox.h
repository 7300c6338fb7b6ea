#pragma once

#include "CTsCheckBox.h"
#include "ExBoxButton.h"
#include "SkinnedControls.h"

// The check box of every page.
class CExCheckBox : public ExBoxButton<CTsCheckBox, vudo::IExCheckBox> {};
