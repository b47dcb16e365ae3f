#pragma once

namespace vandu {

class ContactPoint;

// Decides whether a contact found by the collision dispatch becomes a contact
// joint. It may also shape the contact's surface through the ContactPoint.
class ContactFilter {
public:
    virtual ~ContactFilter() = default;
    virtual bool collision(ContactPoint& contact) = 0;
};

}  // namespace vandu
