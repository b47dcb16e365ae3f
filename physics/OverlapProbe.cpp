/*
 * Answers two overlap questions by running ODE's collision traversal with callbacks that record
 * what they find and create no contact joints. overlappingOwners walks the world's default space
 * against itself and gathers owner names, while boxIsFree walks a temporary box against that space
 * and stops measuring after the first hit. Both descend into nested spaces, ask ownerOf whose a
 * shape is and measure with deepestContact. boundsOf stands apart: it gives the extents from which
 * a caller can size such a box.
 */
#include "physics/OverlapProbe.h"

#include "physics/CollisionSpace.h"
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace vandu {

namespace {

dGeomID asGeometry(dSpaceID space) { return reinterpret_cast<dGeomID>(space); }

// The deepest of at most a few contacts of a and b; 0 when they do not meet.
double deepestContact(dGeomID a, dGeomID b) {
    std::array<dContactGeom, 4> found{};
    const int count = dCollide(a, b, static_cast<int>(found.size()), found.data(), sizeof(dContactGeom));
    double deepest = 0.0;
    for (int i = 0; i < count; ++i) {
        // A depth that is NaN or infinite is left out, so it can neither hide a real contact nor
        // pass for a huge one.
        if (std::isfinite(found[i].depth)) {
            deepest = std::max<double>(deepest, found[i].depth);
        }
    }
    return deepest;
}

// Names in the order a reader looks for them: numbers within them by value
// ("Robot R2" before "Robot R10").
bool readsBefore(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && digit(a[endA])) ++endA;
            while (endB < b.size() && digit(b[endB])) ++endB;
            // Without leading zeros the longer number is the greater.
            std::size_t startA = i;
            std::size_t startB = j;
            while (startA + 1 < endA && a[startA] == '0') ++startA;
            while (startB + 1 < endB && b[startB] == '0') ++startB;
            const std::size_t lengthA = endA - startA;
            const std::size_t lengthB = endB - startB;
            // Comparing lengths, then characters, needs no conversion to an integer, so a long run
            // of digits cannot overflow: 2 against 10 is settled by 1 < 2.
            if (lengthA != lengthB) return lengthA < lengthB;
            const int order = a.compare(startA, lengthA, b, startB, lengthB);
            if (order != 0) return order < 0;
            // Numbers of equal value are passed over whole, so "R02" and "R2" are ordered by what
            // follows them.
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one name is used up here. What is left is compared, not the full sizes, because
    // leading zeros may have made i and j differ.
    return a.size() - i < b.size() - j;
}

struct OwnersSearch {
    const OverlapProbe* probe;
    double minDepth;
    std::set<std::string> owners;
};

void ownersCallback(void* data, dGeomID a, dGeomID b) {
    auto* search = static_cast<OwnersSearch*>(data);
    if (dGeomIsSpace(a) || dGeomIsSpace(b)) {
        // Spaces meet across each other only, as the step's collision does.
        dSpaceCollide2(a, b, data, &ownersCallback);
        return;
    }
    const std::string* ownerA = search->probe->ownerOf(a);
    const std::string* ownerB = search->probe->ownerOf(b);
    if (!ownerA || !ownerB || *ownerA == *ownerB || (!dGeomGetBody(a) && !dGeomGetBody(b))) {
        return;
    }
    // Only names are reported, not pairs, so once both are in the set the costly contact test
    // could add nothing.
    if (search->owners.count(*ownerA) && search->owners.count(*ownerB)) {
        return;
    }
    if (deepestContact(a, b) > search->minDepth) {
        search->owners.insert(*ownerA);
        search->owners.insert(*ownerB);
    }
}

struct FreeSearch {
    const OverlapProbe* probe;
    dGeomID box;
    dSpaceID skipped;
    bool met = false;
};

void freeCallback(void* data, dGeomID a, dGeomID b) {
    auto* search = static_cast<FreeSearch*>(data);
    const dGeomID other = a == search->box ? b : a;
    // The traversal goes on after a hit, so the remaining pairs return here. This also keeps the
    // assignment at the end from overwriting a hit with false.
    if (search->met || other == search->box) {
        return;
    }
    if (dGeomIsSpace(other)) {
        if (reinterpret_cast<dSpaceID>(other) != search->skipped) {
            dSpaceCollide2(search->box, other, data, &freeCallback);
        }
        return;
    }
    // The skipped space is not entered above; this check also covers one of its shapes that is
    // handed over directly.
    if (dGeomGetSpace(other) == search->skipped || !search->probe->ownerOf(other)) {
        return;
    }
    search->met = deepestContact(search->box, other) > 0.0;
}

}  // namespace

OverlapProbe::OverlapProbe(PhysicsWorld& world, std::vector<dGeomID> ignored)
    : world_(world), ignored_(std::move(ignored)) {}

const std::string* OverlapProbe::ownerOf(dGeomID shape) const {
    if (!shape || std::find(ignored_.begin(), ignored_.end(), shape) != ignored_.end()) {
        return nullptr;
    }
    // Only the space directly holding the shape is asked; the owner of an enclosing space is not
    // inherited.
    const dSpaceID space = dGeomGetSpace(shape);
    const CollisionSpace* owner = space ? CollisionSpace::fromGeometry(asGeometry(space)) : nullptr;
    if (!owner || owner->owner().empty()) {
        return nullptr;
    }
    return &owner->owner();
}

std::vector<std::string> OverlapProbe::overlappingOwners(double minDepth) const {
    OwnersSearch search{this, minDepth, {}};
    dSpaceCollide(world_.defaultSpace().id(), &search, &ownersCallback);
    std::vector<std::string> owners(search.owners.begin(), search.owners.end());
    // The set has removed duplicates but orders by character, which would put "Robot R10" before
    // "Robot R2".
    std::sort(owners.begin(), owners.end(), readsBefore);
    return owners;
}

bool OverlapProbe::boxIsFree(const Ogre::Vector3& centre, const Ogre::Vector3& size,
                             const CollisionSpace* skipped) const {
    // A side that is zero, negative or not finite becomes 1, so ODE gets a box with real volume.
    auto side = [](float length) { return std::isfinite(length) && length > 0.0f ? length : 1.0f; };
    // The box is in no space, so it is tested only by the call below and must be destroyed by hand
    // before returning.
    const dGeomID box = dCreateBox(nullptr, side(size.x), side(size.y), side(size.z));
    dGeomSetPosition(box, centre.x, centre.y, centre.z);
    FreeSearch search{this, box, skipped ? skipped->id() : nullptr};
    dSpaceCollide2(box, asGeometry(world_.defaultSpace().id()), &search, &freeCallback);
    dGeomDestroy(box);
    return !search.met;
}

bool boundsOf(const CollisionSpace& space, dReal bounds[6]) {
    const int count = dSpaceGetNumGeoms(space.id());
    bool any = false;
    for (int i = 0; i < count; ++i) {
        dReal box[6];
        dGeomGetAABB(dSpaceGetGeom(space.id(), i), box);
        // One sum tests all six values, since infinity or NaN in one carries through. A plane's
        // unbounded box is left out this way.
        if (!std::isfinite(box[0] + box[1] + box[2] + box[3] + box[4] + box[5])) {
            continue;
        }
        for (int k = 0; k < 6; k += 2) {
            // The first usable box is copied, so the caller need not initialise bounds; they stay
            // untouched when the result is false. Boxes spanning 0..2 and 1..5 in x give 0..5.
            bounds[k] = any ? std::min(bounds[k], box[k]) : box[k];
            bounds[k + 1] = any ? std::max(bounds[k + 1], box[k + 1]) : box[k + 1];
        }
        any = true;
    }
    return any;
}

}  // namespace vandu
