/*
 * Runs an export module over the front picture, whose pixels it only reads. Host and module talk
 * through one record: the module names a rectangle and planes, serve fills a buffer with them, and
 * the continue call lets the module use it and name the next. An empty rectangle ends the loop.
 * Once the start call has succeeded, the finish call is made whatever happens in between.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "fileio/document_files.h"
#include "fileio/plugin_acquire_run.h"
#include "fileio/plugin_callbacks.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/files/files.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

void call(PluginEntryProc entry, int16_t selector, ExportRecord* rec, PluginEntry* plugin, int16_t* result) {
  *result = 0;
  // The module's private value goes by address, so what it stores there is still in the entry at
  // the next run.
  entry(selector, rec, &plugin->data, result);
}

// Fills the record's data with the picture's pixels of the rectangle the
// module names: 0, a module error code, or 1 when message 58 was shown.
SInt16 serve(ExportRecord& r, PictureRecord* doc, std::vector<UInt8>* buffer, std::vector<UInt32>* row) {
  // Expects a rectangle that is not empty, which the loop in run_export_plugin checks before each
  // call.
  const PluginRect q = r.the_rect;
  const bool one = r.lo_plane == r.hi_plane && r.lo_plane >= 0 && r.lo_plane <= 3;
  const bool interleaved = r.lo_plane == 0 && r.hi_plane == 2;
  // The module's rectangle is outside input: it must lie inside the picture.
  if ((!one && !interleaved) || q.top < 0 || q.left < 0 || q.bottom > doc->height || q.right > doc->width) {
    show_message(res::message::plug_in_cannot_work_here);
    return 1;
  }
  const SInt32 rows = q.bottom - q.top, cols = q.right - q.left, planes = one ? 1 : 3;
  // A rectangle of 100 rows by 200 columns in three planes takes 60,000 bytes; the 64-bit product
  // cannot wrap before it is compared with the space offered.
  const SInt64 bytes = SInt64(rows) * cols * planes;
  if (bytes > r.max_space) return kPluginSpaceError;
  try {
    buffer->resize(size_t(bytes));
  } catch (...) {
    return -108;
  }
  // Planes 0, 1 and 2 give shifts of 16, 8 and 0, and plane 3 gives 24, the top byte of the pixel.
  const int shift = r.lo_plane == 3 ? 24 : 16 - 8 * r.lo_plane;
  r.row_bytes = cols * planes;
  for (SInt32 y = 0; y < rows; ++y) {
    tile_grid_read_row(&doc->pixel_grid, q.top + y, q.left, cols, row->data());
    UInt8* out = buffer->data() + size_t(y) * size_t(r.row_bytes);
    const UInt32* px = row->data();
    if (one)
      for (SInt32 x = 0; x < cols; ++x) out[x] = UInt8(px[x] >> shift);
    else
      for (SInt32 x = 0; x < cols; ++x, out += 3) {
        out[0] = UInt8(px[x] >> 16);
        out[1] = UInt8(px[x] >> 8);
        out[2] = UInt8(px[x]);
      }
  }
  // Set only after the resize, which may move the buffer.
  r.data = buffer->data();
  return 0;
}

bool empty(const PluginRect& r) { return r.bottom <= r.top || r.right <= r.left; }

}  // namespace

SInt16 run_export_plugin(PluginEntryProc entry, PluginEntry* plugin) {
  PictureRecord* doc = current_picture;
  if (!doc) return 1;
  ExportRecord r{};
  r.serial_number = kPluginHostSerial;
  r.abort_proc = ps_test_abort;
  r.progress_proc = ps_progress;
  r.max_space = plugin_space_offered();
  r.image_mode = kPluginModeRGB;
  r.image_height = doc->height;
  r.image_width = doc->width;
  r.depth = 8;
  r.planes = 3;
  // Resolution as 16.16 fixed point, rounded to nearest: 72 becomes 4,718,592.
  r.image_h_res = r.image_v_res = SInt32(doc->pixels_per_unit * 65536.0f + 0.5f);
  std::memcpy(r.file_name, doc->file_name, size_t(std::min<UInt8>(doc->file_name[0], 63)) + 1);
  const FSSpec spec = picture_file_spec(doc);
  const std::string folder = vx_location_to_path(spec.vRefNum, spec.parID, nullptr);
  // A folder path the record cannot hold whole is not handed over cut short.
  if (folder.size() < sizeof r.folder) std::memcpy(r.folder, folder.c_str(), folder.size() + 1);
  r.dirty = doc->changed ? 1 : 0;
  // Without a selection the box keeps the zeros it was created with.
  if (doc->marked && !empty(PluginRect{doc->selection_rect.top, doc->selection_rect.left, doc->selection_rect.bottom,
                                      doc->selection_rect.right}))
    r.selection_bbox = PluginRect{doc->selection_rect.top, doc->selection_rect.left, doc->selection_rect.bottom,
                                  doc->selection_rect.right};
  r.host_sig = kPluginHostSig;
  r.host_proc = my_host_callback;
  r.display_proc = my_display_proc;
  r.platform_data = plugin_platform_data();
  clear_undo();

  lend_for_plugin(r.max_space);
  int16_t result = 0;
  call(entry, kExportStart, &r, plugin, &result);
  // A failed or stopped start gets no finish call, so the progress display is closed here.
  if (result != 0 || plugin_run.user_abort) {
    end_plugin_progress();
    if (!plugin_run.user_abort) report_plugin_error(result);
    return 1;
  }
  std::vector<UInt8> buffer;
  std::vector<UInt32> row;
  bool ok = true;
  try {
    // Sized for the picture's full width, so any rectangle that passes serve's bounds test fits
    // without another allocation.
    row.resize(size_t(doc->width));
  } catch (...) {
    show_message(res::message::out_of_memory);
    ok = false;
  }
  while (ok && !empty(r.the_rect)) {
    const SInt16 served = serve(r, doc, &buffer, &row);
    if (served != 0) {
      // Serve's 1 means that its message has been shown; the test at the end leaves it out so that
      // no second one appears.
      result = served;
      ok = false;
      break;
    }
    call(entry, kExportContinue, &r, plugin, &result);
    // The bytes are good for one call only, since the next rectangle reuses the buffer and may
    // move it.
    r.data = nullptr;
    if (result != 0 || plugin_run.user_abort) ok = false;
  }
  // Kept apart so that the finish call cannot overwrite the error that ended the loop; its own
  // result is not used.
  int16_t finish = 0;
  call(entry, kExportFinish, &r, plugin, &finish);
  end_plugin_progress();
  if (!ok && result != 0 && result != 1 && !plugin_run.user_abort) report_plugin_error(result);
  return ok ? 0 : 1;
}
