#pragma once

#include "physics/FiniteValue.h"

#include <algorithm>
#include <cmath>

namespace vandu {

// The surface height at (x, z) of a height field whose cells of the given
// spacing are each split into two triangles along the diagonal from (i+1, j)
// to (i, j+1). nodeHeight(i, j) gives the height of a node; points outside
// the field use the nearest cell's plane. Physics and picture both use it, so
// they agree on the ground.
template <typename NodeHeight>
double interpolateTerrainHeight(double x, double z, double spacing, int cells, NodeHeight&& nodeHeight) {
    const int last = cells - 1;
    const int i = std::clamp(saturatingCast(std::floor(x / spacing)), 0, last);
    const int j = std::clamp(saturatingCast(std::floor(z / spacing)), 0, last);
    const double u = x / spacing - i;
    const double v = z / spacing - j;
    const double h00 = nodeHeight(i, j);
    const double h10 = nodeHeight(i + 1, j);
    const double h01 = nodeHeight(i, j + 1);
    if (u + v <= 1.0) {
        return h00 + u * (h10 - h00) + v * (h01 - h00);
    }
    const double h11 = nodeHeight(i + 1, j + 1);
    return h11 + (1.0 - u) * (h01 - h11) + (1.0 - v) * (h10 - h11);
}

}  // namespace vandu
