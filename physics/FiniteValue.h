#pragma once

#include <OGRE/OgreVector.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vandu {

// Settings come from project files and dialogs; ODE must never see NaN or
// infinity from them. These helpers replace such a value by a fallback.
inline double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

inline Ogre::Vector3 finiteOr(const Ogre::Vector3& value, const Ogre::Vector3& fallback) {
    return Ogre::Vector3(static_cast<Ogre::Real>(finiteOr(value.x, fallback.x)),
                         static_cast<Ogre::Real>(finiteOr(value.y, fallback.y)),
                         static_cast<Ogre::Real>(finiteOr(value.z, fallback.z)));
}

// A conversion from floating point to an integer type that cannot go
// wrong: NaN gives 0, values beyond the type's range give its nearest end
// (a plain cast of those is undefined). Fractions are cut toward zero.
template <typename Int = int>
Int saturatingCast(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    // The largest value as a double may round up past the type's range, so
    // anything not below it saturates.
    constexpr double beyond = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (value <= lowest) return std::numeric_limits<Int>::min();
    if (value >= beyond) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// A mass or a mass dimension ODE accepts: finite and above zero.
inline bool isValidMass(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace vandu
