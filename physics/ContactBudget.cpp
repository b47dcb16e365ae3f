/*
 * Collects the contacts of a step and turns them into joints in one go. offer appends until the
 * limit is reached; from then on a deeper contact takes the slot of the shallowest, found through
 * a heap of slot numbers. makeJoints empties the store for the next step.
 */
#include "physics/ContactBudget.h"

#include <algorithm>

namespace vandu {

ContactBudget::ContactBudget(std::size_t limit) : limit_(std::max<std::size_t>(1, limit)) {}

void ContactBudget::setLimit(std::size_t limit) {
    limit_ = std::max<std::size_t>(1, limit);
    // Dropping the heap makes the next offer at the limit rebuild it over whatever is kept by
    // then.
    heap_.clear();
}

std::pair<dBodyID, dBodyID> ContactBudget::pairOf(dBodyID a, dBodyID b) {
    return std::less<dBodyID>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}

bool ContactBudget::deeper(std::size_t a, std::size_t b) const {
    // The heap keeps its "greatest" first: here the shallowest contact.
    return kept_[a].contact.geom.depth > kept_[b].contact.geom.depth;
}

bool ContactBudget::offer(const dContact& contact, dBodyID body1, dBodyID body2) {
    ++offered_;
    if (body1 && body2) {
        touching_.insert(pairOf(body1, body2));
    }
    if (kept_.size() < limit_) {
        kept_.push_back({contact, body1, body2});
        return true;
    }
    auto order = [this](std::size_t a, std::size_t b) { return deeper(a, b); };
    if (heap_.size() != kept_.size()) {
        heap_.resize(kept_.size());
        for (std::size_t i = 0; i < heap_.size(); ++i) {
            heap_[i] = i;
        }
        std::make_heap(heap_.begin(), heap_.end(), order);
    }
    const std::size_t shallowest = heap_.front();
    // With depths 0.01 and 0.03 kept at limit 2, 0.02 replaces 0.01; an equal or NaN depth is
    // turned away.
    if (!(contact.geom.depth > kept_[shallowest].contact.geom.depth)) {
        return false;
    }
    // pop_heap only moves the shallowest index to the back of heap_. It must run before the slot
    // is overwritten, because the order reads depths from kept_.
    std::pop_heap(heap_.begin(), heap_.end(), order);
    kept_[shallowest] = {contact, body1, body2};
    std::push_heap(heap_.begin(), heap_.end(), order);
    return true;
}

bool ContactBudget::touching(dBodyID body1, dBodyID body2) const {
    return body1 && body2 && !touching_.empty() && touching_.count(pairOf(body1, body2)) > 0;
}

std::size_t ContactBudget::makeJoints(dWorldID world, dJointGroupID group) {
    for (const Kept& kept : kept_) {
        dJointID joint = dJointCreateContact(world, group, &kept.contact);
        dJointAttach(joint, kept.body1, kept.body2);
    }
    lastOffered_ = offered_;
    lastMade_ = kept_.size();
    clear();
    return lastMade_;
}

void ContactBudget::clear() {
    kept_.clear();
    heap_.clear();
    touching_.clear();
    offered_ = 0;
}

}  // namespace vandu
