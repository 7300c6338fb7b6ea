#pragma once

// Shared arithmetic of the PTZ positioning rules. Integers are carried in 64 bits so that no
// intermediate product overflows; a value that leaves the 32-bit range, a zero divisor or an
// index outside a table raises PTZ3DFault, which ends the computation with "nothing to do".

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace ServerMan::ptz3d {

struct PTZ3DFault {};

using Int = std::int64_t;

// The rules are calibrated with this value of pi, not the full-precision one.
inline constexpr double kPi = 3.14159265;
inline constexpr double kTwoPi = 2 * kPi;

inline Int Trunc(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        throw PTZ3DFault{};
    return static_cast<Int>(value);
}

inline Int Div(Int dividend, Int divisor)
{
    if (divisor == 0)
        throw PTZ3DFault{};
    return dividend / divisor;
}

inline Int Mod(Int dividend, Int divisor)
{
    if (divisor == 0)
        throw PTZ3DFault{};
    return dividend % divisor;
}

template <typename T>
T At(std::span<const T> table, Int index)
{
    if (index < 0 || index >= static_cast<Int>(table.size()))
        throw PTZ3DFault{};
    return table[static_cast<std::size_t>(index)];
}

// A single correction by the range's width, not a modulo.
inline Int Wrap(Int value, Int low, Int high)
{
    if (value > high)
        return value - (high - low);
    if (value < low)
        return value + (high - low);
    return value;
}

inline Int Clamp(Int value, Int low, Int high)
{
    if (value > high)
        return high;
    if (value < low)
        return low;
    return value;
}

inline bool ChangedBy(Int now, Int old, Int step)
{
    return std::llabs(now - old) >= step;
}

inline Int RoundDown(Int value, Int multiple)
{
    return value - value % multiple;
}

inline double Square(double value)
{
    return value * value;
}

// Angles over these fixed divisors are scaled by the reciprocal, as the cameras' firmware does.
inline double AngleOver(double angle, double divisor)
{
    return angle * (1.0 / divisor);
}

// The drawn rectangle and the picture, in the rules' notation.
struct Geometry {
    Int width;
    Int height;
    Int cx;
    Int cy;
    Int hw;
    Int hh;
    Int rw;
    Int rh;
};

struct Pose {
    Int pan;
    Int tilt;
    Int zoom;
};

// Each rule computes the new pose from the pose on entry and returns the result bits.
struct RuleOutcome {
    Pose pose;
    std::uint32_t bits;
};

} // namespace ServerMan::ptz3d
