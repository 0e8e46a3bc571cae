// The PCX file's 128-byte header, little-endian.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/record_fields.h"

constexpr SInt32 kPcxHeadSize = 128;

struct PcxHeader {
  UInt8 manufacturer;  // 10
  UInt8 version;
  UInt8 encoding;
  UInt8 bits;          // per pixel per plane
  SInt16 xmin, ymin, xmax, ymax;
  UInt16 x_resolution, y_resolution;
  UInt8 planes;
  UInt16 bytes_per_line;  // per plane
  UInt16 palette_info;
  UInt16 screen_width, screen_height;
};

inline constexpr Field kPcxHeaderFields[] = {
    field<&PcxHeader::manufacturer>("manufacturer", 0),
    field<&PcxHeader::version>("version", 1),
    field<&PcxHeader::encoding>("encoding", 2),
    field<&PcxHeader::bits>("bits per pixel", 3),
    field<&PcxHeader::xmin>("xmin", 4),
    field<&PcxHeader::ymin>("ymin", 6),
    field<&PcxHeader::xmax>("xmax", 8),
    field<&PcxHeader::ymax>("ymax", 10),
    field<&PcxHeader::x_resolution>("horizontal resolution", 12),
    field<&PcxHeader::y_resolution>("vertical resolution", 14),
    bytes_at("palette", 16, 48),
    bytes_at("reserved", 64, 1),
    field<&PcxHeader::planes>("planes", 65),
    field<&PcxHeader::bytes_per_line>("bytes per line", 66),
    field<&PcxHeader::palette_info>("palette information", 68),
    field<&PcxHeader::screen_width>("screen width", 70),
    field<&PcxHeader::screen_height>("screen height", 72),
    bytes_at("filler", 74, 54),
};
inline constexpr RecordFields<PcxHeader> kPcxHeaderTable{kPcxHeaderFields};
constexpr SInt32 kPcxPaletteAt = 16;
