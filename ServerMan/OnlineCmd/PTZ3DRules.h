#pragma once

#include "OnlineCmd/PTZ3DMath.h"

namespace ServerMan::ptz3d {

struct FieldOfViewModel {
    Int verticalView;   // e, tilt steps
    Int horizontalView; // f, pan steps
    Int tiltLow;        // h
    Int tiltHigh;       // g
    Int panLow;         // m
    Int panHigh;        // l
    Int zoomOne;        // t, the zoom of magnification 1
    bool zoomControl;
    bool flip;
};

// The zoom ceiling of the field-of-view and degree rules.
Int ZoomLimit(std::uint32_t x, Int zoom);

RuleOutcome FieldOfViewRule(const FieldOfViewModel& model, Int zoomLimit, const Geometry& g, const Pose& entry);
RuleOutcome Rule162(const Geometry& g, const Pose& entry);
RuleOutcome CentidegreeRule(Int zoomLimit, const Geometry& g, const Pose& entry);
RuleOutcome DecidegreeRule(Int zoomLimit, const Geometry& g, const Pose& entry);
RuleOutcome Rule17A(std::uint8_t qualityCode, const Geometry& g, const Pose& entry);
RuleOutcome Rule17B(const Geometry& g, const Pose& entry);
RuleOutcome Rule18(const Geometry& g, const Pose& entry);
RuleOutcome Rule160(const Geometry& g, const Pose& entry);
RuleOutcome Rule168(const Geometry& g, const Pose& entry);

} // namespace ServerMan::ptz3d
