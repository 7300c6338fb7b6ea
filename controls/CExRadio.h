#pragma once

#include "CTsRadio.h"
#include "ExBoxButton.h"
#include "SkinnedControls.h"

// The radio button of every page.
class CExRadio : public ExBoxButton<CTsRadio, vudo::IExRadio> {};
