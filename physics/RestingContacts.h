#pragma once

#include <ode/ode.h>

#include <array>
#include <vector>

namespace vandu {

// The contacts the terrain last found for a shape whose body rests
// (auto-disabled). A resting body does not move, and the terrain's collider
// depends only on where the shape is and on the node heights, so while the
// shape's placement and the terrain's heights stay as they were, the same
// contacts are found again: they are handed back instead of being searched
// for in every step. Crates settled on the ground otherwise cost as much
// collision as driving robots.
class RestingContacts {
public:
    // Everything the collider reads of a shape: position, rotation and
    // bounds, and for a transform the placement of its inner geometry.
    using Placement = std::array<dReal, 36>;
    static Placement placementOf(dGeomID geometry);

    // Whether the kept contacts are those of this placement against the
    // terrain state heightsSerial, found with room for max contacts.
    bool matches(const Placement& placement, unsigned long heightsSerial, int max) const;
    // Copies the kept contacts into out (stride bytes apart); returns their
    // number.
    int copyTo(dContactGeom* out, int stride) const;
    void keep(const Placement& placement, unsigned long heightsSerial, int max,
              const dContactGeom* found, int count, int stride);
    void forget() { valid_ = false; }

private:
    bool valid_ = false;
    Placement placement_{};
    unsigned long heightsSerial_ = 0;
    int max_ = 0;
    std::vector<dContactGeom> contacts_;
};

}  // namespace vandu
