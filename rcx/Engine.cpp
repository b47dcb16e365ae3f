#include "Engine.h"

#include "Console.h"
#include "DebugMap.h"
#include "Emulator.h"
#include "ImageFormat.h"
#include "Machine.h"
#include "PauseGate.h"
#include "ProgramImage.h"
#include "base/RegularFile.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vandu {

struct Engine::Impl {
    explicit Impl(Emulator& o) : owner(o) {}

    int install(std::vector<std::uint8_t> bytes);
    EmulatorState openWith(const std::string& path, const std::function<int()>& loader);
    void threadEntry();
    void runProgram();

    Emulator& owner;
    std::atomic<EmulatorState> state{EmulatorState::Stopped};
    ProgramImage image;
    bool imageValid = false;
    PauseGate gate;
    std::thread worker;
    std::atomic<bool> launched{false};
    std::atomic<bool> stepped{false};  // started for lockstep runs
    // Held while a lockstep slice runs, so that a pause or a stop from
    // another thread comes between two slices.
    std::mutex sliceMutex;
    bool runsProgram = false;  // set by launch() before the thread starts
    std::atomic<bool> ended{false};
    std::atomic<bool> finished{false};
    // Kept after the run ends, so that lastRun can still look at it.
    std::unique_ptr<Machine> machine;
    DebugMap debugMap;  // of the image, when the link tool left one beside it
    Engine* self = nullptr;
};

Engine::Engine(Emulator& owner) : impl_(std::make_unique<Impl>(owner)) { impl_->self = this; }

Engine::~Engine() {
    if (!impl_->worker.joinable()) return;
    // A thread cannot join itself, and destroying a joinable std::thread terminates the process,
    // so on its own thread the worker is detached.
    if (impl_->worker.get_id() == std::this_thread::get_id()) {
        impl_->worker.detach();
        return;
    }
    impl_->gate.open();  // a paused program must reach its end to be joined
    impl_->worker.join();
}

int Engine::Impl::install(std::vector<std::uint8_t> bytes) {
    image = ProgramImage(std::move(bytes));
    imageValid = false;
    debugMap = DebugMap();
    // The image is named by a hash of its bytes, not by where the host put
    // them: two runs of the same programs log the same lines.
    owner.log(2, "Installing binary " + std::to_string(DebugMap::hashImage(image.data(), image.size())));
    owner.log(2, "Checking validity of magic number");
    std::string problem;
    if (image.checkMagic(problem) != image::kLoadOk) {
        owner.log(1, problem);
        return image::kLoadBadMagic;
    }
    int status = image.validate(problem);
    if (status != image::kLoadOk) {
        owner.log(1, problem);
        return status;
    }
    imageValid = true;
    return image::kLoadOk;
}

int Engine::load(const std::string& path) {
    std::string text;
    const FileReadStatus read = readRegularFile(path, ProgramImage::kMaxSize, text);
    if (read == FileReadStatus::NotRegular) {
        impl_->owner.log(1, fileProblem(read, path, ProgramImage::kMaxSize));
        return image::kLoadCannotOpen;
    }
    if (read == FileReadStatus::TooLarge) {
        impl_->owner.log(1, "Fatal: bad image: larger than any program image");
        return image::kLoadTooLarge;
    }
    if (read != FileReadStatus::Read) {
        impl_->owner.log(1, "Error opening file");
        return image::kLoadCannotOpen;
    }
    const int status = impl_->install(std::vector<std::uint8_t>(text.begin(), text.end()));
    // The map is a help only: a missing, broken or stale one is left out.
    if (status == image::kLoadOk)
        DebugMap::readFor(path + ".map", impl_->image.data(), impl_->image.size(), impl_->debugMap);
    return status;
}

// The loader runs only when no program is running or paused. Otherwise the image stays as it is
// and the current state is returned, which the console reports as failed.
EmulatorState Engine::Impl::openWith(const std::string& path, const std::function<int()>& loader) {
    consoleWrite("Open file: " + path + "\n");
    EmulatorState current = state.load();
    if (current != EmulatorState::ProgramRunning && current != EmulatorState::ProgramPaused) {
        finished = false;
        owner.log(2, "Reading binary: " + path);
        int result = loader();
        consoleWrite("State: " + std::to_string(result) + "\n");
        if (result != 0) {
            state = EmulatorState::LoadFailed;
            owner.notify(0);
            return EmulatorState::LoadFailed;
        }
        state = EmulatorState::ProgramLoaded;
        owner.notify(0);
    }
    current = state.load();
    consoleWrite("Open: " + path + (current == EmulatorState::ProgramLoaded ? " succeeded " : " failed ") + "\n");
    return current;
}

EmulatorState Engine::open(const std::string& path) {
    return impl_->openWith(path, [&] { return load(path); });
}

EmulatorState Engine::openImage(std::vector<std::uint8_t> bytes, const std::string& name) {
    // An oversized image is replaced by an empty one, so the size limit of load holds here too and
    // validate decides the outcome.
    if (bytes.size() > ProgramImage::kMaxSize) bytes.clear();
    return impl_->openWith(name, [&] { return impl_->install(std::move(bytes)); });
}

bool Engine::launch() {
    if (impl_->launched.exchange(true)) return false;
    // A loaded program is running from here on, before the thread gets
    // going: a load that comes next finds it running and leaves its image
    // alone. Without one the thread only resets the owner.
    EmulatorState loaded = EmulatorState::ProgramLoaded;
    impl_->runsProgram = impl_->state.compare_exchange_strong(loaded, EmulatorState::ProgramRunning);
    if (impl_->runsProgram) impl_->finished = false;
    // The thread holds a bare pointer to Impl, so the engine must outlive it; the owner's list of
    // retired engines sees to that.
    impl_->worker = std::thread([impl = impl_.get()] { impl->threadEntry(); });
    return true;
}

// The order matters. The gate finishes first to free a waiting pause, and ended comes last because
// the owner may drop the engine once it is set. After a normal run this is the second reset: the
// one in runEngine retired this engine, and this one retires its unused replacement.
void Engine::Impl::threadEntry() {
    // Busy robot programs must not starve the GUI and render threads.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
    runProgram();
    gate.finish();  // a pause waiting for the program to halt waits no more
    owner.reset();
    owner.notify(0);
    ended.store(true);  // the last touch of this object
}

void Engine::Impl::runProgram() {
    consoleWrite("[DEBUG]: emulator_start(): start \n");
    // launch() marked the program running (a pause may have followed).
    if (!runsProgram) return;
    owner.notify(0);
    self->runEngine();
    consoleWrite("[DEBUG]: emulator_start(): thread launched... ");
}

// Returns -1 without resetting the owner when the image is invalid or the machine fails; on the
// worker thread, threadEntry's reset then cleans up.
int Engine::runEngine(std::uint64_t budget) {
    Impl& d = *impl_;
    if (!d.imageValid) return -1;
    d.machine = std::make_unique<Machine>(d.owner, d.image, d.gate);
    d.machine->setDebugMap(&d.debugMap);
    if (d.machine->run(budget) != 0) return -1;
    d.finished = true;
    d.owner.reset();
    d.owner.log(9, "Engine finished.");
    return 0;
}

bool Engine::startStepped() {
    Impl& d = *impl_;
    {
        // A slice on another thread sees the program started whole.
        std::lock_guard<std::mutex> lock(d.sliceMutex);
        if (d.launched.load() || d.stepped) return false;
        EmulatorState loaded = EmulatorState::ProgramLoaded;
        if (!d.state.compare_exchange_strong(loaded, EmulatorState::ProgramRunning)) return false;
        d.stepped = true;
        d.finished = false;
    }
    consoleWrite("[DEBUG]: emulator_start(): start \n");
    d.owner.notify(0);
    return true;
}

Engine::Slice Engine::advance(std::uint32_t fromMs, std::uint32_t toMs, std::uint64_t perMs) {
    Impl& d = *impl_;
    Slice slice;
    std::unique_lock<std::mutex> lock(d.sliceMutex);
    // Paused or ended since the caller looked.
    if (!d.stepped || d.finished || d.state.load() != EmulatorState::ProgramRunning) return slice;
    bool goesOn = false;
    if (!d.machine) {
        if (d.imageValid) {
            d.machine = std::make_unique<Machine>(d.owner, d.image, d.gate);
            d.machine->setDebugMap(&d.debugMap);
            goesOn = d.machine->boot();
        }
        if (!goesOn) d.machine.reset();
    } else {
        goesOn = true;
    }
    if (goesOn) {
        const std::uint64_t before = d.machine->executed();
        goesOn = d.machine->advance(fromMs, toMs, perMs);
        slice.instructions = d.machine->executed() - before;
    }
    if (goesOn) {
        slice.running = true;
        return slice;
    }
    // Ended under the lock, so that a stop or pause from another thread
    // finds the program's end done. (The reset takes the owner's lifecycle
    // lock, whose holders take this one only on an engine not running.)
    d.finished = true;
    d.owner.reset();
    d.owner.log(9, "Engine finished.");
    lock.unlock();
    d.owner.notify(0);
    return slice;
}

bool Engine::endStepped() {
    Impl& d = *impl_;
    {
        std::lock_guard<std::mutex> lock(d.sliceMutex);
        const EmulatorState current = d.state.load();
        if (!d.stepped || d.finished ||
            (current != EmulatorState::ProgramRunning && current != EmulatorState::ProgramPaused))
            return false;
        d.finished = true;
        d.owner.log(0, "Received Stop-Signal will terminate....");
        d.owner.reset();
        d.owner.log(9, "Engine finished.");
    }
    d.owner.notify(0);
    return true;
}

EmulatorState Engine::pause() {
    if (impl_->stepped) {
        // Not at the gate: a slice held there would hold its caller (the
        // simulation's step) with it.
        std::lock_guard<std::mutex> lock(impl_->sliceMutex);
        if (!impl_->finished) impl_->state = EmulatorState::ProgramPaused;
        return impl_->state.load();
    }
    impl_->state = EmulatorState::ProgramPaused;
    impl_->gate.close();
    return EmulatorState::ProgramPaused;
}

void Engine::waitUntilHeld() {
    // A stepped engine has no thread of its own that could arrive at the gate, so there is nothing
    // to wait for.
    if (impl_->launched.load()) impl_->gate.waitUntilHeld();
}

void Engine::resume() {
    if (impl_->stepped) {
        std::lock_guard<std::mutex> lock(impl_->sliceMutex);
        if (!impl_->finished) impl_->state = EmulatorState::ProgramRunning;
        return;
    }
    impl_->gate.open();
    impl_->state = EmulatorState::ProgramRunning;
}

EmulatorState Engine::state() const { return impl_->state.load(); }
bool Engine::launched() const { return impl_->launched.load(); }
bool Engine::threadEnded() const { return impl_->ended.load(); }

void Engine::join() {
    if (impl_->worker.joinable() && impl_->worker.get_id() != std::this_thread::get_id()) impl_->worker.join();
}

// Null until a machine has been built, and again after a failed boot. The engine keeps ownership.
const Machine* Engine::lastRun() const { return impl_->machine.get(); }
const ProgramImage& Engine::image() const { return impl_->image; }

}  // namespace vandu
