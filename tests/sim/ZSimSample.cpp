/*
 * Builds a fixed server state in memory, with its frames read from the fixture files.
 */
#include "ZSimSample.h"

#include "ZSimMedia.h"

namespace zsim {

ZState SampleState(const std::string& framesDir)
{
    ZState state;
    state.groups = {{"Site", 1, 0, 7}, {"Hall \xE5\xA4\xA7\xE5\x8E\x85", 2, 1, 8}};
    // Names are UTF-8 bytes in hex escapes. The space before "camera" also ends the last escape,
    // which would otherwise take in the c as a hex digit.
    state.cameras = {
        {1, "Gate", "SN-0001", 1, 11, 3, 4, {1, 2, 3}},
        {2, "\xE9\x97\xA8\xE5\x8F\xA3 camera", "SN-0002", 2, 12, 5, 6, {4, 5, 6}},
        {2, "Yard", "SN-0003", 3, 13, 7, 8, {7, 8, 9}},
    };
    // Read once for two frames, which differ only in the type passed to MakeFrame.
    const std::vector<uint8_t> mpeg4 = ReadFile(framesDir + "/mpeg4_352x288.m4v");
    state.frames = {MakeFrame(kTypeMpeg4, mpeg4),
                    MakeFrame(kTypeMpeg4Ext, mpeg4),
                    MakeFrame(kTypeH264, ReadFile(framesDir + "/main_640x480.h264")),
                    MakeFrame(kTypeH264, ReadFile(framesDir + "/high_1920x1080.h264")),
                    MakeFrame(kTypeMpeg4, ReadFile(framesDir + "/mpeg4_352x288_r1000.m4v")),
                    MakeFrame(kTypeMpeg4Ext, ReadFile(framesDir + "/mpeg4_352x288_r10000.m4v")),
                    MakeFrame(kTypeH264, ReadFile(framesDir + "/aud_640x360.h264"))};
    return state;
}

}  // namespace zsim
