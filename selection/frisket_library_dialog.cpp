// The frisket library dialog: the library's items in a list with the
// chosen one's silhouette, and the buttons that load, save, remove, open
// another library and export or import EPS outlines.
#include <cstring>
#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/selection_animation.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "selection/eps_outlines.h"
#include "selection/frisket_library.h"
#include "selection/outline_tools.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/port_scope.h"

namespace {

// Item numbers of the dialog, used by the filter, the drawing procedure and the loop that runs it.
// kListDoubleClick is no dialog item: the filter hands it out for a double click in kList, so it
// needs a number outside 1 to 10.
enum : SInt16 {
  kLoad = 1,
  kCancel = 2,
  kSave = 3,
  kRemove = 4,
  kList = 5,
  kPreview = 6,
  kLibraryName = 7,
  kOpenLibrary = 8,
  kExportEps = 9,
  kImportEps = 10,
  kListDoubleClick = 20,
};
constexpr SInt16 kCellHeight = 16, kScrollBarWidth = 15;

// What the dialog keeps while it runs.
struct LibraryDialog {
  DialogPtr dialog = nullptr;
  ListHandle list = nullptr;
  // The view leaves out the scroll bar's strip, which the list puts to its right; the frame lies
  // one pixel outside the view.
  Rect view{}, frame{}, preview{};
  // Pascal string of the chosen item, length byte first; length 0 means nothing is chosen.
  Str63 selected = {0};
  // Set at the first selection, so that Load and Remove are switched on once per dialog and not
  // after every event.
  bool had_selection = false;
};
// Shared at file level because the drawing procedure and the event filter are called back without
// a context argument.
LibraryDialog dlg;

void enable_item(DialogPtr d, SInt16 item, bool on) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect box;
  GetDItem(d, item, &type, &h, &box);
  // Highlight 255 dims a control and makes it inactive, 0 makes it live again.
  if (h) HiliteControl(reinterpret_cast<ControlHandle>(h), on ? 0 : 255);
}

// LGetSelect with true searches onward from the given cell, so starting at 0,0 finds the first
// selected one. The list allows a single selection, so that is the selection.
bool selected_cell(Cell* cell) {
  *cell = Cell{0, 0};
  return dlg.list && LGetSelect(true, cell, dlg.list);
}

// Copies the selected cell's text into dlg.selected. The length is zeroed first, so no selection
// leaves an empty name.
void fetch_selected_name() {
  dlg.selected[0] = 0;
  Cell cell;
  if (!selected_cell(&cell)) return;
  char bytes[64];
  // On the way in this is the room offered to LGetCell, on the way out the length of the text. 63
  // is what a Str63 holds after its length byte.
  SInt16 len = 63;
  LGetCell(bytes, &len, cell, dlg.list);
  len = std::min<SInt16>(len, 63);
  dlg.selected[0] = UInt8(len);
  std::memcpy(dlg.selected + 1, bytes, size_t(len));
}

void invalidate_preview() {
  PortScope port(dlg.dialog);
  InvalRect(&dlg.preview);
}

}  // namespace

// Draws both user items. The preview is erased and framed before the checks, so it turns into an
// empty box when nothing is chosen or no library is open.
void FLIBLISTPROC(WindowPtr, SInt16 item) {
  if (item == kList) {
    FrameRect(&dlg.frame);
    if (dlg.list) LUpdate(dlg.dialog->visRgn, dlg.list);
    return;
  }
  if (item != kPreview) return;
  EraseRect(&dlg.preview);
  FrameRect(&dlg.preview);
  Rect inner = dlg.preview;
  InsetRect(&inner, 3, 3);
  if (dlg.selected[0] == 0 || frisket_library_file < 0) return;
  const SInt16 saved = CurResFile();
  // Get1NamedResource looks in the current resource file alone, so the library is made current for
  // this one call and the former file is put back before any return.
  UseResFile(frisket_library_file);
  Handle h = Get1NamedResource(kFrisketItemType, dlg.selected);
  UseResFile(saved);
  if (!h) return;
  // The preview is drawn from a copy, which lets the resource be released before drawing starts.
  Handle copy = NewHandle(GetHandleSize(h));
  if (copy) std::memcpy(*copy, *h, size_t(GetHandleSize(h)));
  ReleaseResource(h);
  if (copy) draw_outline_set_preview(copy, &inner);
}

// True means the event is used up and item holds the result; false leaves it to the normal dialog
// handling. Activation returns false so that the dialog gets it as well as the list.
Boolean FLIBDIALOGFILTER(DialogPtr d, EventRecord* event, SInt16* item) {
  if (!dlg.list) return false;
  if (event->what == activateEvt && reinterpret_cast<DialogPtr>(event->message) == d) {
    LActivate((event->modifiers & activeFlag) != 0, dlg.list);
    return false;
  }
  if (event->what == mouseDown) {
    PortScope port(d);
    Point where = event->where;
    GlobalToLocal(&where);
    // The view was narrowed for the scroll bar, so its width is added back here; otherwise clicks
    // on the bar would not reach LClick.
    Rect withBar = dlg.view;
    withBar.right += kScrollBarWidth;
    if (!PtInRect(where, &withBar)) return false;
    // The list's item comes back so that the buttons and preview follow the click.
    *item = LClick(where, UInt16(event->modifiers), dlg.list) ? kListDoubleClick : kList;
    return true;
  }
  if (event->what == keyDown || event->what == autoKey) {
    const UInt8 c = UInt8(event->message & charCodeMask);
    // Return and Enter stand for Load even while that button is dimmed; the caller tests for an
    // empty name before it loads.
    if (c == 0x0D || c == 0x03) {
      *item = kLoad;
      return true;
    }
    if (c == 0x1B) {
      *item = kCancel;
      return true;
    }
  }
  return false;
}

namespace {

// Builds the dialog; false (after message 11) when it cannot be made.
bool make_library_dialog() {
  // Clears the name and the selection flag of the previous round, since the new list starts
  // without a selection.
  dlg = LibraryDialog{};
  DialogPtr d = new_dialog_centred(res::dialog::frisket_library, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  dlg.dialog = d;
  PortScope port(d);
  dlg.view = dialog_item_rect(d, kList);
  dlg.view.right -= kScrollBarWidth;
  dlg.frame = dlg.view;
  InsetRect(&dlg.frame, -1, -1);
  dlg.preview = dialog_item_rect(d, kPreview);
  const std::vector<std::string> names = frisket_library_names();
  // A Rect runs top, left, bottom, right, so this is one row per name in a single column: five
  // names give {0, 0, 5, 1}.
  const Rect bounds{0, 0, SInt16(names.size()), 1};
  // Set just before LNew and put back to 0 right after, so that the setting covers this list
  // alone.
  ASI_LSETSELFLAGS(SInt16(lOnlyOne | lNoNilHilite));
  dlg.list = LNew(&dlg.view, &bounds, Point{kCellHeight, SInt16(dlg.view.right - dlg.view.left)}, 0, d, true, false,
                  false, true);
  ASI_LSETSELFLAGS(0);
  if (!dlg.list) {
    DisposDialog(d);
    dlg.dialog = nullptr;
    show_message(res::message::out_of_memory);
    return false;
  }
  (*dlg.list)->listFlags = lDoVAutoscroll;
  for (size_t i = 0; i < names.size(); ++i)
    LSetCell(names[i].data(), SInt16(names[i].size()), Cell{SInt16(i), 0}, dlg.list);
  make_user_item(d, kList, FLIBLISTPROC);
  make_user_item(d, kPreview, FLIBLISTPROC);
  show_item_name(d, kLibraryName, frisket_library_name);
  const bool has_picture = current_picture != nullptr;
  const bool has_outline = has_picture && has_selected_outline(current_picture);
  // Load and Remove wait for a selection; run_frisket_library_dialog switches them on.
  enable_item(d, kLoad, false);
  enable_item(d, kRemove, false);
  enable_item(d, kSave, has_outline && frisket_library_file >= 0);
  enable_item(d, kExportEps, has_outline);
  enable_item(d, kImportEps, has_picture);
  ShowWindow(d);
  show_arrow_cursor();
  frame_default_button(d);
  return true;
}

// The list goes first because it and its scroll bar belong to the dialog's window.
void close_library_dialog() {
  if (dlg.list) LDispose(dlg.list);
  if (dlg.dialog) DisposDialog(dlg.dialog);
  dlg.list = nullptr;
  dlg.dialog = nullptr;
}

// Opens another library; the one open before stays when that fails.
void choose_library() {
  Str255 prompt, name;
  GetIndString(prompt, res::string_list::message, res::message::open_library_prompt);
  SInt16 volume = 0;
  if (!get_file_custom(prompt, name, &volume, kFrisketLibraryType, 0, FOURCC("QVE5"))) return;
  open_frisket_library(name, volume);
}

}  // namespace

// Each round of the outer loop builds one dialog, and the inner loop runs it until a button or a
// double click ends it. Opening a library goes round again, so the list is rebuilt from the
// library then current; every other choice returns.
void run_frisket_library_dialog() {
  for (;;) {
    if (!make_library_dialog()) return;
    SInt16 item = 0;
    for (;;) {
      run_modal_dialog(FLIBDIALOGFILTER, &item);
      Cell cell;
      const bool selected = selected_cell(&cell);
      if (selected && !dlg.had_selection) {
        dlg.had_selection = true;
        enable_item(dlg.dialog, kLoad, current_picture != nullptr);
        enable_item(dlg.dialog, kRemove, true);
      }
      Str63 before;
      std::memcpy(before, dlg.selected, sizeof before);
      fetch_selected_name();
      // Compares the length byte and the old characters, 4 bytes for a three-letter name. A new
      // length already differs in the first byte, so stale bytes behind the name don't matter.
      if (std::memcmp(before, dlg.selected, size_t(before[0]) + 1) != 0) invalidate_preview();
      if (item == kLoad || item == kListDoubleClick || item == kCancel || item == kSave || item == kRemove ||
          item == kOpenLibrary || item == kExportEps || item == kImportEps)
        break;
    }
    Str63 name;
    std::memcpy(name, dlg.selected, sizeof name);
    // The name is copied out and the dialog closed before any action runs, so the actions work
    // without this dialog on screen.
    close_library_dialog();
    switch (item) {
      case kLoad:
      case kListDoubleClick:
        if (name[0] && current_picture) {
          load_frisket_from_library(name);
          // A loaded frisket would have no effect and stay hidden while the modes are off.
          ensure_frisket_modes_on();
        }
        return;
      case kSave: save_frisket_to_library(); return;
      case kRemove:
        if (name[0]) remove_frisket_from_library(name);
        return;
      // Inside the switch, continue applies to the outer loop and brings up a fresh dialog.
      case kOpenLibrary: choose_library(); continue;
      case kExportEps: export_eps_outlines(); return;
      case kImportEps: load_eps_outlines(); return;
      default: return;
    }
  }
}
