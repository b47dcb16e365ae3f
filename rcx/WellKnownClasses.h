#pragma once

#include <cstdint>

namespace vandu::image {

// The classes the engine depends on, at fixed class indices in every image,
// one line each in the order of their indices: the name the engine knows it
// by and the class library's class. The linker gives them these indices; the
// engine makes, throws and checks instances of them by index.
#define VANDU_WELL_KNOWN_CLASSES(X) \
    X(kRootClass, "java/lang/Object") \
    X(kThreadClass, "java/lang/Thread") \
    X(kStringClass, "java/lang/String") \
    X(kThrowableClass, "java/lang/Throwable") \
    X(kAssertionError, "java/lang/AssertionError") \
    X(kOutOfMemoryError, "java/lang/OutOfMemoryError") \
    X(kNoSuchMethodError, "java/lang/NoSuchMethodError") \
    X(kStackOverflowError, "java/lang/StackOverflowError") \
    X(kNullPointerException, "java/lang/NullPointerException") \
    X(kClassCastException, "java/lang/ClassCastException") \
    X(kArithmeticException, "java/lang/ArithmeticException") \
    X(kArrayIndexOutOfBoundsException, "java/lang/ArrayIndexOutOfBoundsException") \
    X(kIllegalArgumentException, "java/lang/IllegalArgumentException") \
    X(kInterruptedException, "java/lang/InterruptedException") \
    X(kIllegalStateException, "java/lang/IllegalStateException") \
    X(kIllegalMonitorStateException, "java/lang/IllegalMonitorStateException") \
    X(kThreadDeath, "java/lang/ThreadDeath")

enum WellKnownClass : std::uint8_t {
#define VANDU_WELL_KNOWN_CLASS_ENUM(id, name) id,
    VANDU_WELL_KNOWN_CLASSES(VANDU_WELL_KNOWN_CLASS_ENUM)
#undef VANDU_WELL_KNOWN_CLASS_ENUM
};

// The class library's names of the well-known classes, by class index.
inline constexpr const char* kWellKnownClassNames[] = {
#define VANDU_WELL_KNOWN_CLASS_NAME(id, name) name,
    VANDU_WELL_KNOWN_CLASSES(VANDU_WELL_KNOWN_CLASS_NAME)
#undef VANDU_WELL_KNOWN_CLASS_NAME
};

constexpr int kWellKnownClassCount = int(sizeof kWellKnownClassNames / sizeof kWellKnownClassNames[0]);
constexpr int kLastWellKnownClass = kWellKnownClassCount - 1;
static_assert(kLastWellKnownClass == kThreadDeath, "one name per well-known class");

// Without the root, thread and string classes the engine cannot run at all:
// it writes into threads and strings. Of the others an image may hold an
// empty class in their place; the engine then throws an instance of that.
constexpr int kLastEssentialClass = kStringClass;

// The run-time errors the engine makes once per run, before the program
// starts, and throws whenever they occur.
constexpr int kFirstPrebuiltException = kAssertionError;
constexpr int kLastPrebuiltException = kIllegalMonitorStateException;

}  // namespace vandu::image
