#pragma once

namespace vandu::media {

// Smooth value noise on a lattice that repeats every `period` cells, so
// textures made from it tile without seams. Deterministic for a given seed.
double periodicNoise(double x, double y, int period, unsigned seed);

// Sum of `octaves` noise layers, each of twice the frequency and half the
// weight of the one before; result in 0..1. The lattice repeats every
// `period` units at the first octave.
double fractalNoise(double x, double y, int period, int octaves, unsigned seed);

}  // namespace vandu::media
