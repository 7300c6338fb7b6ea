#pragma once

#include "ZSimState.h"

#include <string>

namespace zsim {

// Two groups (one nested), three cameras with UTF-8 names, and the stream of the fixtures in
// framesDir: MPEG-4 without and with an extension block (also at VOP time resolutions 1000
// and 10000), and H.264 (also with an access unit delimiter first).
ZState SampleState(const std::string& framesDir);

}  // namespace zsim
