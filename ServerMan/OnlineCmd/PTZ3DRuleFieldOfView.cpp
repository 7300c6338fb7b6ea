/*
 * Converts a rectangle's offset into pan and tilt steps with spherical geometry, using the lens's
 * view angles and the current magnification. The tilt range stands for half a turn and the pan
 * range for a full one, so a tilt beyond the middle means the camera has gone over the top and
 * left and right swap. FieldOfViewRule takes its numbers from a model record, while Rule162 has
 * them as constants and works without a zoom ceiling.
 */
#include "OnlineCmd/PTZ3DRules.h"

#include <algorithm>

namespace ServerMan::ptz3d {

// An x up to 100 gives the default ceiling of 2000. Otherwise a camera already above x keeps its
// zoom: x = 1800 at zoom 2000 yields 2000.
Int ZoomLimit(std::uint32_t x, Int zoom)
{
    if (x <= 100)
        return 2000;
    return std::max(zoom, Int{x});
}

// Models that report pan and tilt in steps of their field of view: the rectangle's offset from
// the picture's centre is turned into angles through the lens's view angles.
RuleOutcome FieldOfViewRule(const FieldOfViewModel& model, Int zoomLimit, const Geometry& g, const Pose& entry)
{
    // The short names follow the letters noted in FieldOfViewModel, with gt for its g because g is
    // the geometry here.
    const Int e = model.verticalView;
    const Int f = model.horizontalView;
    const Int h = model.tiltLow;
    const Int gt = model.tiltHigh;
    const Int m = model.panLow;
    const Int l = model.panHigh;
    const Int t = model.zoomOne;
    const Int z = entry.zoom;

    Int pan = Wrap(entry.pan, m, l);
    Int tilt = Clamp(entry.tilt, h, gt);
    const Int clampedZoom = Clamp(z, t, zoomLimit);

    // Dividing by i multiplies by the arctangent. At magnification 1 an offset of half the picture
    // height therefore tilts by e / 2, half the vertical view.
    const double i = 1.0 / std::atan(e * kPi / (2.0 * gt));
    // The squared cotangent of half the horizontal view. With a level camera, an offset of half
    // the width gives y = f / 2; as tilt nears the middle, v shrinks and y grows towards a quarter
    // turn.
    const double j = 1.0 / Square(std::sin(f * kPi / l)) - 1.0;
    const double mag = (model.zoomControl && z != 0) ? static_cast<double>(z) / t : 1.0;

    tilt -= Trunc(std::tan(2.0 * (g.cy - g.hh) / (g.height * mag) / i) * gt / kPi);
    tilt = Clamp(tilt, h, gt);

    const double u = Square(2.0 * (g.cx - g.hw) / (g.width * mag));
    const double v = Square(std::cos(tilt * kPi / gt));
    const Int y = Trunc(std::asin(std::sqrt(u / (u + v * j))) * l / kTwoPi);
    const Int half = gt / 2;
    const Int s1 = tilt <= half ? 1 : -1;
    const Int s2 = g.cx > g.hw ? 1 : -1;
    pan = Wrap(pan + y * s2 * s1, m, l);

    // Sideways movement also pulls the tilt towards the nearer end of its range. The pull vanishes
    // without a pan move or at a level tilt, and s1 gives its direction.
    const Int k = Trunc(std::tan(2.0 * std::llabs(g.cx - g.hw) / (g.height * mag) / i) * gt / kPi) * s1;
    const Int n = tilt > half ? gt - tilt : tilt;
    tilt -= Trunc(std::fabs(std::sin(std::llabs(y) * kTwoPi / l)) *
                  std::fabs(std::sin(static_cast<double>(n) / half * kPi / 2)) * k);
    tilt = Clamp(tilt, h, gt);

    // These models are given the equivalent pose in the lower half, with pan turned by half its
    // range.
    if (model.flip && tilt > half) {
        tilt = gt - tilt;
        pan = Wrap(pan + m + (l - m) / 2, m, l);
        tilt = Clamp(tilt, h, gt);
    }

    Int zoom = clampedZoom;
    if (model.zoomControl && g.rw >= 5 && g.rh >= 5) {
        const double r = std::min({static_cast<double>(g.width) / g.rw, static_cast<double>(g.height) / g.rh, 5.0});
        zoom = Trunc(z * r);
        if (zoom > z + 15)
            zoom = RoundDown(zoom, 16);
        zoom = Clamp(zoom, t, zoomLimit);
    }

    std::uint32_t bits = 0;
    if (ChangedBy(pan, entry.pan, 4))
        bits |= 1;
    if (ChangedBy(tilt, entry.tilt, 4))
        bits |= 2;
    // Without zoom control the clamped zoom is still returned, but its bit stays clear.
    if (model.zoomControl && ChangedBy(zoom, z, 16))
        bits |= 4;
    return {{pan, tilt, zoom}, bits};
}

// The 162 family: the same geometry with the model's numbers built in, pan kept modulo a turn.
RuleOutcome Rule162(const Geometry& g, const Pose& entry)
{
    constexpr Int kTiltRange = 12596;
    constexpr Int kPanTurn = 131290;
    const double i = 1.0 / std::atan(kPi * (1274.0 / 12596.0));
    const double j = 1.0 / Square(std::sin(kPi * (17083.0 / 131290.0))) - 1.0;
    const Int z = entry.zoom;

    const Int tiltEntry = entry.tilt % kTiltRange;
    const double mag = z != 0 ? static_cast<double>(z) / 130 : 1.0;

    Int offset = Trunc(std::tan(2.0 * (g.cy - g.hh) / (g.height * mag) / i) * kTiltRange / kPi);
    if (tiltEntry > kTiltRange / 2)
        offset = -offset;
    Int tilt = tiltEntry - offset;
    if (tilt <= 0)
        tilt = 0;
    else if (tilt >= kTiltRange)
        tilt = kTiltRange;

    const Int panEntry = entry.pan % kPanTurn;
    const double u = Square(2.0 * (g.cx - g.hw) / (g.width * mag));
    // Uses the tilt before the move, unlike FieldOfViewRule, which uses the new one.
    const double v = Square(std::cos(AngleOver(tiltEntry * kPi, 12596)));
    const double y = std::asin(std::sqrt(u / (u + v * j))) * kPanTurn / kTwoPi;
    // y is at most a quarter turn, so adding one turn keeps the remainder from going negative.
    const Int pan = (Trunc(g.cx > g.hw ? y : -y) + panEntry + kPanTurn) % kPanTurn;

    Int zoom = z;
    if (g.rw >= 4 && g.rh >= 4) {
        zoom = Trunc(z * std::min(static_cast<double>(g.width) / g.rw, static_cast<double>(g.height) / g.rh));
        if (zoom > z + 15)
            zoom = RoundDown(zoom, 32);
    }

    // Compared with the reduced entry values, so taking the remainder alone raises no bit.
    std::uint32_t bits = 0;
    if (ChangedBy(pan, panEntry, 4))
        bits |= 1;
    if (ChangedBy(tilt, tiltEntry, 4))
        bits |= 2;
    if (ChangedBy(zoom, z, 16))
        bits |= 4;
    return {{pan, tilt, zoom}, bits};
}

} // namespace ServerMan::ptz3d
