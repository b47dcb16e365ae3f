#pragma once

#include <wx/event.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vandu {

class Robot;
class Simulation;

// The two events that hand removed robots back to the GUI thread.
wxDECLARE_EVENT(robotRemovedEvent, wxCommandEvent);
wxDECLARE_EVENT(robotsRemovedEvent, wxCommandEvent);

// The controller's hidden event target: the render thread posts the robots
// it took out of the scene, the GUI thread receives them in event-loop order
// and deletes them. The robots stay owned here between post and handling,
// so an event that is never processed loses nothing: what is still pending
// when this object goes is deleted with it.
class RemovalEvents : public wxEvtHandler {
public:
    using RobotHandler = std::function<void(std::unique_ptr<Robot>)>;
    // The robots, and the simulation they were taken from.
    using RobotsHandler = std::function<void(std::vector<std::unique_ptr<Robot>>, const Simulation*)>;

    RemovalEvents(RobotHandler onRobotRemoved, RobotsHandler onRobotsRemoved);
    ~RemovalEvents() override;
    RemovalEvents(const RemovalEvents&) = delete;
    RemovalEvents& operator=(const RemovalEvents&) = delete;

    // Any thread.
    void postRobotRemoved(std::unique_ptr<Robot> robot);
    void postRobotsRemoved(std::vector<std::unique_ptr<Robot>> robots, const Simulation* from);

    // GUI thread: handles everything posted so far, in posting order, without
    // waiting for the event loop (the events that follow find nothing left).
    void handlePending();
    // GUI thread: waits until a list of robots has been posted, checking
    // keepWaiting now and then; false when keepWaiting said to give up.
    bool waitForRobotsRemoved(const std::function<bool()>& keepWaiting);
    // Removals posted and not yet handled.
    std::size_t pendingCount() const;

private:
    struct Parcel {
        bool isList = false;
        std::vector<std::unique_ptr<Robot>> robots;
        const Simulation* from = nullptr;
    };

    void post(std::unique_ptr<Parcel> parcel, wxEventType type);
    void onEvent(wxCommandEvent& event);
    // Handles the oldest parcel; false when there is none.
    bool handleNext();

    RobotHandler onRobotRemoved_;
    RobotsHandler onRobotsRemoved_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::unique_ptr<Parcel>> parcels_;
};

}  // namespace vandu
