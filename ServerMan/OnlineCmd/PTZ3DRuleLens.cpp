/*
 * Computes poses for two models whose view angle and optical drift change with zoom, reading both
 * from tables. Each rule finds tilt and then pan at the current zoom, and takes the new zoom from
 * the rectangle. If the zoom change is large enough to count, it adds the difference in drift
 * between the new and the old zoom; otherwise it returns the entry zoom and applies no drift.
 * Zooms that cannot be looked up or divided by raise PTZ3DFault.
 */
#include "OnlineCmd/PTZ3DRules.h"

#include <algorithm>
#include <array>

namespace ServerMan::ptz3d {
namespace {

// Rules 17-A and 17-B: pan 0..36000 and tilt 0..9000 in hundredths of a degree, with the lens's
// view angle and its drift looked up by zoom.

bool IsWideLens(std::uint8_t qualityCode)
{
    // Any other code selects the narrow lens.
    return qualityCode == 2 || qualityCode == 4 || qualityCode == 7;
}

// One entry per whole magnification, for zooms 100 to 800.
constexpr std::array<Int, 8> kLensWide{5199, 2505, 1657, 1231, 997, 818, 712, 620};
constexpr std::array<Int, 8> kLensNarrow{4370, 2349, 1571, 1150, 927, 762, 663, 574};
// One entry per doubling of the zoom: 100, 200, 400 and so on.
constexpr std::array<Int, 11> kPanOffsets{0, 17, 33, 38, 42, 43, 43, 43, 43, 43, 43};
constexpr std::array<Int, 11> kTiltOffsets{0, -76, -116, -138, -152, -152, -152, -152, -152, -152, -152};

// The lens's horizontal view at a zoom, interpolated between whole magnifications.
Int LensView(std::span<const Int> row, Int zoom)
{
    const Int b = zoom / 100;
    // Past the table the view shrinks in inverse proportion: the wide lens at zoom 1600 gives 620
    // * 800 / 1600 = 310.
    if (b >= 8)
        return Div(At(row, 7) * 800, zoom);
    if (zoom == 100 * b)
        return At(row, b - 1);
    // Averages view times magnification of the two neighbours, then divides by the zoom. Wide lens
    // at 150: (1 * 5199 + 2 * 2505) * 100 / 300 = 3403.
    return Div((b * At(row, b - 1) + (b + 1) * At(row, b)) * 100, 2 * zoom);
}

// An offset table's value at a zoom, interpolated within the zoom's octave.
Int OctaveOffset(std::span<const Int> table, Int zoom)
{
    // The logarithm below has no value at zero or less.
    if (zoom <= 0)
        throw PTZ3DFault{};
    // At zoom 300 the octave is 1 and the fraction 0.5, so the pan table gives 17 + 0.5 * (33 -
    // 17) = 25.
    const Int octave = Trunc(std::log2(zoom * 0.01));
    const Int low = At(table, octave);
    const Int high = At(table, octave + 1);
    const double fraction = zoom / (std::ldexp(1.0, static_cast<int>(octave)) * 100) - 1;
    return Trunc(fraction * (high - low) + low);
}

constexpr std::array<double, 27> kMagnification{
    1.0,  1.5,  1.7,   2.0,  2.35, 2.47, 2.6,  2.666666667, 2.666666667, 2.6,  2.5,  2.37, 2.23, 2.04,
    1.85, 1.6,  1.575, 1.5,  1.54, 1.58, 1.59, 1.61,        1.65,        1.66, 1.68, 1.74, 1.8};
constexpr std::array<Int, 27> kPanSteps{0,    -50,  -100, -125, -150, -175, -175, -175, -200,
                                        -200, -200, -225, -225, -237, -244, -250, -251, -252,
                                        -253, -254, -255, -256, -257, -258, -259, -260, -261};
constexpr std::array<Int, 27> kTiltSteps{0,  20, 30, 35, 35, 40, 45, 45, 50, 50, 55, 55, 55, 55,
                                         55, 55, 55, 55, 56, 56, 56, 56, 57, 57, 57, 57, 57};

Int ZoomIndex(Int zoom)
{
    // Rounds to the nearest hundred and limits the index to 0..26, the bounds of the three
    // 27-entry tables: 340 gives 2, 350 gives 3.
    return Clamp(zoom + 50, 100, 2700) / 100 - 1;
}

double Magnification(Int zoom)
{
    return At<double>(kMagnification, ZoomIndex(zoom));
}

Int PanStep(Int zoom)
{
    return At<Int>(kPanSteps, ZoomIndex(zoom));
}

Int TiltStep(Int zoom)
{
    return At<Int>(kTiltSteps, ZoomIndex(zoom));
}

Int OpticalZoom(Int zoom)
{
    // Zoom 200 has magnification 1.5 and becomes 133.
    return Trunc(zoom / Magnification(zoom));
}

Int HorizontalView(Int zoom)
{
    // The lower limit of 100 also keeps the divisor from being zero. Zoom 200 gives 519900 / 133 =
    // 3909.
    return 519900 / Clamp(OpticalZoom(zoom), 100, 10000);
}

double VerticalView(Int zoom)
{
    // The table is read a second time, at the reduced zoom: 200 becomes 133, whose entry is 1.0,
    // so the result is 3960.
    return Magnification(OpticalZoom(zoom)) * 3960;
}

} // namespace

RuleOutcome Rule17A(std::uint8_t qualityCode, const Geometry& g, const Pose& entry)
{
    const Int z = entry.zoom;
    const std::span<const Int> lens = IsWideLens(qualityCode) ? std::span<const Int>(kLensWide)
                                                               : std::span<const Int>(kLensNarrow);
    const Int k = IsWideLens(qualityCode) ? 3481 : 3015;

    Int tilt = entry.tilt + Div((g.cy - g.hh) * k * 100, z * g.height);
    if (tilt >= 9000)
        tilt = 9000;
    else if (tilt <= 0)
        tilt = 0;

    Int pan = entry.pan;
    // At the zenith the cosine nears zero and the division below would blow up, so the pan is
    // kept.
    if (std::llabs(tilt - 9000) >= 2) {
        const double view = g.width / std::cos(AngleOver(tilt * kPi, 18000));
        pan = Wrap(Trunc(static_cast<double>(g.hw - g.cx) * LensView(lens, z) / view + entry.pan), 0, 36000);
    }

    Int zoom = z;
    if (g.rw >= 4 && g.rh >= 4) {
        // The ratios are taken in whole tenths before the smaller one is chosen.
        const double r = std::min(Div(g.width * 10, g.rw) * 0.1, Div(g.height * 10, g.rh) * 0.1);
        zoom = Trunc(r * z);
        if (zoom > z + 15)
            zoom = RoundDown(zoom, 32);
    }

    std::uint32_t bits = 0;
    if (ChangedBy(zoom, z, 16)) {
        // Only the difference matters, as the entry pose already contains the old zoom's drift.
        // From 200 to 400 pan gains 33 - 17 = 16 and tilt changes by -40.
        pan = Wrap(pan + OctaveOffset(kPanOffsets, zoom) - OctaveOffset(kPanOffsets, z), 0, 36000);
        tilt += OctaveOffset(kTiltOffsets, zoom) - OctaveOffset(kTiltOffsets, z);
        if (tilt < 0)
            tilt = 0;
        bits |= 4;
    } else {
        // Drops a change too small to report, so the returned zoom agrees with the clear bit.
        zoom = z;
    }
    if (ChangedBy(pan, entry.pan, 4))
        bits |= 1;
    if (ChangedBy(tilt, entry.tilt, 4))
        bits |= 2;
    return {{pan, tilt, zoom}, bits};
}

RuleOutcome Rule17B(const Geometry& g, const Pose& entry)
{
    const Int z = entry.zoom;
    // Every view angle below is divided by the zoom.
    if (z == 0)
        throw PTZ3DFault{};
    Int pan = Wrap(entry.pan, 0, 36000);
    Int tilt = Clamp(entry.tilt, 0, 9000);
    Int cx = g.cx;

    const double kv = VerticalView(z) * 100 / z;
    tilt += Trunc(static_cast<double>(g.cy - g.hh) * kv / g.height);
    // Past the zenith the pose is mirrored: 9100 becomes 8900 with pan half a turn on, and cx
    // changes sides with the reversed picture.
    if (tilt > 9000) {
        tilt = 18000 - tilt;
        cx = 2 * g.hw - cx;
        pan = Wrap(pan + 18000, 0, 36000);
    }
    tilt = Clamp(tilt, 0, 9000);

    // In the last 900 below the zenith a sideways offset is reached by a quarter turn and a lower
    // tilt, avoiding a cosine near zero.
    if (9000 - tilt <= 900) {
        pan = Wrap(pan + (cx > g.hw ? -9000 : 9000), 0, 36000);
        tilt -= Trunc(static_cast<double>(std::llabs(cx - g.hw)) * kv / g.width);
    } else {
        const double a = AngleOver((entry.tilt + tilt) / 2.0 * kPi, 18000);
        pan = Wrap(pan + Trunc(static_cast<double>(HorizontalView(z)) * 100 / z / std::cos(a) * (g.hw - cx) / g.width),
                   0, 36000);
        tilt -= Trunc(static_cast<double>(std::llabs(cx - g.hw)) * kv / g.width * std::sin(a / 4));
    }
    tilt = Clamp(tilt, 0, 9000);

    Int zoom = z;
    if (g.rw > 3 && g.rh > 3) {
        zoom = Trunc(z * std::min(static_cast<double>(g.width) / g.rw, static_cast<double>(g.height) / g.rh));
        if (zoom > z + 15)
            zoom = RoundDown(zoom, 16);
    }

    std::uint32_t bits = 0;
    if (ChangedBy(zoom, z, 16)) {
        // Tilt is corrected first because the pan correction is scaled by the new tilt's cosine.
        // Going from zoom 100 to 300 adds 30 to the tilt.
        tilt = Clamp(tilt + TiltStep(zoom) - TiltStep(z), 0, 9000);
        const double a2 = 9000 - tilt <= 900 ? kPi * 0.05 : AngleOver(tilt * kPi, 18000);
        const double c = 1 / std::cos(a2);
        pan -= Trunc(PanStep(z) * c);
        pan += Trunc(PanStep(zoom) * c);
        pan = Wrap(pan, 0, 36000);
        bits |= 4;
    } else {
        zoom = z;
    }
    if (ChangedBy(pan, entry.pan, 4))
        bits |= 1;
    if (ChangedBy(tilt, entry.tilt, 4))
        bits |= 2;
    return {{pan, tilt, zoom}, bits};
}

} // namespace ServerMan::ptz3d
