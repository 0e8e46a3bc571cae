/*
 * Runs a module's acquire sequence and gathers the image rectangles it hands over into a new
 * picture. The start call lets the module describe its image, continue calls deliver one rectangle
 * each through the shared record until an empty one comes, and the finish call closes a sequence
 * that started well. Each rectangle is clipped, turned into 32-bit pixels in the import's row
 * buffer and written to the tile grid, as columns when the image is transposed. Storing relies on
 * raster_import, so it happens only between begin_raster_import and end_raster_import.
 */
#include "fileio/plugin_acquire_run.h"

#include <algorithm>
#include <cstring>

#include "fileio/plugin_callbacks.h"
#include "fileio/raster_import.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/files/files.h"
#include "platform/win/module.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

struct Acquire {
  AcquireRecord rec{};
  SInt32 height = 0, width = 0;  // the module's image
  bool transposed = false;
  int16_t first_plane = -1;      // the plane the module sent first (rows start opaque black)
};

// Reads the picture's line for the module's row y (a column when transposed).
void read_line(Acquire& a, SInt32 y, SInt32 left, SInt32 count, UInt32* line) {
  TileGrid* g = &raster_import.picture->pixel_grid;
  if (a.transposed)
    tile_grid_read_column(g, left, y, count, line);
  else
    tile_grid_read_row(g, y, left, count, line);
}

// Must swap the axes exactly as read_line does, since planes sent one by one are merged by reading
// a line back and writing it again.
void write_line(Acquire& a, SInt32 y, SInt32 left, SInt32 count, const UInt32* line) {
  TileGrid* g = &raster_import.picture->pixel_grid;
  if (a.transposed)
    tile_grid_write_column(g, left, y, count, line);
  else
    tile_grid_write_row(g, y, left, count, line);
}

// Stores the rectangle the module handed over, clipped to its image; false
// for a plane range that fits none of the layouts.
bool store(Acquire& a) {
  const AcquireRecord& r = a.rec;
  const SInt32 top = std::max<SInt32>(r.the_rect.top, 0), left = std::max<SInt32>(r.the_rect.left, 0);
  const SInt32 bottom = std::min<SInt32>(r.the_rect.bottom, a.height), right = std::min<SInt32>(r.the_rect.right, a.width);
  const bool grey = r.image_mode == kPluginModeGrey;
  // A single plane may be 0 to 3 in colour but only 0 in grey; interleaved data must start at
  // plane 0 and hold three or four planes.
  const bool one = r.lo_plane == r.hi_plane && r.lo_plane >= 0 && r.lo_plane <= (grey ? 0 : 3);
  const bool interleaved = !grey && r.lo_plane == 0 && (r.hi_plane == 2 || r.hi_plane == 3);
  if (!one && !interleaved) return false;
  if (bottom <= top || right <= left) return true;
  const SInt32 cols = right - left;
  // A step of 0 means tightly packed: 1 byte for a single plane, 3 or 4 for interleaved pixels.
  const SInt64 colStep = r.col_bytes ? r.col_bytes : (interleaved ? r.hi_plane + 1 : 1);
  const SInt64 planeStep = r.plane_bytes ? r.plane_bytes : 1;
  const SInt64 rowStep = r.row_bytes;
  const auto* base = static_cast<const UInt8*>(r.data);
  UInt32* line = raster_import.row;
  if (one && !grey && a.first_plane < 0) a.first_plane = r.lo_plane;
  // Planes 0, 1 and 2 go to shifts 16, 8 and 0; plane 3 goes to the mask byte at 24.
  const int shift = r.lo_plane == 3 ? 24 : 16 - 8 * r.lo_plane;
  for (SInt32 y = top; y < bottom; ++y) {
    // The data begins at the unclipped corner, so what was clipped off is skipped: with
    // the_rect.left at -3, three columns are passed over.
    const UInt8* src = base + SInt64(y - r.the_rect.top) * rowStep + SInt64(left - r.the_rect.left) * colStep;
    if (grey) {
      for (SInt32 x = 0; x < cols; ++x) line[x] = 0xFF000000u | UInt32(src[x * colStep]) * 0x010101u;
    } else if (interleaved) {
      for (SInt32 x = 0; x < cols; ++x) {
        const UInt8* p = src + x * colStep;
        // A fourth plane only widens the column step; its bytes are not stored.
        line[x] = 0xFF000000u | UInt32(p[0]) << 16 | UInt32(p[planeStep]) << 8 | p[2 * planeStep];
      }
    } else {
      // The first plane starts its rows afresh; later planes read back what is there and replace
      // only their own byte.
      if (r.lo_plane == a.first_plane)
        std::fill(line, line + cols, 0xFF000000u);
      else
        read_line(a, y, left, cols, line);
      const UInt32 keep = ~(0xFFu << shift);
      for (SInt32 x = 0; x < cols; ++x) line[x] = (line[x] & keep) | UInt32(src[x * colStep]) << shift;
    }
    write_line(a, y, left, cols, line);
  }
  return true;
}

void call(PluginEntryProc entry, int16_t selector, void* rec, PluginEntry* plugin, int16_t* result) {
  *result = 0;
  entry(selector, rec, &plugin->data, result);
}

bool stopped(int16_t result) { return result != 0 || plugin_run.user_abort; }

}  // namespace

SInt16 run_acquire_plugin(PluginEntryProc entry, PluginEntry* plugin) {
  Acquire a;
  AcquireRecord& r = a.rec;
  r.serial_number = kPluginHostSerial;
  r.abort_proc = ps_test_abort;
  r.progress_proc = ps_progress;
  r.max_space = acquire_space_offered(plugin_space_offered());
  r.image_h_res = r.image_v_res = 72 << 16;
  r.can_transpose = 1;
  r.host_sig = kPluginHostSig;
  r.host_proc = my_host_callback;
  r.display_proc = my_display_proc;
  r.platform_data = plugin_platform_data();
  clear_undo();

  lend_for_plugin(r.max_space);
  int16_t result = 0;
  call(entry, kAcquireStart, &r, plugin, &result);
  // After a failed start the module gets no finish call.
  if (stopped(result)) {
    end_plugin_progress();
    if (!plugin_run.user_abort) report_plugin_error(result);
    return 1;
  }
  bool ok = false;
  if (r.depth != 8 || (r.image_mode != kPluginModeRGB && r.image_mode != kPluginModeGrey)) {
    show_message(res::message::plug_in_not_started);
  } else {
    if (r.planes > 4) show_message(res::message::first_four_planes_only);
    a.transposed = r.wants_transpose != 0;
    a.height = r.image_height;
    a.width = r.image_width;
    // A transposed image of 300 rows by 200 columns becomes a picture 300 wide and 200 high.
    const SInt32 h = a.transposed ? a.width : a.height, w = a.transposed ? a.height : a.width;
    // The picture belongs in the program's folder, not the plug-ins folder the module runs in.
    SInt16 volume = 0;
    const SInt32 folder = vx_dir_id_for_path(vx_program_dir(), &volume);
    if (begin_raster_import(w, h, r.image_h_res, r.file_name[0] ? r.file_name : nullptr, volume, folder)) {
      ok = true;
      for (;;) {
        // Cleared before each call, so a module that leaves both untouched ends the loop.
        r.data = nullptr;
        r.the_rect = PluginRect{0, 0, 0, 0};
        call(entry, kAcquireContinue, &r, plugin, &result);
        if (stopped(result)) {
          ok = false;
          break;
        }
        // An empty rectangle with no error is the normal end, so `ok` stays true.
        if (!r.data || r.the_rect.bottom <= r.the_rect.top || r.the_rect.right <= r.the_rect.left) break;
        if (!store(a)) {
          show_message(res::message::plug_in_cannot_work_here);
          ok = false;
          break;
        }
      }
    }
  }
  // Kept apart from `result`, so that an error from a continue call is still there to report after
  // the finish call.
  int16_t finish = 0;
  call(entry, kAcquireFinish, &r, plugin, &finish);
  end_plugin_progress();
  // Also runs after a failure, with false, once an import has a picture; a null return turns
  // success into failure.
  if (raster_import.picture) ok = end_raster_import(ok) != nullptr;
  if (!ok && result != 0 && !plugin_run.user_abort) report_plugin_error(result);
  return ok ? 0 : 1;
}
