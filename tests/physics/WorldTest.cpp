/*
 * Runs a PhysicsWorld against a headless scene manager and checks gravity limits, the recovery of
 * flung bodies, fixed-size stepping and contact filtering. The fixture builds the scene manager
 * and then the world before a test and releases them in the opposite order. Pose tests go through
 * FixedStepper::step and then PhysicsWorld::synchronise, which carries body poses over to the
 * scene nodes. Contact tests skip stepping and call collide or collideWith directly, so that the
 * filters they install can count or log what they were asked.
 */
#include "physics/BoxShape.h"
#include "physics/CollisionSpace.h"
#include "physics/ContactPoint.h"
#include "physics/ContactRule.h"
#include "physics/FixedStepper.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereShape.h"
#include "physics/StepListener.h"
#include "tests/physics/HeadlessOgre.h"

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace vandu {
namespace {

// A test may release or replace the world itself. TearDown copes with an empty pointer.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        sceneManager = test::createSceneManager();
        // The world is built on the scene manager, so the manager has to exist first.
        world = std::make_unique<PhysicsWorld>(sceneManager);
    }
    void TearDown() override {
        // The world goes before the scene manager it was given. Resetting an already empty pointer
        // does nothing, which the tests that end their world early rely on.
        world.reset();
        test::destroySceneManager(sceneManager);
    }

    Ogre::SceneManager* sceneManager = nullptr;
    std::unique_ptr<PhysicsWorld> world;
};

TEST_F(WorldTest, WritesItsMessageAndIsCurrentWhileItExists) {
    // Assigning a new world over the old one would construct the second while the first still
    // lives, and the first would then be destroyed after the second had become the current one.
    world.reset();
    ::testing::internal::CaptureStdout();
    world = std::make_unique<PhysicsWorld>(sceneManager);
    // The comparison is exact: one leading space, no line break at the end, and nothing else
    // written during construction.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " ****************************** World Message ******************************");
    EXPECT_EQ(PhysicsWorld::current(), world.get());
    world.reset();
    EXPECT_EQ(PhysicsWorld::current(), nullptr);
}

TEST_F(WorldTest, NonFiniteGravityBecomesZero) {
    // Each component is judged on its own: the NaN y and the infinite z become 0, while the finite
    // x of 1 is kept.
    world->setGravity(1, std::numeric_limits<double>::quiet_NaN(), INFINITY);
    EXPECT_EQ(world->gravity(), Ogre::Vector3(1, 0, 0));
}

TEST_F(WorldTest, GravityStaysWithinAnyPlanetsRange) {
    // Each component is clamped to 1e4 in size with its sign kept: 1e30 becomes 1e4, -1e8 becomes
    // -1e4, and 250 passes unchanged.
    world->setGravity(1e30, -1e8, 250);
    EXPECT_EQ(world->gravity(), Ogre::Vector3(1e4f, -1e4f, 250));
}

// However a body is thrown out of the world, or loses its numbers, the
// collision library never sees it there: it is back at its last pose inside,
// stopped, and its node never takes a pose that is not a number.
TEST_F(WorldTest, BodiesThatLeaveTheWorldAreBroughtBackAndStopped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ten of the twelve cases call ODE directly through b.id(), so the bad value reaches the body
    // without passing through a RigidBody setter. The milder values, -1.01e6 for position, 2e5 for
    // speed and 2e4 for spin, pin the bounds from above; the huge and non-finite ones test
    // overflow and NaN.
    const struct {
        const char* how;
        std::function<void(RigidBody&)> fling;
    } cases[] = {
        {"placed far out", [](RigidBody& b) { b.setPosition(Ogre::Vector3(1e12f, 0, 0)); }},
        {"placed just past the bound", [](RigidBody& b) { b.setPosition(Ogre::Vector3(0, 0, -1.01e6f)); }},
        {"far too fast", [](RigidBody& b) { dBodySetLinearVel(b.id(), 0, 1e12, 0); }},
        {"spinning without end", [](RigidBody& b) { dBodySetAngularVel(b.id(), 0, 1e300, 0); }},
        {"speed not a number", [nan](RigidBody& b) { dBodySetLinearVel(b.id(), nan, 0, 0); }},
        {"pose not a number", [nan](RigidBody& b) { dBodySetPosition(b.id(), 0, nan, 0); }},
        {"thrown by a force", [](RigidBody& b) { dBodyAddForce(b.id(), 1e300, 0, 0); }},
        {"twisted by a torque", [](RigidBody& b) { dBodyAddTorque(b.id(), 0, 1e308, 1e308); }},
        {"force not a number", [nan](RigidBody& b) { dBodyAddForce(b.id(), 0, nan, 0); }},
        {"torque without end", [](RigidBody& b) { dBodyAddTorque(b.id(), 0, 0, HUGE_VAL); }},
        {"faster than anything thrown", [](RigidBody& b) { dBodySetLinearVel(b.id(), 0, 0, 2e5); }},
        {"spinning past any wheel", [](RigidBody& b) { dBodySetAngularVel(b.id(), 2e4, 0, 0); }},
    };
    // Without gravity a resting body keeps exactly (5, 6, 7) and zero speed, so the checks below
    // can compare for equality.
    world->setGravity(0, 0, 0);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Ogre wants node names to be unique within a scene manager, and the nodes of earlier
        // cases stay in the scene, hence the running number.
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("Flung" + std::to_string(n++));
        RigidBody body("Vandu::Body_" + node->getName());
        body.attachTo(node);
        ASSERT_TRUE(body.setSphereMass(1, 1));
        SphereShape shape(1, &world->defaultSpace());
        shape.setBody(&body);
        body.setPosition(Ogre::Vector3(5, 6, 7));
        FixedStepper stepper(*world, 0.01);
        // Two ordinary steps at (5, 6, 7) give the world an inside pose to fall back on before the
        // body is flung.
        stepper.step(0.02);
        world->synchronise();

        c.fling(body);
        // Five steps run after the fling, so the body must not only be brought back but also stay
        // there at rest.
        stepper.step(0.05);
        world->synchronise();
        EXPECT_EQ(body.position(), Ogre::Vector3(5, 6, 7));
        EXPECT_EQ(body.linearVelocity(), Ogre::Vector3::ZERO);
        EXPECT_EQ(body.angularVelocity(), Ogre::Vector3::ZERO);
        EXPECT_EQ(node->getPosition(), Ogre::Vector3(5, 6, 7));
        // The position check would already fail on a NaN, since NaN equals nothing; the
        // orientation has no expected value here and needs its own test.
        EXPECT_FALSE(node->getOrientation().isNaN());
    }
}

// A body held once or many times: the log says so once for its owner, and
// bodies of no owner by their own name.
TEST_F(WorldTest, HeldBodiesAreReportedOncePerOwner) {
    world->setGravity(0, 0, 0);
    RigidBody chassis("chassis"), wheel("wheel"), loose("loose");
    chassis.setOwner("Robot R12");
    wheel.setOwner("Robot R12");
    for (RigidBody* body : {&chassis, &wheel, &loose}) ASSERT_TRUE(body->setSphereMass(1, 1));
    FixedStepper stepper(*world, 0.01);
    // Taking the notes also empties them, so anything noted before this point cannot mix with the
    // result below.
    world->takeNotes();
    for (int fling = 0; fling < 3; ++fling) {
        // The world stops a held body, so each round has to fling all three again.
        for (RigidBody* body : {&chassis, &wheel, &loose}) dBodySetLinearVel(body->id(), 1e9, 0, 0);
        stepper.step(0.01);
        EXPECT_EQ(chassis.linearVelocity(), Ogre::Vector3::ZERO);
    }
    // Nine holds give two lines: chassis and wheel share the owner Robot R12, and loose goes by
    // its own name. The order counts in this comparison, and loose comes first although it was
    // flung last.
    EXPECT_EQ(world->takeNotes(), (std::vector<std::string>{"Body loose was thrown out of the world and held",
                                                            "Robot R12 was thrown out of the world and held"}));
    // A step in which nothing is flung adds no note, and the notes already taken do not come back.
    stepper.step(0.01);
    EXPECT_TRUE(world->takeNotes().empty());
}

// Counts the steps that ran; refuses every other one when asked to.
class CountingListener : public StepListener {
public:
    bool preStep(double stepSize) override {
        EXPECT_DOUBLE_EQ(stepSize, 0.01);
        ++asked;
        // The counter is raised before it is tested, so with skipOdd the first and third requests
        // are refused and the second and fourth run. Refused requests are counted too.
        return !skipOdd || asked % 2 == 0;
    }
    int asked = 0;
    bool skipOdd = false;
};

TEST_F(WorldTest, StepperConsumesWholeStepsAndCarriesTheOvershoot) {
    struct Frame {
        double elapsed;
        int steps;
        double left;
    };
    // 0.025 runs three steps and leaves -0.005; 0.01 then runs one and again
    // leaves -0.005; no time runs nothing while nothing is owed.
    const Frame frames[] = {{0.025, 3, -0.005}, {0.01, 1, -0.005}, {0.0, 0, -0.005},
                            {0.004, 0, -0.001}, {0.031, 3, -0.0}, {0.0, 0, 0.0}};
    // One stepper serves all frames, because each row starts from what the previous one left. For
    // example -0.005 + 0.004 = -0.001 owes nothing and runs no step; then -0.001 + 0.031 = 0.03
    // runs three steps and ends at zero.
    FixedStepper stepper(*world, 0.01);
    CountingListener listener;
    stepper.setStepListener(&listener);
    int total = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.elapsed);
        EXPECT_EQ(stepper.step(frame.elapsed), frame.steps);
        // Sums of 0.01 are not exact in binary, so the remainder is compared with a tolerance.
        EXPECT_NEAR(stepper.accumulatedTime(), frame.left, 1e-9);
        total += frame.steps;
    }
    // The listener is asked exactly once for each step that ran.
    EXPECT_EQ(listener.asked, total);
}

TEST_F(WorldTest, AStallIsCaughtUpOnlyATenthOfASecondAndTheRestFallsBehind) {
    struct Frame {
        double elapsed;
        int steps;
        double behind;
    };
    // After a stall the simulated time falls behind instead of one frame
    // stepping through the whole stall; ordinary frames lose nothing.
    const Frame frames[] = {{5.0, 10, 4.9}, {0.01, 1, 4.9}, {0.1, 10, 4.9},
                            {0.25, 10, 5.05}, {0.025, 3, 5.05}, {0.0, 0, 5.05}};
    // The time behind adds up over the calls. The first frame runs ten steps, 0.1 of its 5
    // seconds, and loses 4.9; the frame of 0.25 again runs only 0.1 and adds 0.15, giving 5.05.
    FixedStepper stepper(*world, 0.01);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.elapsed);
        EXPECT_EQ(stepper.step(frame.elapsed), frame.steps);
        EXPECT_NEAR(stepper.behindTime(), frame.behind, 1e-9);
        // Lost time must not stay in the accumulator, or the next frame would still try to run it.
        // An overshoot may leave the value below zero, as after the frame of 0.025.
        EXPECT_LE(stepper.accumulatedTime(), 1e-9);
    }
    // The bound is the stepper's own: half a tenth allows five steps.
    FixedStepper tight(*world, 0.01, 0.05);
    // With a bound of 0.05 and steps of 0.01, five steps run and 1.0 - 0.05 = 0.95 is given up.
    EXPECT_EQ(tight.step(1.0), 5);
    EXPECT_NEAR(tight.behindTime(), 0.95, 1e-9);
}

// Steps as slow as a crowded world's: a call ends once its real time is
// spent (after one step at least), and what it did not run falls behind.
TEST_F(WorldTest, ACallEndsOnceItsRealTimeIsSpent) {
    const struct {
        const char* what;
        double secondsPerStep;  // of the fake clock
        double elapsed;
        int steps;
    } cases[] = {
        {"fast steps run all the frame owes", 0.001, 0.05, 5},
        {"a step of a second ends the call", 1.0, 0.05, 1},
        {"steps of a tenth: three fit a quarter", 0.1, 0.1, 3},
    };
    // Each step costs the fake clock its seconds.
    class SlowListener : public StepListener {
    public:
        // The clock is held by reference, so the cost added in preStep shows up in the clock
        // function given to the stepper.
        SlowListener(double& now, double cost) : now_(now), cost_(cost) {}
        bool preStep(double) override {
            now_ += cost_;
            return true;
        }

    private:
        double& now_;
        double cost_;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixedStepper stepper(*world, 0.01);
        double now = 0.0;
        SlowListener listener(now, c.secondsPerStep);
        stepper.setStepListener(&listener);
        // The stepper reads the test's variable instead of a real clock, so the outcome does not
        // depend on how fast the machine is.
        stepper.setWallBudget(0.25, [&now] { return now; });
        // With 0.1 per step the clock stands at 0.2 after two steps, still under 0.25, so a third
        // runs and reaches 0.3. A step costing 1.0 overspends at once, yet that first step is
        // still counted.
        EXPECT_EQ(stepper.step(c.elapsed), c.steps);
        // What was owed but not run is reported as behind: 0.04 for the one-second step, 0.07 for
        // the steps of a tenth, and nothing when all five ran.
        EXPECT_NEAR(stepper.behindTime(), c.elapsed - 0.01 * c.steps, 1e-9);
    }
}

TEST_F(WorldTest, RefusedStepsStillConsumeTheirTime) {
    FixedStepper stepper(*world, 0.01);
    CountingListener listener;
    listener.skipOdd = true;
    stepper.setStepListener(&listener);
    // Four steps are due and two are refused. The return value counts only those that ran, but all
    // 0.04 is used up, so a refusal is not asked again on a later frame.
    EXPECT_EQ(stepper.step(0.04), 2);
    EXPECT_EQ(listener.asked, 4);
    EXPECT_NEAR(stepper.accumulatedTime(), 0.0, 1e-9);
}

TEST_F(WorldTest, NonFiniteFrameTimeRunsNothing) {
    FixedStepper stepper(*world, 0.01);
    // A single NaN or infinity added to the accumulator would spoil every later sum, so such a
    // frame must leave it at exactly zero.
    EXPECT_EQ(stepper.step(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(stepper.step(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(stepper.accumulatedTime(), 0.0);
}

TEST_F(WorldTest, BodyMovesItsNodeAndSynchronisesOnlyWhileEnabled) {
    world->setGravity(0, -10, 0);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("N");
    node->setPosition(1, 2, 3);
    RigidBody body("Vandu::Body_N");
    body.attachTo(node);
    // Attaching moves the body to the node's pose, not the node to the body's, so a node has to be
    // placed before its body is attached.
    EXPECT_EQ(body.position(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(RigidBody::ofNode(node), &body);
    ASSERT_TRUE(body.setSphereMass(1, 1));

    FixedStepper stepper(*world, 0.01);
    stepper.step(0.1);
    world->synchronise();
    EXPECT_LT(node->getPosition().y, 2.0f);
    EXPECT_EQ(node->getPosition(), body.position());

    // Body and node are now put in different places. Setting the position does not enable the body
    // again, so synchronise passes it over and the node keeps (9, 9, 9).
    dBodyDisable(body.id());
    body.setPosition(Ogre::Vector3(5, 5, 5));
    node->setPosition(9, 9, 9);
    world->synchronise();
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(9, 9, 9));
}

TEST_F(WorldTest, AttachingABodyTakesTheNodeFromTheOtherBody) {
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("N");
    RigidBody first("first");
    RigidBody second("second");
    first.attachTo(node);
    second.attachTo(node);
    EXPECT_EQ(RigidBody::ofNode(node), &second);
    EXPECT_EQ(first.node(), nullptr);
    // One attached object means the first body was really detached from the node and did not
    // merely forget it.
    EXPECT_EQ(node->numAttachedObjects(), 1u);
}

TEST_F(WorldTest, InvalidMassesAreRefused) {
    RigidBody body("b");
    ASSERT_TRUE(body.setBoxMass(2, Ogre::Vector3(1, 1, 1)));
    // Negative and zero masses, a box side of zero, and NaN or infinite arguments are each
    // refused. A refused call must leave the earlier mass in place, which the last check confirms.
    EXPECT_FALSE(body.setBoxMass(-99, Ogre::Vector3(1, 1, 1)));
    EXPECT_FALSE(body.setBoxMass(0, Ogre::Vector3(1, 1, 1)));
    EXPECT_FALSE(body.setBoxMass(1, Ogre::Vector3(1, 0, 1)));
    EXPECT_FALSE(body.setSphereMass(std::numeric_limits<double>::quiet_NaN(), 1));
    EXPECT_FALSE(body.setSphereMass(1, std::numeric_limits<double>::infinity()));
    EXPECT_DOUBLE_EQ(body.mass(), 2.0);
}

TEST_F(WorldTest, BodiesOutlivingTheirWorldAreSafeToDestroy) {
    // Held by pointers so that the test can choose the order of destruction and let all three
    // outlive the world.
    auto body = std::make_unique<RigidBody>("late");
    auto space = std::make_unique<CollisionSpace>(SpaceKind::Simple, &world->defaultSpace());
    auto shape = std::make_unique<SphereShape>(1, space.get());
    shape->setBody(body.get());
    world.reset();
    // The world clears the body's ODE handle when it goes, so code that runs later has to expect a
    // null id.
    EXPECT_EQ(body->id(), nullptr);
    // These destructors run with no world left. Nothing is compared afterwards; the test passes if
    // they finish without crashing.
    shape.reset();
    space.reset();
    body.reset();
}

// Records every contact it is asked about and lets all pass.
class RecordingFilter : public ContactFilter {
public:
    bool collision(ContactPoint& contact) override {
        ++contacts;
        firstShapes.push_back(contact.firstShape());
        // A test can clear accept to turn this into a filter that refuses but still counts.
        return accept;
    }
    int contacts = 0;
    bool accept = true;
    std::vector<CollisionShape*> firstShapes;
};

TEST_F(WorldTest, NestedSpacesMeetOnlyAcrossSpaces) {
    world->setContactFilter(nullptr);
    RecordingFilter filter;
    world->setContactFilter(&filter);
    CollisionSpace spaceA(SpaceKind::Simple, &world->defaultSpace());
    CollisionSpace spaceB(SpaceKind::Simple, &world->defaultSpace());
    RigidBody bodyA1("a1"), bodyA2("a2"), bodyB("b");
    for (RigidBody* body : {&bodyA1, &bodyA2, &bodyB}) {
        body->setSphereMass(1, 1);
    }
    // Two overlapping spheres in space A, a third overlapping both in B.
    SphereShape a1(1, &spaceA), a2(1, &spaceA), b(1, &spaceB);
    a1.setBody(&bodyA1);
    a2.setBody(&bodyA2);
    b.setBody(&bodyB);
    // All three unit spheres overlap: a1 and a2 are 0.5 apart, and b is about 0.56 from each.
    // Which pairs are reported therefore depends on the spaces alone.
    bodyA1.setPosition(Ogre::Vector3(0, 0, 0));
    bodyA2.setPosition(Ogre::Vector3(0.5f, 0, 0));
    bodyB.setPosition(Ogre::Vector3(0.25f, 0.5f, 0));

    world->defaultSpace().collide();
    const int acrossOnly = filter.contacts;
    EXPECT_GT(acrossOnly, 0);
    for (CollisionShape* first : filter.firstShapes) {
        EXPECT_TRUE(first == &a1 || first == &a2 || first == &b);
    }
    // The accepted contacts are removed so that they do not add to those of the second pass.
    world->clearContacts();

    // With internal collisions on, space A's own pair is found as well.
    filter.contacts = 0;
    spaceA.setInternalCollisions(true);
    world->defaultSpace().collide();
    // Nothing has moved, so the extra contacts can only come from the pair a1 and a2.
    EXPECT_GT(filter.contacts, acrossOnly);
    world->clearContacts();
}

TEST_F(WorldTest, ContactRuleGivesFriction15AndNothingElseAwayFromWheels) {
    ContactRule rule;
    RecordingFilter veto;
    world->setContactFilter(&rule);
    CollisionSpace space(SpaceKind::Simple, &world->defaultSpace());
    CollisionSpace ground(SpaceKind::Simple, &world->defaultSpace());
    RigidBody body("b");
    body.setSphereMass(1, 1);
    SphereShape ball(1, &space);
    ball.setBody(&body);
    BoxShape floor(Ogre::Vector3(10, 1, 10), &ground);
    // The floor has no body, so it is placed through the shape itself. Taking its size as full
    // side lengths, its top is at -0.5 and the ball's lowest point at 0.4 - 1 = -0.6, so the two
    // overlap by 0.1.
    floor.setPosition(Ogre::Vector3(0, -1, 0));
    body.setPosition(Ogre::Vector3(0, 0.4f, 0));

    // The rule's surface, seen by a filter asked after the rule: collide the
    // pair by hand with a filter chain.
    class After : public ContactFilter {
    public:
        explicit After(ContactRule& r) : rule(r) {}
        bool collision(ContactPoint& contact) override {
            // The rule has to run first, since it fills in the surface that is read next.
            const bool made = rule.collision(contact);
            mode = contact.surface().mode;
            mu = contact.surface().mu;
            return made;
        }
        ContactRule& rule;
        // Both start at -1, which the rule is not expected to give, so a filter that was never
        // asked cannot pass for a result.
        int mode = -1;
        double mu = -1;
    } after(rule);
    EXPECT_GT(ball.collideWith(floor, &after), 0);
    // A mode of 0 sets none of ODE's optional contact flags, such as bounce, slip or softness, so
    // friction is all that the rule adds.
    EXPECT_EQ(after.mode, 0);
    EXPECT_DOUBLE_EQ(after.mu, 15.0);
    world->clearContacts();

    // An extra filter that refuses suppresses the contact.
    veto.accept = false;
    rule.addContactFilter(&veto);
    EXPECT_EQ(ball.collideWith(floor, &rule), 0);
    // Shows that the shapes still touched and the extra filter was asked, so the zero above comes
    // from its refusal.
    EXPECT_GT(veto.contacts, 0);
    rule.removeContactFilter(&veto);
    EXPECT_GT(ball.collideWith(floor, &rule), 0);
    world->clearContacts();
}

// Extra filters that watch one geometry are asked only about contacts of
// that geometry (as either shape), in list order with the others; all other
// contacts pass them as if they had said yes.
TEST_F(WorldTest, FiltersWatchingOneGeometryAreAskedOnlyAboutItsContacts) {
    // Logs which filter was asked, in order, and answers as told.
    std::string asked;
    class Named : public ContactFilter {
    public:
        Named(char n, std::string& into) : name(n), log(into) {}
        bool collision(ContactPoint&) override {
            log += name;
            return accept;
        }
        char name;
        std::string& log;
        bool accept = true;
    };
    // The boxes are in no space and are never collided; only their geometry handles matter here.
    BoxShape a(Ogre::Vector3(1, 1, 1), nullptr), b(Ogre::Vector3(1, 1, 1), nullptr),
        c(Ogre::Vector3(1, 1, 1), nullptr), d(Ogre::Vector3(1, 1, 1), nullptr);
    Named every('E', asked), watchA('A', asked), watchNothing('0', asked), watchB('B', asked),
        alsoA('a', asked), notAdded('x', asked);
    ContactRule rule;
    for (Named* filter : {&every, &watchA, &watchNothing, &watchB, &alsoA}) {
        rule.addContactFilter(filter);
    }
    rule.watchGeometry(&watchA, a.geometry());
    // A null geometry matches no contact, not even one that lacks a shape, so '0' never appears in
    // the log.
    rule.watchGeometry(&watchNothing, nullptr);
    rule.watchGeometry(&watchB, b.geometry());
    rule.watchGeometry(&alsoA, a.geometry());
    // Watching does not add a filter to the list, so 'x' must never appear.
    rule.watchGeometry(&notAdded, c.geometry());

    // Builds the contact by hand from an empty record, so the answer depends on the filters and
    // the two shapes and not on whether they overlap.
    auto collide = [&](CollisionShape* first, CollisionShape* second) {
        asked.clear();
        dContact record{};
        ContactPoint contact(record, first, second);
        return rule.collision(contact);
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        CollisionShape* first;
        CollisionShape* second;
        const char* asked;
        bool made;
    } cases[] = {
        {"a first", [] {}, &a, &c, "EAa", true},
        {"a second", [] {}, &c, &a, "EAa", true},
        {"a and b", [] {}, &a, &b, "EABa", true},
        {"neither watched", [] {}, &c, &d, "E", true},
        {"a shape missing", [] {}, &c, nullptr, "E", true},
        {"refusing watcher", [&] { watchA.accept = false; }, &c, &a, "EA", false},
        {"refusing watcher, other contact", [] {}, &b, &c, "EB", true},
        {"no filter for every contact", [&] { rule.removeContactFilter(&every); }, &c, &d, "", true},
        {"one of two watchers gone", [&] { rule.removeContactFilter(&watchA); }, &a, &d, "a", true},
        {"watching another geometry", [&] { rule.watchGeometry(&alsoA, d.geometry()); }, &a, &d, "a",
         true},
        {"nothing watches a now", [] {}, &a, &c, "", true},
    };
    // The rows run in order and their changes last. Once watchA refuses, a contact of a stops at
    // "EA" and alsoA is not asked, yet b with c still passes. When alsoA is moved to d, a with d
    // is logged through d, and a with c no longer asks anyone.
    for (const auto& step : cases) {
        SCOPED_TRACE(step.change);
        step.apply();
        EXPECT_EQ(collide(step.first, step.second), step.made);
        EXPECT_EQ(asked, step.asked);
    }
}

TEST_F(WorldTest, StaticShapesNeverMakeContactsWithEachOther) {
    RecordingFilter filter;
    world->setContactFilter(&filter);
    CollisionSpace a(SpaceKind::Simple, &world->defaultSpace());
    CollisionSpace b(SpaceKind::Simple, &world->defaultSpace());
    // Both boxes sit at the origin in different spaces, an arrangement that is otherwise reported.
    // Only the lack of a body on either side keeps the filter from being asked.
    BoxShape one(Ogre::Vector3(2, 2, 2), &a);
    BoxShape two(Ogre::Vector3(2, 2, 2), &b);
    world->defaultSpace().collide();
    EXPECT_EQ(filter.contacts, 0);
}

}  // namespace
}  // namespace vandu
