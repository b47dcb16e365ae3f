#include "physics/PhysicsWorld.h"

#include "model/NumberLimits.h"
#include "physics/FiniteValue.h"
#include "physics/RigidBody.h"
#include "rcx/Console.h"

#include <OGRE/OgreLogManager.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace vandu {

namespace {

PhysicsWorld* currentWorld = nullptr;

// The library's warnings go where the program's other diagnostics go (the
// headless tools silence or redirect them), not straight to standard error.
void odeMessage(int number, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    consoleWrite("ODE Message " + std::to_string(number) + ": " + text + "\n");
}

void initialiseOde() {
    static std::once_flag once;
    std::call_once(once, [] {
        dInitODE2(0);
        dSetMessageHandler(odeMessage);
    });
}

}  // namespace

PhysicsWorld::PhysicsWorld(Ogre::SceneManager* sceneManager)
    : sceneManager_(sceneManager) {
    initialiseOde();
    consoleWrite(" ****************************** World Message ******************************");
    world_ = dWorldCreate();
    // The solver shuffles its constraints with the library's one random
    // generator: each world starts it afresh, so that a world runs the same
    // way whatever ran before it in the process.
    dRandSetSeed(0);
    contactGroup_ = dJointGroupCreate(0);
    currentWorld = this;
    defaultSpace_ = std::make_unique<CollisionSpace>(SpaceKind::Hash, nullptr);
    defaultSpace_->setInternalCollisions(true);
    defaultSpace_->setAutoCleanup(false);
}

PhysicsWorld::~PhysicsWorld() {
    defaultSpace_.reset();
    dJointGroupDestroy(contactGroup_);
    dWorldDestroy(world_);
    if (currentWorld == this) {
        currentWorld = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::current() { return currentWorld; }

void PhysicsWorld::setGravity(double x, double y, double z) {
    // Gravity past any planet's flings everything out of the world in a step.
    const double bound = rangeOf(Quantity::Gravity).bound;
    auto held = [bound](double value) { return std::clamp(finiteOr(value, 0.0), -bound, bound); };
    dWorldSetGravity(world_, held(x), held(y), held(z));
}

Ogre::Vector3 PhysicsWorld::gravity() const {
    dVector3 g;
    dWorldGetGravity(world_, g);
    return Ogre::Vector3(static_cast<Ogre::Real>(g[0]), static_cast<Ogre::Real>(g[1]),
                         static_cast<Ogre::Real>(g[2]));
}

void PhysicsWorld::setERP(double erp) { dWorldSetERP(world_, erp); }
void PhysicsWorld::setCFM(double cfm) { dWorldSetCFM(world_, cfm); }
void PhysicsWorld::setAutoDisable(bool on) { dWorldSetAutoDisableFlag(world_, on ? 1 : 0); }

void PhysicsWorld::setContactMaxCorrectingVelocity(double velocity) {
    dWorldSetContactMaxCorrectingVel(world_, velocity);
}

void PhysicsWorld::setSolverIterations(int iterations) {
    dWorldSetQuickStepNumIterations(world_, std::max(1, iterations));
}

int PhysicsWorld::solverIterations() const { return dWorldGetQuickStepNumIterations(world_); }

// One thread steps the world. ODE can hand its islands (here: every robot,
// every awake obstacle) to a pool of threads, but its solver shuffles each
// island's constraints with the library's one random generator, so with two
// threads the islands draw from it in whatever order they happen to run and
// two runs of the same project drift apart. Measured on two cores it was also
// several times slower: the islands are small and the pool synchronises
// every stage of every island.
void PhysicsWorld::step(double stepSize) {
    contacts_.makeJoints(world_, contactGroup_);
    if (contacts_.lastMade() < contacts_.lastOffered() && !contactsLeftOut_) {
        contactsLeftOut_ = true;
        note("More than " + std::to_string(contacts_.limit()) +
             " contacts in one step (shapes overlap): the deepest are kept");
    }
    dWorldQuickStep(world_, stepSize);
}

void PhysicsWorld::clearContacts() {
    contacts_.clear();
    dJointGroupEmpty(contactGroup_);
}

int PhysicsWorld::keepBodiesInWorld() {
    int held = 0;
    std::vector<std::string> firstHeld;
    for (auto& entry : bodies_) {
        RigidBody& body = *entry.second;
        if (!body.keepInWorld(kWorldBound)) {
            continue;
        }
        ++held;
        const std::string owner = body.owner().empty() ? "Body " + body.getName() : body.owner();
        if (heldOwners_.insert(owner).second) {
            firstHeld.push_back(owner);
        }
    }
    // The registry's order follows the bodies' addresses: the log's does not.
    std::sort(firstHeld.begin(), firstHeld.end());
    for (const std::string& owner : firstHeld) {
        note(owner + " was thrown out of the world and held");
    }
    return held;
}

void PhysicsWorld::note(const std::string& line) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) {
        log->logMessage(line);
    }
    notes_.push_back(line);
}

std::vector<std::string> PhysicsWorld::takeNotes() {
    std::vector<std::string> taken;
    taken.swap(notes_);
    return taken;
}

void PhysicsWorld::synchronise() {
    keepBodiesInWorld();
    for (auto& entry : bodies_) {
        entry.second->synchronise();
    }
}

RigidBody* PhysicsWorld::findBody(dBodyID id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second;
}

CollisionShape* PhysicsWorld::findShape(dGeomID id) const {
    auto it = shapes_.find(id);
    return it == shapes_.end() ? nullptr : it->second;
}

}  // namespace vandu
