#pragma once

#include "VersionBlock.h"

#include <memory>

// The version record compiled into the program: product "Rivozor", the build's version number,
// legal copyright and the other named texts, under US English / Unicode (040904b0).
std::unique_ptr<VersionBlock> MakeProgramVersionBlock();
