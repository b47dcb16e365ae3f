// Throwing: the search of the exception records frame by frame, and the
// report of an exception nobody caught.

#include "DebugMap.h"
#include "Emulator.h"
#include "Machine.h"

#include <string>
#include <vector>

namespace vandu {

using namespace image;

// With an interface as `target` the answer is yes before `ref` is looked at, so a handler that
// names one takes any exception. Otherwise the object's class index must lie in the image before
// the class chain is asked.
bool Machine::instanceOf(std::uint32_t ref, int target) const {
    if (image_.classFlags(target) & classrec::kFlagInterface) return true;
    int cls = heap_.classOf(ref);
    return image_.validClass(cls) && image_.isInstance(cls, target);
}

// Walks the current thread's frames from the top down. Each pass tries the handlers of one frame
// and, if none fits, pops it with `returnFromMethod`, which leaves `pc_` and `localsBase_` set for
// the caller that the next pass examines. It ends with `pc_` at a handler, or with the thread dead
// and the exception reported.
void Machine::throwException(std::uint32_t exception) {
    if (exception == 0) {
        assertion(false, 40);
        return;
    }
    const std::uint32_t t = currentThread_;
    if (t == 0) return;
    // Delivering the interruption uses it up: the thread's interrupt state goes back to 0. The
    // test compares references, so it holds for the prebuilt object alone.
    if (exception == prebuilt_[kInterruptedException]) setField8(t, threadrec::kInterruptState, 0);
    assertion(field8(t, threadrec::kState) > kThreadDead, 41);

    // Kept now because popping frames changes `pc_`, while the report needs the place of the
    // throw.
    const std::uint32_t position = pc_;
    innermostMethod_ = 0;
    rootMethod_ = 0;
    // A throw that was caught further up also leaves popped frames here, which must not show up in
    // the next report.
    unwound_.clear();
    for (;;) {
        int count = field8(t, threadrec::kFrameCount);
        if (count == 0) {
            // A thread whose first method could not even be entered.
            markThreadDead(t);
            scheduleRequest(1);
            break;
        }
        std::uint32_t method = heap_.load32(frameAddress(t, count - 1));
        if (!image_.isMethod(method)) {
            guard(kGuardThread);
            return;
        }
        // Set on the first pass only, whereas `rootMethod_` is overwritten on every pass and so
        // ends as the outermost method reached, even beyond the `kMaxReportedCalls` limit.
        if (innermostMethod_ == 0) innermostMethod_ = method;
        rootMethod_ = method;
        const std::uint32_t code = image_.code(method);
        const std::uint16_t relative = std::uint16_t(pc_ - code);
        const std::uint32_t table = image_.exceptionTable(method);
        for (int h = 0; h < image_.handlerCount(method); ++h) {
            const std::uint32_t rec = table + std::uint32_t(h) * exceptionrec::kSize;
            // Both ends belong to the range: with a start of 10 and an end of 20, offsets 10 and
            // 20 match, 9 and 21 do not. The first record that fits wins, so their order in the
            // table matters.
            if (relative < image_.u16(rec + exceptionrec::kStartPc) || relative > image_.u16(rec + exceptionrec::kEndPc))
                continue;
            if (!instanceOf(exception, image_.u8(rec + exceptionrec::kCatchClass))) continue;
            // Empties the operand stack, as a handler expects to find the exception alone on it.
            // With 3 local words the top becomes `localsBase_` + 8, the last local, and the push
            // goes above it.
            stackTop_ = localsBase_ + 4u * std::uint32_t(image_.localWords(method)) - 4;
            if (!push(exception)) return;
            pc_ = code + image_.u16(rec + exceptionrec::kHandlerPc);
            return;
        }
        // The chain of calls for the report, innermost first; a caller's
        // place is the return address just after its call.
        if (unwound_.size() < kMaxReportedCalls) unwound_.emplace_back(method, pc_);
        returnFromMethod(0);
        if (halted_) return;
        if (field8(t, threadrec::kState) == kThreadDead) break;
    }
    // A `kThreadDeath` exception ends its thread without a report.
    if (heap_.classOf(exception) != kThreadDeath) {
        reportUncaught(exception, t, innermostMethod_, rootMethod_, position);
    }
}

void Machine::reportUncaught(std::uint32_t exception, std::uint32_t thread, std::uint32_t innermost,
                             std::uint32_t root, std::uint32_t position) {
    auto signatureOf = [this](std::uint32_t m) { return m != 0 ? image_.signature(m) : 0; };
    // Without a method the base is 0, and the logged offset is then the plain position.
    std::uint32_t code = innermost != 0 ? image_.code(innermost) : 0;
    const int exceptionClass = heap_.classOf(exception);
    // The map may list fewer classes than the image, or leave a name empty; the report then falls
    // back to the class number.
    const bool named = debugMap_ != nullptr && exceptionClass >= 0 &&
                       exceptionClass < int(debugMap_->classes.size()) &&
                       !debugMap_->classes[std::size_t(exceptionClass)].name.empty();
    const std::vector<std::string> calls = describeCalls(exceptionClass);
    std::string chain;
    for (const std::string& line : calls) chain += (chain.empty() ? "" : "\n") + line;
    owner_.noteUncaughtException(named ? debugMap_->classes[std::size_t(exceptionClass)].name
                                       : "class " + std::to_string(exceptionClass),
                                 chain);
    owner_.log(1, "*** UNCAUGHT EXCEPTION/ERROR: ", LogKind::Engine);
    owner_.log(1, "--  Exception class   : " + std::to_string(heap_.classOf(exception)), LogKind::Engine);
    owner_.log(1, "--  Thread            : " + std::to_string(field8(thread, threadrec::kThreadId)), LogKind::Engine);
    owner_.log(1, "--  Method signature  : " + std::to_string(signatureOf(innermost)), LogKind::Engine);
    owner_.log(1, "--  Root method sig.  : " + std::to_string(signatureOf(root)), LogKind::Engine);
    owner_.log(1, "--  Bytecode offset   : " + std::to_string(std::int32_t(position - code)), LogKind::Engine);
    // The same in words, when the link tool left a map of the image: the
    // exception and its method, then the calls that led there.
    for (const std::string& line : calls) owner_.log(1, line, LogKind::Engine);
    // Only the prebuilt object brings this hint; another instance of the same class does not.
    if (exception == prebuilt_[kOutOfMemoryError]) {
        // What a program that runs out of memory most often does wrong.
        owner_.log(1,
                   "out of memory: the brick has no garbage collector; build text outside the loop or reuse a "
                   "StringBuffer",
                   LogKind::Engine);
    }
}

// Turns `unwound_` into text, innermost call first. It stops at the first entry it cannot place or
// name, so the lines never skip a call in the middle.
std::vector<std::string> Machine::describeCalls(int exceptionClass) const {
    std::vector<std::string> lines;
    if (debugMap_ == nullptr || debugMap_->empty()) return lines;
    for (std::size_t i = 0; i < unwound_.size(); ++i) {
        const auto [method, position] = unwound_[i];
        int classIndex = -1, methodIndex = -1;
        if (!locateMethod(method, classIndex, methodIndex)) break;
        // The position lies just after the opcode of the throwing
        // instruction, or after a caller's call.
        const int instruction = std::int32_t(position - image_.code(method)) - 1;
        if (i == 0) {
            const std::string readable = debugMap_->describe(exceptionClass, classIndex, methodIndex, instruction);
            if (readable.empty()) break;
            lines.push_back(readable);
        } else {
            const std::string place = debugMap_->describeCall(classIndex, methodIndex, instruction);
            if (place.empty()) break;
            lines.push_back(kCalledFrom + place);
        }
    }
    return lines;
}

// Finds the class whose run of method records contains the offset. The outputs are written only on
// success.
bool Machine::locateMethod(std::uint32_t method, int& classIndex, int& methodIndex) const {
    if (!image_.isMethod(method)) return false;
    for (int c = 0; c <= image_.lastClass(); ++c) {
        const std::uint32_t first = image_.methodOffset(c, 0);
        const int count = image_.methodCount(c);
        // The end is exclusive, so a class without methods has an empty range and matches nothing.
        if (method < first || method >= image_.methodOffset(c, count)) continue;
        // An offset inside a record is no method; `first` plus two record sizes gives index 2.
        if ((method - first) % methodrec::kSize != 0) continue;
        classIndex = c;
        methodIndex = int((method - first) / methodrec::kSize);
        return true;
    }
    return false;
}

}  // namespace vandu
