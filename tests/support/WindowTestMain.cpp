#include "tests/support/WindowSystem.h"

#include <gtest/gtest.h>

// The main of a window test program that needs nothing but the window
// system: listing the tests needs no display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!vandu::testing::startWindowSystem(argc, argv)) return 1;
    const int result = RUN_ALL_TESTS();
    vandu::testing::stopWindowSystem();
    return result;
}
