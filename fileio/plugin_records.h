// The records a plug-in module is called with: the fields the host fills
// and reads, in the module interface's order, and the callbacks it hands
// over. A module is native code here, so the record is laid out as the
// compiler lays out this struct; modules include this header.
#pragma once
#include <cstdint>

using PluginTestAbortProc = uint8_t (*)();
using PluginProgressProc = void (*)(int32_t done, int32_t total);
// The value is 32 bits in and out, except for selector 10, whose value is an address.
using PluginHostProc = void (*)(int16_t selector, intptr_t* value);

struct PluginRect {
  int16_t top, left, bottom, right;
};

// A pixel map the display callback draws: planes `lo_plane`..`hi_plane`
// of `bounds`, byte (row, column, plane) at
// base + row x row_bytes + column x col_bytes + plane x plane_bytes.
struct PluginPixelMap {
  PluginRect bounds;
  int16_t image_mode;
  int16_t lo_plane, hi_plane;
  int32_t col_bytes, row_bytes, plane_bytes;
  const void* base;
};
using PluginDisplayProc = int16_t (*)(const PluginPixelMap* source, const PluginRect* rect, int32_t row,
                                      int32_t column, void* platform);
// What the host callback's selector 10 points to.
struct PluginDisplayRequest {
  const PluginPixelMap* source;
  const PluginRect* rect;
  int32_t row, column;
  void* platform;
};

// Selectors of a filter run and the result codes the host knows.
enum : int16_t {
  kFilterParameters = 1,
  kFilterPrepare = 2,
  kFilterStart = 3,
  kFilterContinue = 4,
  kFilterFinish = 5,
};
constexpr int16_t kPluginSpaceError = -10000;  // a request beyond the space offered

struct FilterRecord {
  int32_t serial_number;
  PluginTestAbortProc abort_proc;
  PluginProgressProc progress_proc;
  void* parameters;  // the module's parameters handle, kept between runs
  int16_t image_height, image_width;
  int16_t planes;
  PluginRect filter_rect;
  uint16_t background[3], foreground[3];  // 16-bit red, green, blue
  uint8_t back_color[4], fore_color[4];   // the same as bytes
  int32_t max_space;
  int32_t buffer_space;  // what the module asks for at prepare
  PluginRect in_rect;
  int16_t in_lo_plane, in_hi_plane;
  PluginRect out_rect;
  int16_t out_lo_plane, out_hi_plane;
  PluginRect mask_rect;
  void* in_data;
  int32_t in_row_bytes;
  void* out_data;
  int32_t out_row_bytes;
  void* mask_data;
  int32_t mask_row_bytes;
  uint8_t is_floating, have_mask, auto_mask;
  int16_t image_mode;
  int32_t image_h_res, image_v_res;  // 16.16
  int16_t floating_v, floating_h;
  int16_t whole_height, whole_width;
  uint32_t host_sig;  // big-endian 'QVE5'
  PluginHostProc host_proc;
  PluginDisplayProc display_proc;
  void* platform_data;
};

// Selectors of acquire and export runs.
enum : int16_t {
  kAcquireStart = 1,
  kAcquireContinue = 2,
  kAcquireFinish = 3,
  kExportStart = 1,
  kExportContinue = 2,
  kExportFinish = 3,
};

// Image modes.
enum : int16_t { kPluginModeGrey = 1, kPluginModeRGB = 3 };

// Acquire: the module describes its image at start and hands rectangles
// of one plane or of planes 0..2 (or 0..3) interleaved at each continue;
// an empty rectangle or a null data pointer ends the image.
struct AcquireRecord {
  int32_t serial_number;
  PluginTestAbortProc abort_proc;
  PluginProgressProc progress_proc;
  int32_t max_space;
  int16_t image_mode;
  int16_t image_height, image_width;
  int16_t depth;
  int16_t planes;
  int32_t image_h_res, image_v_res;  // 16.16
  const void* data;
  PluginRect the_rect;
  int16_t lo_plane, hi_plane;
  int32_t col_bytes, row_bytes, plane_bytes;
  uint8_t file_name[256];  // length-prefixed; empty for none
  uint8_t can_transpose, wants_transpose;
  uint32_t host_sig;
  PluginHostProc host_proc;
  PluginDisplayProc display_proc;
  void* platform_data;
};

// Export: the module names a rectangle and planes; the host fills `data`
// (row_bytes per row; one plane, or planes 0..2 interleaved) before the
// continue call. An empty rectangle ends the run.
struct ExportRecord {
  int32_t serial_number;
  PluginTestAbortProc abort_proc;
  PluginProgressProc progress_proc;
  int32_t max_space;
  int16_t image_mode;
  int16_t image_height, image_width;
  int16_t depth;
  int16_t planes;
  int32_t image_h_res, image_v_res;  // 16.16
  PluginRect the_rect;
  int16_t lo_plane, hi_plane;
  void* data;
  int32_t row_bytes;
  uint8_t file_name[256];  // length-prefixed
  char folder[1024];       // the picture's folder, zero-terminated
  uint8_t dirty;
  PluginRect selection_bbox;  // empty without a selection
  uint32_t host_sig;
  PluginHostProc host_proc;
  PluginDisplayProc display_proc;
  void* platform_data;
};

// "ENTRYPOINT%d": (selector, record, the entry's private value, result).
using PluginEntryProc = void (*)(int16_t selector, void* record, int32_t* data, int16_t* result);
