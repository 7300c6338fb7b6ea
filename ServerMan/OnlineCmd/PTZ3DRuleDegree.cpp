/*
 * Turns a rectangle's offset and size into a new pan, tilt and zoom for models that count in
 * hundredths or tenths of a degree. Both rules normalise the entry pose, apply the vertical
 * offset, fold a tilt past the zenith back, then apply the horizontal offset, which depends on the
 * tilt just found. Zoom comes last from the rectangle's size, and the result bits compare the
 * outcome with the raw entry pose.
 */
#include "OnlineCmd/PTZ3DRules.h"

#include <algorithm>

namespace ServerMan::ptz3d {
namespace {

// Tilt of the centidegree models: 9220 and above is past the zenith.
Int ClampCentiTilt(Int tilt)
{
    if (tilt >= 9220)
        return 9219;
    if (tilt < -500)
        return -500;
    return tilt;
}

Int ZoomFromRect(const Geometry& g, Int zoom)
{
    // The smaller ratio keeps the whole rectangle in view; 5 caps a single step. Callers check
    // that both sides are at least 5 pixels, so neither division meets a zero.
    const double r = std::min({static_cast<double>(g.width) / g.rw, static_cast<double>(g.height) / g.rh, 5.0});
    Int result = Trunc(zoom * r);
    if (result > zoom + 15)
        result = RoundDown(result, 16);
    return result;
}

// Extra pan and tilt per zoom step that the decidegree models' lens drifts by.
void DecidegreeZoomSteps(Int fromZoom, Int toZoom, Int& pan, Int& tilt)
{
    // Zooming from 100 to 300 visits n = 1 and 2, giving pan -2 and tilt +12. Zooming out skips
    // the loop. The sums may leave the valid range, so the caller normalises again.
    for (Int n = std::max(fromZoom, Int{100}) / 100; n < toZoom / 100 && n - 1 <= 7; ++n) {
        switch (n - 1) {
        case 0:
            pan -= 1;
            tilt += 10;
            break;
        case 1:
        case 2:
        case 3:
            pan -= 1;
            tilt += 2;
            break;
        case 4:
        case 6:
            pan -= 1;
            tilt += 1;
            break;
        default:
            break;
        }
    }
}

} // namespace

// Pan 0..36000 and tilt -500..9219 in hundredths of a degree.
RuleOutcome CentidegreeRule(Int zoomLimit, const Geometry& g, const Pose& entry)
{
    const Int z = entry.zoom;
    Int tilt = ClampCentiTilt(entry.tilt);
    Int pan = Wrap(entry.pan, 0, 36000);
    const Int clampedZoom = Clamp(z, 100, zoomLimit);
    Int cx = g.cx;

    const Int w = Div(316500, z);
    tilt += Trunc(static_cast<double>(g.cy - g.hh) * w / g.height);

    // Mirrored about 9220: a tilt of 9300 becomes 9140 with pan turned by 18000. The picture is
    // then reversed, so cx is mirrored too.
    if (tilt > 9220) {
        tilt = 18440 - tilt;
        pan = Wrap(pan + 18000, 0, 36000);
        cx = 2 * g.hw - cx;
    }
    tilt = ClampCentiTilt(tilt);

    // Near the zenith 1/cos grows without bound, so a quarter turn of pan is made and the sideways
    // offset becomes tilt. At zoom 100, w / 4 is 791 and tilts above 8429 come here.
    if (w / 4 > 9220 - tilt) {
        pan += cx > g.hw ? -9000 : 9000;
        tilt -= Trunc(static_cast<double>(std::llabs(cx - g.hw)) * w / g.width);
    } else {
        // The mean of old and new tilt stands for the whole move. Adding 500 starts the scale at
        // the lowest tilt, and 19440 is twice the 9720 from there to 9220.
        const double a = AngleOver(((entry.tilt + tilt) / 2.0 + 500) * kPi, 19440);
        pan += Trunc(535000.0 / z / std::cos(a) * (g.hw - cx) / g.width);
        tilt -= Trunc(static_cast<double>(std::llabs(cx - g.hw)) * w / g.width * std::sin(a / 4));
    }
    pan = Wrap(pan, 0, 36000);
    tilt = ClampCentiTilt(tilt);

    Int zoom = clampedZoom;
    // A rectangle under 5 pixels on either side only recentres the picture.
    if (g.rw >= 5 && g.rh >= 5)
        zoom = Clamp(ZoomFromRect(g, z), 100, zoomLimit);

    std::uint32_t bits = 0;
    if (ChangedBy(zoom, z, 16))
        bits |= 4;
    if (ChangedBy(pan, entry.pan, 3))
        bits |= 1;
    if (ChangedBy(tilt, entry.tilt, 3))
        bits |= 2;
    return {{pan, tilt, zoom}, bits};
}

// Pan 0..3600 and tilt 0..899 in tenths of a degree, zoom in steps of 100.
RuleOutcome DecidegreeRule(Int zoomLimit, const Geometry& g, const Pose& entry)
{
    const Int z = entry.zoom;
    Int tilt = Clamp(entry.tilt, 0, 899);
    Int pan = Wrap(entry.pan, 0, 3600);
    const Int clampedZoom = Clamp(z, 100, zoomLimit);
    Int cx = g.cx;

    const Int w = Div(37000, z);
    tilt += Trunc(static_cast<double>(g.cy - g.hh) * w / g.height);

    if (tilt > 900) {
        tilt = 1800 - tilt;
        pan += 1800;
        cx = 2 * g.hw - cx;
    }
    pan = Wrap(pan, 0, 3600);
    tilt = Clamp(tilt, 0, 899);

    if (w / 4 > 900 - tilt) {
        pan += cx > g.hw ? 900 : -900;
        tilt -= Trunc(static_cast<double>(std::llabs(cx - g.hw)) * w / g.width);
    } else {
        const double a = AngleOver((entry.tilt + tilt) / 2.0 * kPi, 1800);
        // Pan grows to the right here, the opposite sign to CentidegreeRule.
        pan -= Trunc(63000.0 / z / std::cos(a) * (g.hw - cx) / g.width);
        tilt -= Trunc(static_cast<double>(std::llabs(cx - g.hw)) * w / g.width * std::sin(a / 4));
    }
    pan = Wrap(pan, 0, 3600);
    tilt = Clamp(tilt, 0, 899);

    Int zoom = clampedZoom;
    if (g.rw >= 5 && g.rh >= 5) {
        double r = std::min(static_cast<double>(g.width) / g.rw, static_cast<double>(g.height) / g.rh);
        if (r <= 1)
            r = 1;
        else if (r >= 3)
            r = 3;
        // Rounds to the nearest hundred: zoom 100 with ratio 2.5 gives 250, then 300.
        zoom = (Trunc(z * r) + 50) / 100 * 100;
    }
    zoom = Clamp(zoom, 100, zoomLimit);

    // Needs the final zoom, since the drift is counted per whole hundred actually gained.
    DecidegreeZoomSteps(z, zoom, pan, tilt);
    pan = Wrap(pan, 0, 3600);
    tilt = Clamp(tilt, 0, 899);

    std::uint32_t bits = 0;
    if (zoom != z)
        bits |= 4;
    if (pan != entry.pan)
        bits |= 1;
    if (tilt != entry.tilt)
        bits |= 2;
    return {{pan, tilt, zoom}, bits};
}

} // namespace ServerMan::ptz3d
