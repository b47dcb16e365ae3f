#pragma once

#include "physics/CollisionShape.h"

#include <memory>

namespace vandu {

class CollisionSpace;

// Carries one shape (in no space) at that shape's own position and
// orientation relative to the offset shape's body. Contacts name the offset
// shape, not the one inside.
class OffsetShape : public CollisionShape {
public:
    explicit OffsetShape(CollisionSpace* space);
    ~OffsetShape() override;

    // Takes the shape in; place it afterwards with its own setPosition.
    void encapsulate(std::unique_ptr<CollisionShape> shape);
    CollisionShape* encapsulated() const { return inner_.get(); }

private:
    std::unique_ptr<CollisionShape> inner_;
};

}  // namespace vandu
