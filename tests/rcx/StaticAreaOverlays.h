#pragma once

#include <cstdint>
#include <vector>

namespace vandu::testing::overlays {

// Program images whose static area lies over another part of the image. The
// engine clears the static area when a run starts, so what lies under it is
// whatever the program then writes there: each entry method rewrites that
// part with static stores and then uses it. Our linker never writes such
// images; they stand for hostile or damaged files.

// Over the method record of a static method of another class: the record
// gets 255 exception records at 0xFFF0; the method is called and throws.
std::vector<std::uint8_t> overMethodRecord();
// Over the entry method's exception record: the record names class 255 as
// the caught class; the entry method then throws inside the covered range.
std::vector<std::uint8_t> overExceptionTable();
// Over the code of a static method of another class: the code becomes a
// branch 0x7FFF bytes ahead; the method is called.
std::vector<std::uint8_t> overCode();
// Over the record of an int constant: its value moves to 0xFFF0; the
// constant is loaded.
std::vector<std::uint8_t> overConstantRecord();

}  // namespace vandu::testing::overlays
