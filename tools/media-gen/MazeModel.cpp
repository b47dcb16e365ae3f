#include <cstdint>
#include <utility>
#include <vector>

#include "tools/media-gen/Models.h"

namespace vandu::media {

namespace {

// A square labyrinth carved by a depth-first walk with a fixed seed, so every
// build writes the same maze.
struct Labyrinth {
    int n;
    std::vector<std::vector<bool>> across;  // across[j][i]: wall along x on grid line j, cell column i
    std::vector<std::vector<bool>> along;   // along[i][j]: wall along z on grid line i, cell row j

    explicit Labyrinth(int cells)
        : n(cells),
          across(cells + 1, std::vector<bool>(cells, true)),
          along(cells + 1, std::vector<bool>(cells, true)) {
        std::uint32_t seed = 20061u;
        auto next = [&seed](int bound) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(bound));
        };
        std::vector<std::vector<bool>> seen(n, std::vector<bool>(n, false));
        std::vector<std::pair<int, int>> stack{{0, 0}};
        seen[0][0] = true;
        while (!stack.empty()) {
            const auto [i, j] = stack.back();
            std::vector<int> options;
            if (i > 0 && !seen[j][i - 1]) options.push_back(0);
            if (i < n - 1 && !seen[j][i + 1]) options.push_back(1);
            if (j > 0 && !seen[j - 1][i]) options.push_back(2);
            if (j < n - 1 && !seen[j + 1][i]) options.push_back(3);
            if (options.empty()) {
                stack.pop_back();
                continue;
            }
            switch (options[next(static_cast<int>(options.size()))]) {
                case 0: along[i][j] = false; stack.push_back({i - 1, j}); break;
                case 1: along[i + 1][j] = false; stack.push_back({i + 1, j}); break;
                case 2: across[j][i] = false; stack.push_back({i, j - 1}); break;
                default: across[j + 1][i] = false; stack.push_back({i, j + 1}); break;
            }
            seen[stack.back().second][stack.back().first] = true;
        }
        across[0][n / 2] = false;  // entrance
        across[n][n / 2] = false;  // exit
    }

    bool acrossTouches(int i, int j) const {
        return (i > 0 && across[j][i - 1]) || (i < n && across[j][i]);
    }
};

}  // namespace

Model mazeModel() {
    const Labyrinth maze(kMazeCells);
    const double half = kMazeCells * kMazeCellSize / 2, t = kMazeWallThickness / 2, h = kMazeWallHeight;
    auto grid = [half](int k) { return -half + k * kMazeCellSize; };
    Model m;
    Part& walls = m.part("Vandu/Maze/Wall");
    // Walls along x run through the corners; walls along z fill in between
    // them so no two boxes overlap, and close their free ends.
    for (int j = 0; j <= maze.n; ++j) {
        for (int i = 0; i < maze.n;) {
            if (!maze.across[j][i]) {
                ++i;
                continue;
            }
            const int start = i;
            while (i < maze.n && maze.across[j][i]) ++i;
            walls.addBox({grid(start) - t, 0, grid(j) - t}, {grid(i) + t, h, grid(j) + t}, kMazeWallHeight);
        }
    }
    for (int i = 0; i <= maze.n; ++i) {
        for (int j = 0; j < maze.n;) {
            if (!maze.along[i][j]) {
                ++j;
                continue;
            }
            const int start = j;
            while (j < maze.n && maze.along[i][j]) ++j;
            const double z0 = grid(start) + (maze.acrossTouches(i, start) ? t : -t);
            const double z1 = grid(j) + (maze.acrossTouches(i, j) ? -t : t);
            walls.addBox({grid(i) - t, 0, z0}, {grid(i) + t, h, z1}, kMazeWallHeight);
        }
    }
    return m;
}

}  // namespace vandu::media
