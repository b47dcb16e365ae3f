/*
 * Turns integer lattice points into repeatable pseudo-random values and blends them into smooth
 * noise that tiles. fractalNoise calls periodicNoise once per octave, which wraps the cell
 * corners, hashes them with lattice and interpolates between the four results. No state is kept,
 * so equal arguments give equal pictures.
 */
#include "tools/media-gen/Noise.h"

#include <cmath>
#include <cstdint>

namespace vandu::media {

namespace {

double lattice(int x, int y, unsigned seed) {
    // Unsigned arithmetic lets negative coordinates and overflowing products wrap in a defined
    // way.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffffu) / double(0xffffff);
}

double smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// A plain % keeps the sign: -1 % 8 is -1, and adding 8 before the second % gives 7.
int wrap(int v, int period) { return ((v % period) + period) % period; }

}  // namespace

double periodicNoise(double x, double y, int period, unsigned seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    const int y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    const double a = lattice(x0, y0, seed), b = lattice(x1, y0, seed);
    const double c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double fractalNoise(double x, double y, int period, int octaves, unsigned seed) {
    double sum = 0, weight = 1, total = 0, frequency = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period grows with the frequency, so every octave repeats over the same distance in x
        // and y. At least one octave is needed, or the result is 0 / 0.
        sum += weight * periodicNoise(x * frequency, y * frequency, period * static_cast<int>(frequency), seed + o);
        total += weight;
        weight *= 0.5;
        frequency *= 2;
    }
    return sum / total;
}

}  // namespace vandu::media
