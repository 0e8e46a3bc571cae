#include "shell/quit.h"

#include <string>

#include "brush/sampling.h"
#include "picture/clipboard.h"
#include "picture/picture_globals.h"
#include "picture/portfolio_store.h"
#include "picture/swap_file.h"
#include "platform/quickdraw/regions.h"
#include "picture/picture_recording.h"
#include "session/session_recording.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/menu_enabling.h"
#include "brush/tablet_driver.h"
#include "brush/brush_library_state.h"
#include "brush/paper_grain.h"
#include "platform/base/log.h"
#include "platform/resources/resources.h"
#include "session/recording/session_library_files.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"


RgnHandle document_drag_region = nullptr;
RgnHandle scroll_region = nullptr;
RgnHandle colour_palette_region = nullptr;
RgnHandle paper_palette_cursor_region = nullptr;

namespace {
void dispose_region(RgnHandle* r) {
  if (*r) DisposeRgn(*r);
  *r = nullptr;
}

// The settings file and the libraries are written while the program can
// still tell the user that they could not be (once, whatever failed).
void write_settings_and_libraries() {
  bool failed = false;
  for (SInt16 ref : {settings_resource_file, brush_library_file, paper_library_file, looks_library_file,
                     session_library_file}) {
    if (ref <= 0) continue;
    UpdateResFile(ref);
    if (ResError() != noErr) {
      vx_log("quit", "resource file " + std::to_string(ref) + " not written: error " + std::to_string(ResError()));
      failed = true;
    }
  }
  if (failed) show_message(res::message::settings_not_saved);
}
}  // namespace

Boolean quit_application() {
  if (quit_done) return true;
  while (current_picture_window && current_picture) {
    if (!close_document_window(current_picture_window)) return false;
    if (session_recording) record_close();
  }
  if (session_recording) finish_session_recording();
  if (clipboard_export_pending) export_selection_to_scrap();
  dispose_region(&document_drag_region);
  dispose_region(&mouse_region_work);
  dispose_region(&scroll_region);
  dispose_region(&colour_palette_region);
  dispose_region(&wait_mouse_region);
  dispose_region(&paper_palette_cursor_region);
  save_palette_layout();
  write_settings_and_libraries();
  close_swap_file();
  portfolio_close(floater_library_store);
  stop_sampling_task();
  close_tablet_driver();
  quit_done = true;
  return true;
}
