/*
 * Shows a modal list of preset names with a preview of the selected one, then loads, saves or
 * deletes. run_color_presets_dialog fills the list and loops until a command is chosen;
 * PLIBDIALOGFILTER handles list clicks and keys and then lets the selection drive the buttons and
 * the preview, which PLIBLISTPROC paints. g_dialog, g_list and g_previewed are the state they
 * share. A command runs after the dialog is closed, with the selected name copied out of the list
 * beforehand.
 */
#include "color/color_presets_dialog.h"

#include <algorithm>
#include <vector>

#include "color/color_presets.h"
#include "color/color_triangle.h"
#include "color/model/color_block.h"
#include "color/model/colour_maths.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"
#include "shell/framework/random.h"
#include "shell/framework/strings.h"

namespace {

// kDoubleClick is no dialog item: the filter reports it for a double click in the list.
enum : SInt16 { kLoad = 1, kCancel = 2, kSave = 3, kDelete = 4, kList = 5, kPreview = 6, kDoubleClick = 20 };
enum : SInt16 { kNameOk = 1, kNameCancel = 2, kNameField = 3 };

ListHandle g_list = nullptr;
DialogPtr g_dialog = nullptr;
Str255 g_previewed = {0};

Rect list_rect(DialogPtr d) {
  Rect r = dialog_item_rect(d, kList);
  r.right = SInt16(r.right - 15);  // the scroll bar
  return r;
}

// The search starts at cell 0,0 and takes the first selected cell. length goes in as the room
// after the length byte and comes back as the bytes copied, then is capped at 63. On false the
// name is left unset.
bool selected_name(Str255 name) {
  Cell c{0, 0};
  if (!g_list || !LGetSelect(true, &c, g_list)) return false;
  SInt16 length = 255;
  LGetCell(name + 1, &length, c, g_list);
  name[0] = UInt8(std::min<SInt16>(length, 63));
  return true;
}

void set_enabled(DialogPtr d, SInt16 item, bool on) {
  if (Handle h = dialog_item_handle(d, item)) HiliteControl(reinterpret_cast<ControlHandle>(h), on ? 0 : 255);
}

// The previewed preset's 14 cells in rows of 3, the group centred.
void draw_preview(DialogPtr d) {
  Rect r = dialog_item_rect(d, kPreview);
  EraseRect(&r);
  FrameRect(&r);
  if (g_previewed[0] == 0 || settings_resource_file <= 0) return;
  InsetRect(&r, 3, 3);
  const SInt16 saved = CurResFile();
  UseResFile(settings_resource_file);
  Handle h = Get1NamedResource(FOURCC("ARPL"), g_previewed);
  UseResFile(saved);
  if (!h) return;
  ColorCell cells[kColorCellCount];
  const bool whole =
      decode_color_block(reinterpret_cast<const UInt8*>(*h), SInt32(GetHandleSize(h)), ByteOrder::kMachine, cells);
  ReleaseResource(h);
  if (!whole) return;
  // 14 cells in rows of 3 make 5 rows, with gaps of 2: 8 down, 4 across. An inner area 120 wide
  // and 100 high gives height 18 and width min(38, 25) = 25, then offsets of 20 from the left and
  // 1 from the top.
  const SInt16 height = SInt16((r.bottom - r.top - 8) / 5);
  const SInt16 width = SInt16(std::min((r.right - r.left - 4) / 3, height * 7 / 5));
  const SInt16 left = SInt16(r.left + (r.right - r.left - (3 * width + 4)) / 2);
  const SInt16 top = SInt16(r.top + (r.bottom - r.top - (5 * height + 8)) / 2);
  for (SInt16 k = 0; k < kColorCellCount; ++k) {
    Rect cell{SInt16(top + (k / 3) * (height + 2)), SInt16(left + (k % 3) * (width + 2)), 0, 0};
    cell.bottom = SInt16(cell.top + height);
    cell.right = SInt16(cell.left + width);
    const ColorCell& c = cells[k];
    // Painted pixel by pixel because a cell with variability draws fresh random numbers for each
    // pixel; a cell without it comes out flat.
    for (SInt16 y = cell.top; y < cell.bottom; ++y)
      for (SInt16 x = cell.left; x < cell.right; ++x) {
        UInt32 hls = c.packed_color;
        if (c.hue_variability | c.saturation_variability | c.value_variability)
          hls = speckle_hls(hls, c.hue_variability, c.saturation_variability, c.value_variability, random_fraction(),
                            random_fraction(), random_fraction());
        set_fore_colour_rgb(hls_to_rgb(hls & 0xFFFFFF00u) & 0x00FFFFFFu);
        Rect px{y, x, SInt16(y + 1), SInt16(x + 1)};
        PaintRect(&px);
      }
    set_fore_colour_rgb(0);
    FrameRect(&cell);
  }
}

void follow_selection(DialogPtr d) {
  Str255 name;
  if (!selected_name(name)) return;
  set_enabled(d, kLoad, true);
  set_enabled(d, kDelete, true);
  // The filter calls this after each event it sees, so an unchanged name must stop here or the
  // preview would be invalidated over and over.
  if (equal_pstrings(name, g_previewed)) return;
  copy_pstring(g_previewed, name, sizeof g_previewed);
  Rect r = dialog_item_rect(d, kPreview);
  InvalRect(&r);
}

Boolean PLIBDIALOGFILTER(DialogPtr d, EventRecord* e, SInt16* item) {
  Boolean handled = false;
  switch (e->what) {
    case activateEvt:
      if (g_list && reinterpret_cast<WindowPtr>(e->message) == d) LActivate((e->modifiers & activeFlag) != 0, g_list);
      break;
    case mouseDown: {
      Point p = e->where;
      GrafPtr saved;
      GetPort(&saved);
      SetPort(d);
      GlobalToLocal(&p);
      const Rect r = list_rect(d);
      Rect with_bar = r;
      with_bar.right = SInt16(with_bar.right + 15);
      // The scroll bar counts as part of the list, since LClick tracks it too. LClick returns true
      // for a double click.
      if (g_list && PtInRect(p, &with_bar)) {
        if (LClick(p, e->modifiers, g_list)) {
          *item = kDoubleClick;
        } else {
          *item = kList;
        }
        handled = true;
      }
      SetPort(saved);
      break;
    }
    case keyDown:
    case autoKey: {
      const char c = char(e->message & charCodeMask);
      // Return (13) and Enter (3) act as Load; with nothing selected the main loop ignores them.
      if (c == 13 || c == 3) *item = kLoad, handled = true;
      if (c == 27) *item = kCancel, handled = true;
      break;
    }
    default: break;
  }
  // Done after the switch, so a click's new selection is already in the list. InvalRect works on
  // the current port, hence the SetPort.
  GrafPtr saved;
  GetPort(&saved);
  SetPort(d);
  follow_selection(d);
  SetPort(saved);
  return handled;
}

void close_presets_dialog() {
  // The list goes first because its cells and scroll bar live in the dialog's window. Clearing the
  // pointers makes the g_list tests elsewhere skip a list that is gone.
  if (g_list) LDispose(g_list);
  g_list = nullptr;
  if (g_dialog) DisposeDialog(g_dialog);
  g_dialog = nullptr;
}

// Dialog 59 for the name; false on Cancel.
bool ask_preset_name(Str255 name) {
  DialogPtr d = new_dialog_centred(res::dialog::preset_name, nullptr, vx_in_front());
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  Str255 initial;
  initial[0] = 0;
  GetIndString(initial, res::string_list::message, res::message::untitled);
  SetIText(dialog_item_handle(d, kNameField), initial);
  SelIText(d, kNameField, 0, 32767);
  ShowWindow(d);
  SetCursor(&qd.arrow);
  frame_default_button(d);
  SInt16 item = 0;
  do run_modal_dialog(nullptr, &item);
  while (item != kNameOk && item != kNameCancel);
  GetIText(dialog_item_handle(d, kNameField), name);
  DisposeDialog(d);
  // Cut here as well as on writing, so the question about replacing tests the name that will be
  // stored.
  if (name[0] > kPresetNameMax) name[0] = kPresetNameMax;
  return item == kNameOk;
}

}  // namespace

void save_color_preset() {
  Str255 name;
  if (!ask_preset_name(name)) return;
  if (name[0] == 0) {
    SysBeep(1);  // a preset is found again by its name
    return;
  }
  if (color_preset_exists(name)) {
    ParamText(name, nullptr, nullptr, nullptr);
    // Button 2 keeps the existing preset; another answer goes on to the write, which replaces it.
    if (caution_alert(res::alert::replace_preset) == 2) return;
  }
  write_color_preset(name);
}

void PLIBLISTPROC(WindowPtr d, SInt16 item) {
  if (item == kList && g_list) {
    const Rect r = list_rect(d);
    Rect frame = r;
    // The frame lies one pixel outside the cells, so LUpdate does not paint over it.
    InsetRect(&frame, -1, -1);
    FrameRect(&frame);
    LUpdate(d->visRgn, g_list);
  } else if (item == kPreview) {
    draw_preview(d);
  }
}

void run_color_presets_dialog() {
  g_dialog = new_dialog_centred(res::dialog::color_presets, nullptr, vx_in_front());
  if (!g_dialog) {
    show_message(res::message::out_of_memory);
    return;
  }
  if (watch_cursor) SetCursor(*watch_cursor);
  SetPort(g_dialog);
  const Rect view = list_rect(g_dialog);
  // No rows and one column; a row is added below for each name.
  const Rect bounds{0, 0, 0, 1};
  g_list = LNew(&view, &bounds, Point{16, SInt16(view.right - view.left)}, 0, g_dialog, true, false, false, true);
  if (!g_list) {
    close_presets_dialog();
    show_message(res::message::out_of_memory);
    return;
  }
  (*g_list)->selFlags = lOnlyOne;
  const auto names = color_preset_names();
  for (size_t i = 0; i < names.size(); ++i) {
    const SInt16 row = LAddRow(1, SInt16(i), g_list);
    LSetCell(names[i].data(), SInt16(names[i].size()), Cell{row, 0}, g_list);
  }
  make_user_item(g_dialog, kList, PLIBLISTPROC);
  make_user_item(g_dialog, kPreview, PLIBLISTPROC);
  set_enabled(g_dialog, kLoad, false);
  set_enabled(g_dialog, kDelete, false);
  // The name survives from the last run; without this the preview would show a preset while
  // nothing is selected.
  g_previewed[0] = 0;
  SetCursor(&qd.arrow);
  ShowWindow(g_dialog);
  frame_default_button(g_dialog);
  for (;;) {
    SInt16 item = 0;
    run_modal_dialog(PLIBDIALOGFILTER, &item);
    Str255 name;
    // Copied now, because closing the dialog disposes the list the name comes from.
    const bool chosen = selected_name(name);
    if ((item == kLoad || item == kDoubleClick) && chosen) {
      close_presets_dialog();
      load_named_color_preset(name);
      return;
    }
    if (item == kSave) {
      close_presets_dialog();
      save_color_preset();
      return;
    }
    if (item == kDelete && chosen) {
      close_presets_dialog();
      delete_color_preset(name);
      return;
    }
    if (item == kCancel) {
      close_presets_dialog();
      return;
    }
  }
}
