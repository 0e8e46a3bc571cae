/*
 * Advances one shared seed and cuts fractions from it. Both fraction functions step it through
 * next_random, so each draw affects what all other callers get next.
 */
#include "shell/framework/random.h"

#include "platform/osutils/clock.h"

SInt32 random_seed = 1;
bool random_seeded = false;

namespace {
constexpr SInt32 kModulus = 0x7FFFFFFF;
constexpr SInt32 kQ = 127773;  // modulus div 16807
constexpr SInt32 kR = 2836;    // modulus mod 16807
constexpr SInt32 kFallbackSeed = 0x1234567;
}  // namespace

void next_random() {
  // A seed set before the first draw is replaced here unless random_seeded is set with it.
  if (!random_seeded) {
    random_seeded = true;
    random_seed = SInt32(TickCount() % UInt32(kModulus));
    if (random_seed == 0) random_seed = kFallbackSeed;
  }
  // A seed outside 1 ... 2^31 - 2 would stick the generator at one value.
  if (random_seed <= 0 || random_seed >= kModulus) {
    SInt32 s = random_seed % kModulus;
    if (s < 0) s += kModulus;
    random_seed = s == 0 ? kFallbackSeed : s;
  }
  // Schrage's form: 16807 * seed mod (2^31 - 1) without 64-bit products.
  SInt32 s = 16807 * (random_seed % kQ) - kR * (random_seed / kQ);
  // Seed 127773 gives 0 - 2836, which becomes 2147480811.
  if (s <= 0) s += kModulus;
  random_seed = s;
}

Fixed random_fraction() {
  next_random();
  // The seed has 31 bits; dropping the low 15 leaves the upper 16.
  return (random_seed >> 15) & 0xFFFF;
}

Fixed random_radius_fraction() {
  SInt32 sum = random_fraction();
  sum += random_fraction();
  sum += random_fraction();
  SInt32 mean = sum / 3;
  SInt32 d = mean - 0x8000;
  return 2 * (d < 0 ? -d : d);
}
