// The records a plug-in module is called with: the fields the host fills
// and reads, in the module interface's order, and the callbacks it hands
// over. A module is native code here, so the record is laid out as the
// compiler lays out this struct; modules include this header.
#pragma once
#include <cstdint>

using PluginTestAbortProc = uint8_t (*)();
using PluginProgressProc = void (*)(int32_t done, int32_t total);
using PluginHostProc = void (*)(int16_t selector, int32_t* value);

struct PluginRect {
  int16_t top, left, bottom, right;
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
  void* display_proc;
  void* platform_data;
};

// "ENTRYPOINT%d": (selector, record, the entry's private value, result).
using PluginEntryProc = void (*)(int16_t selector, void* record, int32_t* data, int16_t* result);
