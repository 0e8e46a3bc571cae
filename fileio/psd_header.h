// The Photoshop document's 26-byte file header and its resolution
// information (image resource 1005), big-endian.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/record_fields.h"

constexpr SInt32 kPsdHeaderSize = 26;
constexpr SInt32 kPsdResolutionSize = 16;
constexpr OSType kPsdSignature = FOURCC("8BPS");
constexpr OSType kPsdResourceType = FOURCC("8BIM");

struct PsdHeader {
  UInt32 signature;
  UInt16 version;
  UInt16 channels;
  UInt32 rows;
  UInt32 columns;
  UInt16 depth;
  UInt16 mode;  // 1 greyscale, 3 RGB, 7 multichannel
};

inline constexpr Field kPsdHeaderFields[] = {
    field<&PsdHeader::signature>("signature", 0),
    field<&PsdHeader::version>("version", 4),
    bytes_at("reserved", 6, 6),
    field<&PsdHeader::channels>("channels", 12),
    field<&PsdHeader::rows>("rows", 14),
    field<&PsdHeader::columns>("columns", 18),
    field<&PsdHeader::depth>("depth", 22),
    field<&PsdHeader::mode>("mode", 24),
};
inline constexpr RecordFields<PsdHeader> kPsdHeaderTable{kPsdHeaderFields};

struct PsdResolution {
  UInt32 horizontal;  // 16.16, pixels per display unit
  UInt16 horizontal_unit;  // 1 per inch, 2 per centimetre
  UInt16 width_unit;
  UInt32 vertical;
  UInt16 vertical_unit;
  UInt16 height_unit;
};

inline constexpr Field kPsdResolutionFields[] = {
    field<&PsdResolution::horizontal>("horizontal resolution", 0),
    field<&PsdResolution::horizontal_unit>("horizontal unit", 4),
    field<&PsdResolution::width_unit>("width unit", 6),
    field<&PsdResolution::vertical>("vertical resolution", 8),
    field<&PsdResolution::vertical_unit>("vertical unit", 12),
    field<&PsdResolution::height_unit>("height unit", 14),
};
inline constexpr RecordFields<PsdResolution> kPsdResolutionTable{kPsdResolutionFields};
