/*
 * Loads a whole bitstream fixture by name from SERVERMSG_FRAMES_DIR and throws when it cannot be
 * opened.
 */
#pragma once

// The checked-in bitstreams of tests/ServerConn/frames (made by its make-frames.sh).

#include "FrameSplit.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace servermsg_test {

inline std::vector<uint8_t> ReadFrameFixture(const std::string& name)
{
    // Binary mode keeps Windows from translating line-end bytes inside the stream.
    std::ifstream in(std::string(SERVERMSG_FRAMES_DIR) + "/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + name);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace servermsg_test
