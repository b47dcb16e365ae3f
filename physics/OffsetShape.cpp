#include "physics/OffsetShape.h"

#include "physics/CollisionSpace.h"

// ODE marks its transform geometry deprecated in favour of per-geometry
// offsets, but still supports it; it is what lets one body carry several
// placed boxes that contacts report as the carrier.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace vandu {

OffsetShape::OffsetShape(CollisionSpace* space)
    : CollisionShape(dCreateGeomTransform(space ? space->id() : nullptr)) {
    dGeomTransformSetCleanup(geometry(), 0);
    dGeomTransformSetInfo(geometry(), 1);
}

OffsetShape::~OffsetShape() {
    // Let go of the inner geometry before it is destroyed.
    dGeomTransformSetGeom(geometry(), nullptr);
}

void OffsetShape::encapsulate(std::unique_ptr<CollisionShape> shape) {
    dGeomTransformSetGeom(geometry(), shape ? shape->geometry() : nullptr);
    inner_ = std::move(shape);
}

}  // namespace vandu
