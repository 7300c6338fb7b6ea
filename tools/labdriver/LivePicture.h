#pragma once
// The analysis page's live picture comes seconds after the camera is chosen: an account from
// the NVR, a login to its media service, the stream, a decoded frame, and a snapshot painted
// once a second; on a busy machine later still. Its wait goes on while the picture makes
// progress (the stream's frames reaching the page, its decoder set up, a picture painted) and
// gives up after a stretch without any, or when frames come for long and none is painted.

#include <string>

class CDlgAnalyzeVideo;

namespace labdriver {

struct LivePictureWait {
    bool painted = false;
    long long ms = 0;     // how long it took
    unsigned frames = 0;  // the stream's frames that reached the page meanwhile
    std::string why;      // what stopped, when nothing was painted
};

// Waits until the video shows a picture. The walk's deadlines stand still meanwhile.
LivePictureWait AwaitLivePicture(CDlgAnalyzeVideo& video);

}  // namespace labdriver
