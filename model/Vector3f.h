#pragma once

namespace vandu {

// Three single-precision components: positions, offsets, gravity.
struct Vector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3f& other) const {
        return x == other.x && y == other.y && z == other.z;
    }
    bool operator!=(const Vector3f& other) const { return !(*this == other); }
};

}  // namespace vandu
