/*
 * Carries removed robots to the GUI thread in a queue of parcels guarded by a mutex. A post adds a
 * parcel, wakes a waiting thread and queues an event without data; that event, or handlePending
 * before it, takes the oldest parcel and passes its robots to the handler. Handlers run outside
 * the mutex, so they may post again.
 */
#include "model/RemovalEvents.h"

#include "model/Robot.h"

#include <chrono>
#include <utility>

namespace vandu {

wxDEFINE_EVENT(robotRemovedEvent, wxCommandEvent);
wxDEFINE_EVENT(robotsRemovedEvent, wxCommandEvent);

RemovalEvents::RemovalEvents(RobotHandler onRobotRemoved, RobotsHandler onRobotsRemoved)
    : onRobotRemoved_(std::move(onRobotRemoved)), onRobotsRemoved_(std::move(onRobotsRemoved)) {
    Bind(robotRemovedEvent, &RemovalEvents::onEvent, this);
    Bind(robotsRemovedEvent, &RemovalEvents::onEvent, this);
}

RemovalEvents::~RemovalEvents() {
    // Events still queued refer to nothing once the parcels are gone.
    DeletePendingEvents();
    std::lock_guard<std::mutex> lock(mutex_);
    parcels_.clear();
}

void RemovalEvents::postRobotRemoved(std::unique_ptr<Robot> robot) {
    auto parcel = std::make_unique<Parcel>();
    parcel->robots.push_back(std::move(robot));
    post(std::move(parcel), robotRemovedEvent);
}

void RemovalEvents::postRobotsRemoved(std::vector<std::unique_ptr<Robot>> robots, const Simulation* from) {
    auto parcel = std::make_unique<Parcel>();
    parcel->isList = true;
    parcel->robots = std::move(robots);
    parcel->from = from;
    post(std::move(parcel), robotsRemovedEvent);
}

void RemovalEvents::post(std::unique_ptr<Parcel> parcel, wxEventType type) {
    {
        // The parcel goes in before the event is queued, so the event cannot run ahead of it and
        // find nothing.
        std::lock_guard<std::mutex> lock(mutex_);
        parcels_.push_back(std::move(parcel));
    }
    posted_.notify_all();
    // The event only wakes the GUI thread: each event handles the oldest
    // parcel, so the order stays the posting order even after handlePending.
    QueueEvent(new wxCommandEvent(type));
}

void RemovalEvents::onEvent(wxCommandEvent&) { handleNext(); }

bool RemovalEvents::handleNext() {
    std::unique_ptr<Parcel> parcel;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Normal after handlePending: the parcels are gone while their events are still to come.
        if (parcels_.empty()) return false;
        parcel = std::move(parcels_.front());
        parcels_.pop_front();
    }
    if (parcel->isList) {
        // Without a handler the robots are deleted with the parcel when this method returns.
        if (onRobotsRemoved_) onRobotsRemoved_(std::move(parcel->robots), parcel->from);
    } else if (onRobotRemoved_) {
        // postRobotRemoved puts exactly one robot in, so front() is valid.
        onRobotRemoved_(std::move(parcel->robots.front()));
    }
    return true;
}

void RemovalEvents::handlePending() {
    while (handleNext()) {
    }
}

bool RemovalEvents::waitForRobotsRemoved(const std::function<bool()>& keepWaiting) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The parcel found stays in the queue for handlePending; one posted before the call ends
        // the wait at once.
        for (const auto& parcel : parcels_)
            if (parcel->isList) return true;
        // Runs with the mutex held, so keepWaiting must not post or call pendingCount, which lock
        // it too.
        if (!keepWaiting()) return false;
        // Wakes on a post or after about 20 ms, so keepWaiting is asked again even when nothing
        // comes.
        posted_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

std::size_t RemovalEvents::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return parcels_.size();
}

}  // namespace vandu
