#include "fileio/print_settings.h"

#include <algorithm>
#include <cmath>

const ScreenTable kColourScreens = {0, {58.8348f, 58.8348f, 60.0f, 70.7107f}, {101.3099f, 168.6901f, 90.0f, 45.0f}};

PrintSettings print_settings = {kPrintColourPostScript, kScreenRound, kColourScreens, 1.8f, 15, nullptr, false};
Boolean print_greyscale = false;
UInt8 transfer_table[256];

double inverse_dot_gain(double x) {
  const double a = print_settings.dot_gain / 100.0;
  if (!(a >= 0.001)) return x;
  const double b = 4.0 * a + 1.0;
  // x stays within 0..1, so the root is real for any gain up to 100 %.
  const double d = std::max(0.0, b * b - 16.0 * a * x);
  return (b - std::sqrt(d)) / (8.0 * a);
}

void build_transfer_table() {
  // A gamma the options dialog refuses never reaches here; a bad one is taken as 1.
  const double gamma = std::isfinite(print_settings.gamma) && print_settings.gamma > 0 ? print_settings.gamma : 1.0;
  for (int i = 0; i < 256; ++i) {
    const double s = i * 0.00392156862745098;
    const double ink = inverse_dot_gain(1.0 - std::pow(s, gamma));
    const double v = (1.0 - ink) * 255.0 + 0.5;
    transfer_table[i] = UInt8(std::isfinite(v) ? std::clamp(int(v), 0, 255) : i);
  }
}

void apply_transfer_table(UInt8* bytes, SInt32 count) {
  for (SInt32 i = 0; i < count; ++i) bytes[i] = transfer_table[bytes[i]];
}

UInt8 print_device_kind() {
  THPrint r = print_settings.record;
  return r && *r ? UInt8(UInt16((**r).prStl.wDev) >> 8) : 0;
}
