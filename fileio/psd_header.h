// The Photoshop document's 26-byte file header and its resolution
// information (image resource 1005), big-endian.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/record_fields.h"

struct PictureRecord;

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

// The resource form keeps the header and resolution in '8BIM' resources of
// the file's fork, their words in little-endian order (the resource layer
// swaps only the program's own types).
constexpr SInt16 kPsdFormHeaderId = 1000;
constexpr SInt16 kPsdFormWholeResolutionId = 1001;
constexpr SInt16 kPsdResolutionId = 1005;
constexpr SInt32 kPsdFormHeaderSize = 10;
constexpr SInt32 kPsdFormWholeResolutionSize = 8;

struct PsdFormHeader {
  UInt16 channels;
  UInt16 rows;
  UInt16 columns;
  UInt16 depth;
  UInt16 mode;
};

inline constexpr Field kPsdFormHeaderFields[] = {
    field<&PsdFormHeader::channels>("channels", 0),
    field<&PsdFormHeader::rows>("rows", 2),
    field<&PsdFormHeader::columns>("columns", 4),
    field<&PsdFormHeader::depth>("depth", 6),
    field<&PsdFormHeader::mode>("mode", 8),
};
inline constexpr RecordFields<PsdFormHeader> kPsdFormHeaderTable{kPsdFormHeaderFields};

// '8BIM' 1001, read only: a whole-number resolution (0 stands for 72).
struct PsdFormWholeResolution {
  UInt16 unused1;
  UInt16 per_centimetre;  // 1 marks a resolution per centimetre
  UInt16 value;
  UInt16 unused4;
};

inline constexpr Field kPsdFormWholeResolutionFields[] = {
    field<&PsdFormWholeResolution::unused1>("word 1", 0),
    field<&PsdFormWholeResolution::per_centimetre>("per centimetre", 2),
    field<&PsdFormWholeResolution::value>("resolution", 4),
    field<&PsdFormWholeResolution::unused4>("word 4", 6),
};
inline constexpr RecordFields<PsdFormWholeResolution> kPsdFormWholeResolutionTable{kPsdFormWholeResolutionFields};

// The resolution a reader found, in either form.
struct PsdFoundResolution {
  bool from_info = false;  // '8BIM' 1005
  PsdResolution info{};
  bool from_whole = false;  // '8BIM' 1001
  PsdFormWholeResolution whole{};
};

// The resolution information (1005) of a picture, as both forms store it.
PsdResolution psd_resolution_of(const PictureRecord* picture);
// Sets the picture's resolution from what the file held (72 per inch without).
void apply_psd_resolution(const PsdFoundResolution& found, PictureRecord* picture);
