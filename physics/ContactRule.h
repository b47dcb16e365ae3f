#pragma once

#include "physics/ContactFilter.h"

#include <mutex>
#include <vector>

namespace vandu {

// The one rule that decides every contact of the simulation:
// 1. a body never touches a body it is joined to (a robot and its wheels);
// 2. every extra filter is asked in order, and one refusal suppresses it;
// 3. a contact that touches a wheel's tyre gets that wheel's surface;
// 4. any other contact gets Coulomb friction 15 and nothing else.
class ContactRule : public ContactFilter {
public:
    static constexpr double defaultFriction = 15.0;

    bool collision(ContactPoint& contact) override;

    // The extra filters may change from the GUI thread while the render
    // thread steps; a filter removed here is not called any more once this
    // returns.
    void addContactFilter(ContactFilter* filter);
    void removeContactFilter(ContactFilter* filter);

private:
    std::mutex filtersLock_;
    std::vector<ContactFilter*> filters_;
};

}  // namespace vandu
