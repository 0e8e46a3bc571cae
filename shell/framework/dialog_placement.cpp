#include "shell/framework/dialog_placement.h"

#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "shell/framework/program_env.h"
#include "shell/framework/low_memory_globals.h"

Rect placement_area() {
  Rect a = main_screen_rect;
  a.top = SInt16(a.top + menu_bar_height);
  return a;
}

Rect place_box(const Rect& area, SInt16 width, SInt16 height, SInt32 percent) {
  Rect r;
  r.left = SInt16(area.left + (area.right - area.left - width) / 2);
  r.top = SInt16(area.top + (SInt32(area.bottom - area.top - height) * percent) / 100);
  r.right = SInt16(r.left + width);
  r.bottom = SInt16(r.top + height);
  return r;
}

DialogPtr new_dialog_placed(SInt16 id, void* storage, WindowPtr behind, SInt16 percent) {
  DialogPtr d = GetNewDialog(id, storage, behind);
  if (!d) return nullptr;
  const Rect& port = d->portRect;
  Rect r = place_box(placement_area(), SInt16(port.right - port.left), SInt16(port.bottom - port.top), percent);
  MoveWindow(d, r.left, r.top, true);
  return d;
}

DialogPtr new_dialog_centred(SInt16 id, void* storage, WindowPtr behind) {
  return new_dialog_placed(id, storage, behind, 50);
}

DialogPtr show_dialog_centred(SInt16 id, void* storage, WindowPtr behind) {
  DialogPtr d = new_dialog_centred(id, storage, behind);
  if (d) {
    SetCursor(&qd.arrow);
    ShowWindow(d);
    frame_default_button(d);
  }
  return d;
}

void frame_default_button(DialogPtr dialog) {
  SInt16 type = 0;
  Handle item = nullptr;
  Rect box;
  GetDItem(dialog, 1, &type, &item, &box);
  if (type != ctrlItem + btnCtrl) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(dialog);
  PenSize(3, 3);
  InsetRect(&box, -4, -4);
  FrameRoundRect(&box, 16, 16);
  PenNormal();
  SetPort(saved);
}

void set_fore_colour_rgb(UInt32 rgb) {
  RGBColor c;
  c.red = UInt16(((rgb >> 16) & 0xFF) * 257);
  c.green = UInt16(((rgb >> 8) & 0xFF) * 257);
  c.blue = UInt16((rgb & 0xFF) * 257);
  RGBForeColor(&c);
}
