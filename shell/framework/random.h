// The one pseudo-random generator every random effect draws from: the
// Park-Miller minimal standard (multiplier 16807, modulus 2^31 - 1).
#pragma once
#include "platform/base/mactypes.h"

extern SInt32 random_seed;    // 1 ... 2^31 - 2
extern bool random_seeded;    // false until the first draw seeds from the tick count

void next_random();
// Uniform 0 ... 65535/65536 (16.16).
Fixed random_fraction();
// 0 ... 0xFFFE (16.16), near 0 most often: twice the distance of the mean
// of three draws from one half.
Fixed random_radius_fraction();
