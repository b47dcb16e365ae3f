#pragma once

#include <string>

namespace vandu {

// How fast a run on simulated time goes against the wall clock: held, one,
// two or four simulated seconds to the real second, or as many steps as fit
// in the time of a frame.
enum class RunSpeed { Paused, RealTime, Double, Quadruple, Fastest };

// Simulated seconds to the real second; 0 when paused and for Fastest,
// which follows no clock.
double speedFactor(RunSpeed speed);
// How the speed is shown: "paused", "1x", "2x", "4x", "fastest".
std::string speedText(RunSpeed speed);

}  // namespace vandu
