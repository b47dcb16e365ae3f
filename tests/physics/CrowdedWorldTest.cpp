// Worlds whose robots and obstacles start inside each other: the physics
// must neither abort nor grow without bound, and says what happened.
#include "model/NumberLimits.h"
#include "model/Obstacle.h"
#include "physics/ContactBudget.h"
#include "physics/ContactPoint.h"
#include "tests/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vandu {
namespace {

using test::PhysicsFixture;

bool finiteVector(const Ogre::Vector3& v) { return std::isfinite(v.x + v.y + v.z); }

dContact contactOfDepth(double depth, double x = 0) {
    dContact contact{};
    contact.geom.depth = depth;
    contact.geom.pos[0] = x;
    contact.geom.normal[1] = 1;
    return contact;
}

TEST(ContactBudgetTest, KeepsEveryContactInOrderBelowItsLimitAndTheDeepestPastIt) {
    const struct {
        const char* what;
        std::size_t limit;
        std::vector<double> offered;
        std::vector<double> kept;  // in joint order below the limit, else sorted
    } cases[] = {
        {"below the limit", 4, {0.1, 0.5, 0.2}, {0.1, 0.5, 0.2}},
        {"at the limit", 3, {0.3, 0.1, 0.2}, {0.3, 0.1, 0.2}},
        {"deeper ones take the shallowest places", 3, {0.1, 0.5, 0.2, 0.4, 0.05, 0.3}, {0.3, 0.4, 0.5}},
        {"shallower ones past the limit are left out", 2, {0.9, 0.8, 0.1, 0.2}, {0.8, 0.9}},
        {"a limit of one keeps the deepest", 1, {0.2, 0.7, 0.3, 0.6}, {0.7}},
        {"a limit of zero is one", 0, {0.2, 0.4}, {0.4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContactBudget budget(c.limit);
        for (double depth : c.offered) budget.offer(contactOfDepth(depth), nullptr, nullptr);
        EXPECT_EQ(budget.offered(), c.offered.size());
        ASSERT_EQ(budget.kept(), c.kept.size());
        EXPECT_EQ(budget.leftOut(), c.offered.size() - c.kept.size());
        std::vector<double> kept;
        for (std::size_t i = 0; i < budget.kept(); ++i) kept.push_back(budget.keptContact(i).geom.depth);
        if (c.offered.size() > budget.limit()) std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(ContactBudgetTest, OfEqualDepthsTheContactFoundFirstStays) {
    ContactBudget budget(1);
    EXPECT_TRUE(budget.offer(contactOfDepth(0.3, 1), nullptr, nullptr));
    EXPECT_FALSE(budget.offer(contactOfDepth(0.3, 2), nullptr, nullptr));
    EXPECT_EQ(budget.keptContact(0).geom.pos[0], 1);
}

class CrowdedWorldTest : public PhysicsFixture {
protected:
    // Every body of the world, robots and obstacles, sound and inside.
    void expectEveryBodyFinite() {
        for (auto& vehicle : vehicles) {
            SCOPED_TRACE(vehicle->settings().id);
            EXPECT_TRUE(finiteVector(vehicle->chassis().position()));
            EXPECT_LT(vehicle->chassis().position().length(), kWorldBound);
            for (auto& wheel : vehicle->wheels()) EXPECT_TRUE(finiteVector(wheel->position()));
        }
        for (auto& obstacle : scene->obstacles()) {
            if (obstacle->body()) {
                EXPECT_TRUE(finiteVector(obstacle->body()->position()));
            }
        }
    }
};

// Robots side by side closer than they are wide, as a grid of them in a
// project: a wheel pressed head-on into the wheel of the robot ahead made
// the solver divide by zero, and the library aborted the process.
TEST_F(CrowdedWorldTest, RobotsStartedInsideEachOtherRunWithoutAbortAndStayFinite) {
    const struct {
        const char* what;
        int count;
        float spacing;
    } cases[] = {
        {"a grid 9 apart", 36, 9.0f},
        {"a grid 4 apart", 25, 4.0f},
        {"all on one spot", 12, 0.0f},
    };
    flatTerrain();
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vehicles.clear();
        const int side = static_cast<int>(std::ceil(std::sqrt(c.count)));
        for (int i = 0; i < c.count; ++i) {
            placeRobot("R" + std::to_string(++made),
                       Ogre::Vector3(300 + (i % side) * c.spacing, 5, 300 + (i / side) * c.spacing));
        }
        run(1.0);
        expectEveryBodyFinite();
    }
}

Obstacle crate(int id) {
    Obstacle o;
    o.id = std::to_string(id);
    o.label = "Crate";
    o.type = "box";
    o.mesh = "Crate.mesh";
    o.mass = 1;
    return o;
}

// Hundreds of crates 4 apart (each 10 wide) find far more contacts a step
// than the budget holds: the step's joints, and so the solver's memory,
// stay within it, the deepest overlaps are the ones pushed apart, and the
// log says once that contacts were left out.
TEST_F(CrowdedWorldTest, CratesDroppedIntoEachOtherKeepTheStepsContactsWithinTheBudget) {
    flatTerrain();
    constexpr std::size_t limit = 1500;
    scene->world()->contacts().setLimit(limit);
    for (int i = 0; i < 400; ++i) {
        Obstacle o = crate(5000 + i);
        o.position = Vector3f{300.0f + (i % 20) * 4.0f, 5.0f, 300.0f + (i / 20) * 4.0f};
        std::string message;
        ASSERT_TRUE(scene->buildObstacle(o, message)) << message;
    }
    scene->world()->takeNotes();
    std::size_t mostOffered = 0;
    for (int step = 0; step < 60; ++step) {
        scene->advanceOneStep();
        const ContactBudget& contacts = scene->world()->contacts();
        ASSERT_LE(contacts.lastMade(), limit) << "step " << step;
        mostOffered = std::max(mostOffered, contacts.lastOffered());
    }
    EXPECT_GT(mostOffered, 2 * limit);
    expectEveryBodyFinite();
    const std::vector<std::string> notes = scene->world()->takeNotes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(),
                         "More than 1500 contacts in one step (shapes overlap): the deepest are kept"),
              1);
}

// A crowd within the budget makes exactly the joints its contacts ask for.
TEST_F(CrowdedWorldTest, AWorldWithinTheBudgetKeepsEveryContact) {
    flatTerrain();
    placeRobot("A", Ogre::Vector3(300, 5, 300));
    placeRobot("B", Ogre::Vector3(309, 5, 300));
    for (int step = 0; step < 20; ++step) {
        scene->advanceOneStep();
        const ContactBudget& contacts = scene->world()->contacts();
        EXPECT_EQ(contacts.lastMade(), contacts.lastOffered());
        EXPECT_GT(contacts.lastMade(), 0u);
    }
}

// Two bodies touch at one point a step, however many points their shapes
// share: the contact rule treats a contact accepted earlier in the step as
// a joint between them. (The joints are made when the step runs, after the
// collision, so this no longer follows from the joints themselves.)
TEST_F(CrowdedWorldTest, TwoBodiesTouchOnceAStepWhereverTheirShapesMeet) {
    flatTerrain();
    std::string message;
    Obstacle lower = crate(7001);
    lower.position = Vector3f{300, 5, 300};
    Obstacle upper = crate(7002);
    upper.position = Vector3f{302, 14, 300};  // a box face pressed a unit into the other
    PlacedObstacle* a = scene->buildObstacle(lower, message);
    PlacedObstacle* b = scene->buildObstacle(upper, message);
    ASSERT_TRUE(a && b && a->body() && b->body()) << message;

    class Counter : public ContactFilter {
    public:
        Counter(ContactRule& rule, dGeomID a, dGeomID b) : rule_(rule), a_(a), b_(b) {}
        bool collision(ContactPoint& contact) override {
            const bool between = (contact.firstGeometry() == a_ && contact.secondGeometry() == b_) ||
                                 (contact.firstGeometry() == b_ && contact.secondGeometry() == a_);
            const bool made = rule_.collision(contact);
            if (between) {
                ++found;
                accepted += made ? 1 : 0;
            }
            return made;
        }
        int found = 0;
        int accepted = 0;

    private:
        ContactRule& rule_;
        dGeomID a_;
        dGeomID b_;
    } counter(scene->contactRule(), a->shape()->geometry(), b->shape()->geometry());
    scene->world()->setContactFilter(&counter);
    scene->world()->defaultSpace().collide();
    scene->world()->clearContacts();
    scene->world()->setContactFilter(&scene->contactRule());
    EXPECT_GT(counter.found, 1);
    EXPECT_EQ(counter.accepted, 1);
}

// A friction direction the solver can use: across the normal. Along it the
// solver's second direction has no length and its row divides by zero.
TEST(ContactPointTest, AFrictionDirectionAlongTheNormalIsLeftToTheSolver) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Ogre::Vector3 direction;
        bool set;
    } cases[] = {
        {"across the normal", {1, 0, 0}, true},
        {"slanted", {0, 1, 1}, true},
        {"a thousandth off the normal", {0, 0.001f, 1}, true},
        {"along the normal", {0, 0, 1}, false},
        {"against the normal", {0, 0, -3}, false},
        {"no direction", {0, 0, 0}, false},
        {"not a number", {nan, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dContact contact{};
        contact.geom.normal[2] = 1;
        ContactPoint point(contact, nullptr, nullptr);
        point.setFrictionDirection(c.direction);
        EXPECT_EQ((contact.surface.mode & dContactFDir1) != 0, c.set);
        if (c.set) {
            EXPECT_EQ(contact.fdir1[0], c.direction.x);
        }
    }
}

}  // namespace
}  // namespace vandu
