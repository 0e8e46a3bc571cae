// The stand-in's TWAIN source manager (the built-in module behind
// TWAIN.DLL in the Windows directory) and its data sources. A source is
// described by a record: the image it delivers and how it answers; the
// file source's window picks a PNG file and scans it when Scan is clicked.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/twain.h"

struct VxTwainSource {
  std::string name = "Test Source";
  TW_INT32 width = 16, length = 8;  // -1: unknown
  TW_INT16 pixel_type = TWPT_RGB;
  TW_INT16 samples = 3, bits_per_sample = 8, bits_per_pixel = 24;
  bool planar = false;
  TW_UINT16 compression = 0;
  TW_FIX32 resolution{150, 0};
  TW_UINT32 strip_rows = 4;     // rows per strip (planar: rows of the three planes in a row)
  TW_UINT32 row_padding = 0;    // bytes after each row's pixels
  TW_UINT32 min_buffer = 0, preferred_buffer = 0;  // 0: one strip
  // Answers of the strip requests, one per request before the strips are
  // sent; TWRC_SUCCESS sends the next strip.
  std::vector<TW_UINT16> answers;
  bool close_request = false;  // asks to be closed instead of offering the image
  bool waits_for_scan = false;  // offers the image when Scan is clicked in its window
  bool opens = true, enables = true;
  // Sample c (0 red / grey, 1 green, 2 blue) of pixel (x, y).
  std::function<uint8_t(int x, int y, int c)> pixel;
};

// Installs the source manager: TWAIN.DLL in the Windows directory, the
// sources listed (none: the PNG file source alone), the first the default.
void vx_twain_install(const std::vector<VxTwainSource>& sources);
void vx_twain_uninstall();
// The source manager a file names (its first line "VXBUILTIN TWAIN").
constexpr const char* kVxTwainMarker = "VXBUILTIN TWAIN\n";
// Each triplet the manager was given, as "DG/DAT/MSG" in hexadecimal with
// a note for some ("0001/0001/0006 cap 0101"); cleared by install.
std::vector<std::string>& vx_twain_calls();
// The enabled source's window, or none.
HWND vx_twain_source_window();
// The PNG file source, as the manager lists it without others.
VxTwainSource vx_twain_file_source();

TW_UINT16 DSM_ENTRY(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data);
