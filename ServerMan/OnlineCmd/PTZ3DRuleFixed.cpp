/*
 * Moves pan and tilt in proportion to the rectangle's offset from the picture's centre, for three
 * models with their ranges and view sizes built in. Each rule settles and limits the tilt first,
 * then the pan, and hands the entry zoom back unchanged.
 */
#include "OnlineCmd/PTZ3DRules.h"

namespace ServerMan::ptz3d {

// Rules of the models that only pan and tilt; the zoom is never changed.

RuleOutcome Rule18(const Geometry& g, const Pose& entry)
{
    Int tilt = Div((g.cy - g.hh) * 458, g.height) + entry.tilt;
    if (tilt >= 1595)
        tilt = 1595;
    else if (tilt <= 505)
        tilt = 505;

    Int pan = entry.pan;
    // Within one step of the upper tilt limit the pan is left alone.
    if (std::llabs(tilt - 1595) >= 2) {
        pan = Trunc(151.0 * (g.hw - g.cx) / (std::cos(AngleOver((tilt - 505) * kPi, 196200)) * g.width) + entry.pan);
        // 1217 is the distance from 173 to 1390, so 1400 comes round to 183.
        if (pan > 1390)
            pan -= 1217;
        else if (pan < 173)
            pan += 1217;
    }

    std::uint32_t bits = 0;
    if (ChangedBy(pan, entry.pan, 4))
        bits |= 1;
    if (ChangedBy(tilt, entry.tilt, 4))
        bits |= 2;
    return {{pan, tilt, entry.zoom}, bits};
}

RuleOutcome Rule160(const Geometry& g, const Pose& entry)
{
    constexpr Int kPanTurn = 131260;
    const Int panEntry = entry.pan % kPanTurn;
    const Int tiltEntry = entry.tilt > 6300 ? 6300 : entry.tilt;

    Int tilt = tiltEntry + Div((g.cy - g.hh) * 2448, g.height);
    if (tilt >= 6300)
        tilt = 6300;
    else if (tilt < 0)
        tilt = 0;

    Int pan = panEntry;
    if (std::llabs(tilt - 6300) >= 2) {
        const double view = g.width / std::cos(AngleOver(tilt * kPi, 1134000));
        // The added turn brings a small negative pan back into range before the remainder.
        pan = (Trunc((g.hw - g.cx) * 17342.0 / view + panEntry) + kPanTurn) % kPanTurn;
    }

    std::uint32_t bits = 0;
    if (ChangedBy(pan, panEntry, 4))
        bits |= 1;
    if (ChangedBy(tilt, tiltEntry, 4))
        bits |= 2;
    return {{pan, tilt, entry.zoom}, bits};
}

RuleOutcome Rule168(const Geometry& g, const Pose& entry)
{
    Int tilt = entry.tilt + Div((g.cy - g.hh) * 38, g.height);
    if (tilt <= 0)
        tilt = 0;
    else if (tilt >= 56)
        tilt = 56;

    // Pan stops at its ends instead of wrapping: from 80, an offset of half the width adds 21 and
    // is cut to 87.
    Int pan = entry.pan + Div((g.cx - g.hw) * 42, g.width);
    if (pan <= 0)
        pan = 0;
    else if (pan >= 87)
        pan = 87;

    std::uint32_t bits = 0;
    // The steps are coarse, so a difference of one already counts.
    if (pan != entry.pan)
        bits |= 1;
    if (tilt != entry.tilt)
        bits |= 2;
    return {{pan, tilt, entry.zoom}, bits};
}

} // namespace ServerMan::ptz3d
