/*
 * Keeps one set of contacts together with the conditions it was found under. The placement from
 * placementOf is the key: if matches accepts it, copyTo hands the set out again; if not, the
 * result of a new search goes to keep, which replaces the old set.
 */
#include "physics/RestingContacts.h"

#include <cstring>

// The placement of a transform's inner geometry is part of what the
// collider reads; ODE marks transforms deprecated but still supports them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace vandu {

namespace {

// Appends position (3) and rotation (12) of a geometry at index.
int appendPose(RestingContacts::Placement& placement, int index, dGeomID geometry) {
    const dReal* position = dGeomGetPosition(geometry);
    const dReal* rotation = dGeomGetRotation(geometry);
    for (int i = 0; i < 3; ++i) placement[index++] = position[i];
    for (int i = 0; i < 12; ++i) placement[index++] = rotation[i];
    return index;
}

// The stride is in bytes and may exceed the size of dContactGeom, as when each record is part of a
// larger struct: index 2 with stride 200 starts at byte 400.
const dContactGeom& contactAt(const dContactGeom* records, int index, int stride) {
    return *reinterpret_cast<const dContactGeom*>(reinterpret_cast<const char*>(records) +
                                                  static_cast<std::ptrdiff_t>(index) * stride);
}

dContactGeom& contactAt(dContactGeom* records, int index, int stride) {
    return *reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(records) +
                                            static_cast<std::ptrdiff_t>(index) * stride);
}

}  // namespace

// Fills 15 numbers of pose, 6 of bounds and 15 of inner pose, 36 in all. Without an inner geometry
// the last 15 stay zero, which matters because matches compares the whole array. The geometry must
// be one that has a position, which an ODE plane does not.
RestingContacts::Placement RestingContacts::placementOf(dGeomID geometry) {
    Placement placement{};
    int index = appendPose(placement, 0, geometry);
    dReal bounds[6];
    dGeomGetAABB(geometry, bounds);
    for (const dReal bound : bounds) placement[index++] = bound;
    if (dGeomGetClass(geometry) == dGeomTransformClass) {
        if (dGeomID inner = dGeomTransformGetGeom(geometry)) {
            appendPose(placement, index, inner);
        }
    }
    return placement;
}

// max must be equal too, since a search with room for 4 contacts may have stopped short of what
// room for 8 would give.
bool RestingContacts::matches(const Placement& placement, unsigned long heightsSerial,
                              int max) const {
    // Bit for bit: the same numbers give the collider the same work.
    return valid_ && heightsSerial == heightsSerial_ && max == max_ &&
           std::memcmp(placement.data(), placement_.data(), sizeof(Placement)) == 0;
}

// out needs room for the whole kept set; there is no limit to pass in.
int RestingContacts::copyTo(dContactGeom* out, int stride) const {
    const int count = static_cast<int>(contacts_.size());
    for (int i = 0; i < count; ++i) {
        contactAt(out, i, stride) = contacts_[static_cast<std::size_t>(i)];
    }
    return count;
}

void RestingContacts::keep(const Placement& placement, unsigned long heightsSerial, int max,
                           const dContactGeom* found, int count, int stride) {
    placement_ = placement;
    heightsSerial_ = heightsSerial;
    max_ = max;
    contacts_.clear();
    for (int i = 0; i < count; ++i) {
        contacts_.push_back(contactAt(found, i, stride));
    }
    // A count of 0 is kept as well: a later match then yields no contacts without a search.
    valid_ = true;
}

}  // namespace vandu
