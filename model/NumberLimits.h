#pragma once

#include <cstddef>
#include <string>

namespace vandu {

// What a number of a simulation measures. The project file's reader and the
// settings dialogs refuse a number outside its quantity's range, so that
// nothing a user writes or types can carry the physics library beyond what
// it can hold.
enum class Quantity {
    Position,     // a place or an offset in world units
    Gravity,      // a component of the world's gravity
    Mass,         // a body's mass (negative and zero masses are told apart later)
    Torque,       // a motor's torque
    Coefficient,  // every other physical constant: spring, friction, power, ...
};

// The closed range -bound..bound; NaN and infinities are never in it.
struct NumberRange {
    double bound;
    bool holds(double value) const { return value >= -bound && value <= bound; }
};

NumberRange rangeOf(Quantity quantity);

// The quantity of a number element of the project file, by its name
// ("position", "gravity", "mass", "mintorque", ...); the name of a vector
// element stands for its components.
Quantity quantityOfElement(const std::string& name);

// Where a body may be while the simulation runs: far beyond any position the
// file or the dialogs accept, well inside what the collision library can sort.
constexpr double kWorldBound = 1.0e6;
// The speeds past which a body's motion has exploded (robots drive at tens of
// units a second, a crate dropped in a thousand times the earth's gravity
// falls at a few thousand): it is held where it last was.
constexpr double kMaxBodySpeed = 1.0e5;  // world units per second
constexpr double kMaxBodySpin = 1.0e4;   // radians per second

// More than anyone builds by hand; a file with more is refused beyond these.
constexpr std::size_t kMaxRobots = 1000;
constexpr std::size_t kMaxObstacles = 10000;

}  // namespace vandu
