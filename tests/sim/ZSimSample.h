#pragma once

#include "ZSimState.h"

#include <string>

namespace zsim {

// Two groups (one nested), three cameras with UTF-8 names, and the stream of the fixtures in
// framesDir: MPEG-4 without and with an extension block, and H.264.
ZState SampleState(const std::string& framesDir);

}  // namespace zsim
