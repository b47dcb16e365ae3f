/*
 * Maps a RunSpeed to its clock factor and its label; paused and fastest share the factor 0, so
 * only the enum value tells them apart.
 */
#include "model/RunSpeed.h"

namespace vandu {

double speedFactor(RunSpeed speed) {
    switch (speed) {
    case RunSpeed::RealTime: return 1.0;
    case RunSpeed::Double: return 2.0;
    case RunSpeed::Quadruple: return 4.0;
    case RunSpeed::Paused:
    case RunSpeed::Fastest: return 0.0;
    }
    // Reached only by a value that is no enumerator.
    return 0.0;
}

std::string speedText(RunSpeed speed) {
    switch (speed) {
    case RunSpeed::Paused: return "paused";
    case RunSpeed::RealTime: return "1x";
    case RunSpeed::Double: return "2x";
    case RunSpeed::Quadruple: return "4x";
    case RunSpeed::Fastest: return "fastest";
    }
    return std::string();
}

}  // namespace vandu
