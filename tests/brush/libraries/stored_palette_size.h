// A palette size as a stored (big-endian) 'nrct' record holds it.
#pragma once
#include <ostream>
#include <string>

#include "platform/base/bigendian.h"
#include "platform/base/mactypes.h"

struct PaletteSize {
  SInt16 width, height;
  bool operator==(const PaletteSize&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PaletteSize& s) { return os << s.width << " x " << s.height; }

// Rectangle `index` (0 small, 1 large) of the stored record.
inline PaletteSize stored_palette_size(const std::string& record, int index) {
  const UInt8* p = reinterpret_cast<const UInt8*>(record.data()) + 2 + 8 * index;
  return PaletteSize{SInt16(get_be16s(p + 6) - get_be16s(p + 2)), SInt16(get_be16s(p + 4) - get_be16s(p))};
}
