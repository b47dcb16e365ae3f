#pragma once

#include "model/Vector3f.h"
#include "physics/FiniteValue.h"

#include <OGRE/OgreVector.h>

namespace vandu {

// A settings vector as a scene vector, with non-finite components replaced
// by those of fallback.
inline Ogre::Vector3 toVector(const Vector3f& value,
                              const Ogre::Vector3& fallback = Ogre::Vector3::ZERO) {
    return finiteOr(Ogre::Vector3(value.x, value.y, value.z), fallback);
}

// A settings mass ODE accepts, or fallback.
inline double validMassOr(double value, double fallback) {
    return isValidMass(value) ? value : fallback;
}

}  // namespace vandu
