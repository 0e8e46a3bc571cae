#include "brush/paper_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "brush/brush_library_files.h"
#include "brush/icon_windows.h"
#include "brush/name_field.h"
#include "brush/paper_grain.h"
#include "brush/paper_palette.h"
#include "brush/paper_record.h"
#include "brush/res_file_scope.h"
#include "resources/resource_ids.h"
#include "shell/framework/volumes.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/quickdraw/ports.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/messages.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"

SInt16 capture_blend_width = 16;

namespace {

Boolean has_papers() { return Count1Resources(kGreyPaperType) > 0 || Count1Resources(kColourPaperType) > 0; }

}  // namespace

Boolean open_paper_library(ConstStringPtr file_name, SInt16 volume) {
  const LibrarySlot slot{&paper_library_file, paper_library_name, &paper_library_volume};
  if (!open_library_file(file_name, volume, slot, has_papers, res::message::nothing_to_show))
    return false;
  {
    ResFileScope scope;
    UseResFile(paper_library_file);
    paper_library_is_color = Count1Resources(kGreyPaperType) == 0;
  }
  mark_icon_window(kIconWindowPaper, false, nullptr);
  vx_log("paper", "library " + std::string(reinterpret_cast<const char*>(file_name + 1), file_name[0]));
  return true;
}

namespace {

SliderControl blend_slider{};
DialogPtr blend_dialog = nullptr;

// Two decimals, with the locale's separator.
void blend_text(Fixed value, StringPtr text) {
  const SInt32 hundredths = SInt32((int64_t(value) * 100 + 0x8000) >> 16);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", int(hundredths / 100), int(hundredths % 100));
  use_decimal_separator(buf);
  text[0] = UInt8(std::strlen(buf));
  std::memcpy(text + 1, buf, text[0]);
}

}  // namespace

void GT_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog == blend_dialog && item == 4) redraw_slider(&blend_slider);
}

Boolean ask_paper_name(StringPtr name, SInt16* blend_width) {
  DialogPtr d = show_dialog_centred(res::dialog::paper_name, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  blend_dialog = d;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(d);
  Handle h = show_name_field(d, name);
  SInt16 type;
  Rect slider_rect;
  Handle ignored;
  GetDItem(d, 4, &type, &ignored, &slider_rect);
  SetDItem(d, 4, userItem, vx_user_item_handle(GT_DRAW_ITEM_PROC), &slider_rect);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, res::slider_title::blend);
  inset_item_rect(&slider_rect, d, string_width_in_font(title, 3, 9),
                  string_width_in_font(reinterpret_cast<ConstStringPtr>("\x06" "100.00"), 4, 9));
  pstring_to_cstring(title);
  Fixed value = Fixed(std::clamp<SInt32>(*blend_width, 0, 100) << 16);
  create_slider(&blend_slider, &slider_rect, 0, 100 << 16, &value, d, nullptr, reinterpret_cast<char*>(title),
                blend_text, 0x10000);
  SInt16 hit = 0;
  for (;;) {
    run_modal_dialog(nullptr, &hit);
    if (hit == 1 || hit == 2) break;
    if (hit == 4) {
      Point where;
      GetMouse(&where);
      if (point_in_slider(where, &blend_slider)) track_slider(&blend_slider, where);
    }
  }
  if (hit == 1) {
    read_name_field(h, name);
    *blend_width = SInt16((value + 0x8000) >> 16);
  }
  remove_slider(&blend_slider);
  blend_dialog = nullptr;
  SetPort(saved);
  DisposeDialog(d);
  return hit == 1;
}

void save_paper(Handle record, ConstStringPtr name) {
  if (!record) return;
  if (paper_library_file <= 0) {
    DisposeHandle(record);
    return;
  }
  ResFileScope scope;
  UseResFile(paper_library_file);
  Handle old = Get1NamedResource(kGreyPaperType, name);
  if (old) {
    if (caution_alert(res::alert::replace_paper) == 2) {
      ReleaseResource(old);
      DisposeHandle(record);
      return;
    }
  }
  // The new paper is written before the old one goes, so a failure on the
  // way keeps the stored paper.
  const SInt16 id = Unique1ID(kGreyPaperType);
  AddResource(record, kGreyPaperType, id, name);
  if (ResError() != noErr) {
    DisposeHandle(record);
    if (old) ReleaseResource(old);
    show_message(res::message::out_of_memory);
    return;
  }
  WriteResource(record);
  if (ResError() != noErr) {
    RemoveResource(record);
    DisposeHandle(record);
    if (old) ReleaseResource(old);
    show_message(res::message::disk_full);
    return;
  }
  DetachResource(record);
  DisposeHandle(record);
  if (old) {
    RemoveResource(old);
    DisposeHandle(old);
  }
  UpdateResFile(paper_library_file);
  flush_volume(paper_library_volume);
  copy_pstring(paper_name_to_select, name, sizeof(Str63));
  rebuild_paper_palette(true);
}
