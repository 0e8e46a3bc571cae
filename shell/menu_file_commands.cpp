// The About box and the File menu.
#include "fileio/document_files.h"
#include "fileio/document_open.h"
#include "fileio/print_commands.h"
#include "fileio/printing.h"
#include "fileio/twain_commands.h"
#include "color/effect_commands.h"
#include "picture/floater_palette.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/undo_level.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "picture/picture_recording.h"
#include "resources/resource_ids.h"
#include "shell/app_startup.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/document_frame.h"
#include "shell/document_title.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/messages.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/new_picture_dialog.h"
#include "shell/quit_command.h"
#include "shell/window_menu.h"

namespace {

enum : SInt16 {
  kNewItem = 1,
  kOpenItem = 2,
  kCloneItem = 3,
  kCloseItem = 4,
  kSaveItem = 6,
  kSaveAsItem = 7,
  kRevertItem = 8,
  kTwainAcquireItem = 13,
  kTwainSourceItem = 14,
  kResizeItem = 16,
  kPrintOptionsItem = 18,
  kPageSetupItem = 19,
  kPrintItem = 20,
  kQuitItem = 22,
};

void show_about_box() {
  const SInt16 saved = CurResFile();
  if (app_resource_file > 0) UseResFile(app_resource_file);
  DialogPtr d = show_dialog_centred(res::dialog::about, nullptr, reinterpret_cast<WindowPtr>(-1));
  UseResFile(saved);
  if (!d) return;
  SInt16 item = 0;
  do run_modal_dialog(nullptr, &item);
  while (item != 1);
  DisposeDialog(d);
  PurgeMem(0x800000);
}

void new_picture_command() {
  NewPictureSettings n = new_picture_settings;
  UInt32 colour = paper_color;
  if (!run_new_picture_dialog(&n.width, &n.height, &n.resolution, &n.width_unit, &n.height_unit,
                              &n.resolution_unit, &colour))
    return;
  new_picture_settings = n;
  paper_color = colour;
  record_new_picture(n.width, n.height, n.resolution, n.width_unit, n.height_unit, n.resolution_unit, colour);
  create_new_picture(n.width, n.height, n.resolution, n.width_unit, n.height_unit, n.resolution_unit, colour);
}

void save_command(Boolean ask_name) {
  PictureRecord* p = current_picture;
  WindowPtr w = current_picture_window;
  if (!p || !w) return;
  if (save_document(p, ask_name)) {
    set_document_window_title(w, p);
    rebuild_window_menu();
    p->changed = false;
  }
  update_menu_items();
}

// The file is read into a fresh record first: the document is replaced only
// when the whole read succeeded, so a damaged file loses nothing.
void revert_command() {
  PictureRecord* p = current_picture;
  if (!p || caution_alert(res::alert::revert) != 1) return;
  deselect_picture(p);
  if (!revert_document()) return;
  clear_undo();
  if (WindowPtr w = current_picture_window) {
    SetPort(w);
    place_scroll_bars(w);
    update_scroll_bar_values(w);
    InvalRect(&w->portRect);
  }
  refresh_floater_palette(true);
}

}  // namespace

void apple_menu_command(SInt16 item) {
  if (item == 1) show_about_box();
}

void file_menu_command(SInt16 item, SInt16 modifiers) {
  switch (item) {
    case kNewItem: new_picture_command(); break;
    case kOpenItem:
      // The open records itself once the file is open.
      if (open_document_file(nullptr, paper_color)) refresh_floater_palette(true);
      break;
    case kCloneItem: clone_picture(modifiers, nullptr); break;
    case kCloseItem:
      if (current_picture_window && close_document_window(current_picture_window)) record_close();
      break;
    case kSaveItem: save_command(false); break;
    case kSaveAsItem: save_command(true); break;
    case kRevertItem: revert_command(); break;
    case kTwainAcquireItem: twain_acquire(); break;
    case kTwainSourceItem: twain_select_source(); break;
    case kResizeItem: run_resize(0); break;
    case kPrintOptionsItem: run_print_options_dialog(); break;
    case kPageSetupItem: page_setup(); break;
    case kPrintItem: print_image(); break;
    case kQuitItem:
      HiliteMenu(0);
      quit_command();  // returns only when the user kept a document open
      break;
    default: break;  // 10 and 11 open the Acquire and Export submenus
  }
}
