#pragma once

#include <ode/ode.h>

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vandu {

// The contacts of one step, held until the step makes their joints. At most
// limit() are kept: past it a deeper contact takes the place of the
// shallowest kept one, so however many shapes overlap (thousands of
// obstacles dropped into each other) a step's contact joints, and with them
// the solver's memory, stay bounded, and the contacts kept are those that
// push the deepest overlaps apart. Below the limit the joints are made in
// the order their contacts were found, as if made at once.
class ContactBudget {
public:
    // Far more than a world within the file's limits needs with nothing
    // overlapping (a thousand robots on their wheels, ten thousand crates
    // on the ground); a few hundred megabytes of joints and solver rows.
    static constexpr std::size_t kDefaultLimit = 200000;

    explicit ContactBudget(std::size_t limit = kDefaultLimit);

    // A limit below 1 is taken as 1. Contacts kept already stay.
    void setLimit(std::size_t limit);
    std::size_t limit() const { return limit_; }

    // A contact between body1 and body2 (null for a static shape), its
    // surface decided. Returns true when it is kept for the step's joints.
    bool offer(const dContact& contact, dBodyID body1, dBodyID body2);
    // Whether a contact between these two bodies was offered since the last
    // clear. Joints made at once would join them already; the contact rule
    // treats them so.
    bool touching(dBodyID body1, dBodyID body2) const;

    // Makes a contact joint in group for every kept contact and forgets the
    // contacts. Returns the number of joints made.
    std::size_t makeJoints(dWorldID world, dJointGroupID group);
    // Forgets the kept contacts and which bodies touch.
    void clear();

    std::size_t kept() const { return kept_.size(); }
    // The kept contacts in the order their joints will be made (index below
    // kept()).
    const dContact& keptContact(std::size_t index) const { return kept_[index].contact; }
    // Contacts offered since the last clear, and of those the ones left out.
    std::size_t offered() const { return offered_; }
    std::size_t leftOut() const { return offered_ - kept_.size(); }
    // What the last makeJoints had been offered and made.
    std::size_t lastOffered() const { return lastOffered_; }
    std::size_t lastMade() const { return lastMade_; }

private:
    struct Kept {
        dContact contact;
        dBodyID body1;
        dBodyID body2;
    };
    struct PairHash {
        std::size_t operator()(const std::pair<dBodyID, dBodyID>& pair) const {
            return std::hash<const void*>()(pair.first) * 31u ^ std::hash<const void*>()(pair.second);
        }
    };
    static std::pair<dBodyID, dBodyID> pairOf(dBodyID a, dBodyID b);
    // The order of heap_: its front is the shallowest kept contact.
    bool deeper(std::size_t a, std::size_t b) const;

    std::size_t limit_;
    std::size_t offered_ = 0;
    std::size_t lastOffered_ = 0;
    std::size_t lastMade_ = 0;
    std::vector<Kept> kept_;
    // Indices into kept_, a heap with the shallowest first; built once the
    // limit is reached.
    std::vector<std::size_t> heap_;
    std::unordered_set<std::pair<dBodyID, dBodyID>, PairHash> touching_;
};

}  // namespace vandu
