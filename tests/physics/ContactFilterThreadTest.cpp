#include "physics/BoxShape.h"
#include "physics/ContactPoint.h"
#include "physics/SphereShape.h"
#include "tests/physics/PhysicsFixture.h"

#include <atomic>
#include <thread>

namespace vandu {
namespace {

// Counts the contacts it sees; lets them all pass.
class CountingFilter : public ContactFilter {
public:
    bool collision(ContactPoint&) override {
        seen.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    std::atomic<int> seen{0};
};

// Sensors add and remove their contact filters from the GUI thread while the
// render thread steps: once removeContactFilter returns, the filter is not
// called any more and may be deleted.
class ContactFilterThreadTest : public test::PhysicsFixture {};

TEST_F(ContactFilterThreadTest, FiltersComeAndGoWhileTheWorldSteps) {
    flatTerrain();
    // A pile of balls resting on the ground keeps contacts coming.
    std::vector<std::unique_ptr<CollisionSpace>> spaces;
    std::vector<std::unique_ptr<RigidBody>> bodies;
    std::vector<std::unique_ptr<SphereShape>> balls;
    for (int i = 0; i < 20; ++i) {
        spaces.push_back(std::make_unique<CollisionSpace>(SpaceKind::Simple,
                                                          &scene->world()->defaultSpace()));
        bodies.push_back(std::make_unique<RigidBody>("ball" + std::to_string(i)));
        bodies.back()->setSphereMass(1, 2);
        balls.push_back(std::make_unique<SphereShape>(2, spaces.back().get()));
        balls.back()->setBody(bodies.back().get());
        bodies.back()->setPosition(Ogre::Vector3(100 + 10.0f * i, 1.9f, 100));
    }
    CountingFilter steady;
    scene->addContactFilter(&steady);
    // One that looks at one ball only.
    CountingFilter onBall;
    scene->addContactFilter(&onBall);
    scene->watchContactsOf(&onBall, balls[3]->geometry());

    std::atomic<bool> done{false};
    int churned = 0;
    std::thread gui([&] {
        while (!done.load()) {
            auto passing = std::make_unique<CountingFilter>();
            scene->addContactFilter(passing.get());
            std::this_thread::yield();
            scene->watchContactsOf(passing.get(), balls[churned % 20]->geometry());
            std::this_thread::yield();
            scene->removeContactFilter(passing.get());
            passing.reset();  // gone for good: must not be called again
            ++churned;
        }
    });
    for (int frame = 0; frame < 200; ++frame) {
        scene->advance(0.02);
        // Keep the balls awake so that every step has contacts.
        for (auto& body : bodies) {
            dBodyEnable(body->id());
        }
    }
    done.store(true);
    gui.join();
    scene->removeContactFilter(&steady);
    scene->removeContactFilter(&onBall);
    EXPECT_GT(steady.seen.load(), 1000);
    // That ball's contacts (it rests on the ground in most of the 400
    // steps), not the other nineteen balls'.
    EXPECT_GT(onBall.seen.load(), 100);
    EXPECT_LT(onBall.seen.load(), steady.seen.load() / 10);
    EXPECT_GT(churned, 0);
    balls.clear();
    bodies.clear();
    spaces.clear();
}

}  // namespace
}  // namespace vandu
