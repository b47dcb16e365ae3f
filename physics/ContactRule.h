#pragma once

#include "physics/ContactFilter.h"

#include <ode/ode.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace vandu {

// The one rule that decides every contact of the simulation:
// 1. a body never touches a body it is joined to (a robot and its wheels),
//    nor a second time a body it touches already in this step;
// 2. every extra filter is asked in order, and one refusal suppresses it;
// 3. a contact that touches a wheel's tyre gets that wheel's surface;
// 4. any other contact gets Coulomb friction 15 and nothing else.
class ContactRule : public ContactFilter {
public:
    static constexpr double defaultFriction = 15.0;

    bool collision(ContactPoint& contact) override;

    // The extra filters may change from the GUI thread while the render
    // thread steps; a filter removed here is not called any more once this
    // returns. A filter added is asked about every contact.
    void addContactFilter(ContactFilter* filter);
    void removeContactFilter(ContactFilter* filter);
    // Narrows what an added filter is asked about to the contacts one of
    // whose two shapes has this geometry (null: no contact at all); every
    // other contact passes it as if it had said yes. A touch sensor sees
    // only its sensing box, so with many robots each contact is not handed
    // round every sensor of every robot.
    void watchGeometry(ContactFilter* filter, dGeomID geometry);

private:
    struct Extra {
        ContactFilter* filter;
        bool watchesOne;  // else every contact
        dGeomID geometry;
    };
    // Whether any extra filter is to be asked about a contact of a and b.
    bool concerns(dGeomID a, dGeomID b) const;
    // Recounts what the filters watch; filtersLock_ held.
    void recount();

    std::mutex filtersLock_;
    std::vector<Extra> filters_;
    int watchingEvery_ = 0;
    std::unordered_map<dGeomID, int> watchers_;
};

}  // namespace vandu
