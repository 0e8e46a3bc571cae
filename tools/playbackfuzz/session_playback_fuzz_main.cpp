// Fuzzes session playback. The input is a stream's chunks, each a 2-byte
// size and its bytes, stored as the first chunk and its continuations of a
// fresh library; the stream is played on a small picture of its own (no
// window), so every handler reads its record from outside bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_table.h"
#include "brush/expression_sources.h"
#include "color/model/density_tables.h"
#include "color/model/painting_colour_forms.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_pool.h"
#include "picture/undo_level.h"
#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "session/playback_mapping.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_stream.h"
#include "session/session_playback.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/window_objects.h"
#include "tools/session_fuzz_chunks.h"

namespace {

SInt16 library = -1;
std::vector<SInt16> density_log(kDensityLogEntries);
std::vector<UInt8> density_exp(kDensityExpEntries);

SInt16 open_library(const std::string& path) {
  SInt16 vol;
  SInt32 dir;
  Str255 name;
  if (vx_path_to_location(path, &vol, &dir, name) != noErr) std::abort();
  HCreateResFile(vol, dir, name);
  return HOpenResFile(vol, dir, name, 3);
}

void set_brush() {
  BrushStrokeSettings& s = current_stroke_block;
  s = BrushStrokeSettings{};
  s.method = 2;
  s.spacing = 0x4000;
  s.min_spacing = 0x8000;
  s.penetration = s.concentration = 0x10000;
  s.expression_size = s.expression_angle = s.expression_jitter = kExpressionNone;
  s.expression_penetration = s.expression_concentration = s.expression_color = kExpressionNone;
  s.expression_resaturation = s.expression_bleed = kExpressionNone;
  BrushDabSettings& b = current_dab_block;
  free_live_dab_table();
  b = BrushDabSettings{};
  b.min_size = 0x10000;
  b.max_size = 0x40000;
  b.size_step = 0x13333;
  b.thinness = 0x10000;
  b.dab_type = 2;
  b.inverse_matrix[0] = b.inverse_matrix[3] = 0x10000;
  build_dab_table(&current_dab_block);
  select_dab_method();
  sync_painting_colour_forms();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/vx-playback-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  library = open_library(std::string(dir) + "/SESSIONS.SSK");
  if (library <= 0) std::abort();
  vx_drive_start_headless(640, 480);
  InitGraf(&qd.thePort);
  InitWindows();
  init_window_object_list();
  vx_heap_set_budget(64ull << 20);
  init_tile_pool(false);
  generate_density_tables(density_log.data(), density_exp.data());
  density_log_table = density_log.data();
  density_exp_table = density_exp.data();
  ensure_open_pictures_list();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  remove_chunks(library);
  store_chunks(library, data, size);
  session_library_file = library;
  PictureRecord* p = new_picture_record(64, 96, nullptr);
  if (!p) return 0;
  const Rect all = {0, 0, 64, 96};
  fill_image_rect(p, &all, 0x00FFFFFF, true, false);
  current_picture = p;
  set_brush();
  play_session(1, 1);
  // Whatever the stream made of the picture goes with it.
  clear_undo();
  if (clipboard_floater) {
    dispose_floater_record(clipboard_floater);
    clipboard_floater = nullptr;
  }
  current_picture = nullptr;
  dispose_picture_record(p);
  playback_mapping = PlaybackMapping{};
  cancel_requested = false;
  session_library_file = -1;
  return 0;
}
