#pragma once

#include <OGRE/OgreVector.h>

#include <cmath>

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

// A mass or a mass dimension ODE accepts: finite and above zero.
inline bool isValidMass(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace vandu
