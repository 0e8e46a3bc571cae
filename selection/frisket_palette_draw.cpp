// Drawing the frisket palette's own items: the mode cells, the feather
// slider, the colour swatch and the outline buttons.
#include "picture/display_kernels.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/resources/resources.h"
#include "selection/frisket_palette.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_env.h"

namespace {

constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kGrey = {0x9000, 0x9000, 0x9000};

// The picture is kept from being purged while it is drawn and made purgeable again afterwards. One
// that cannot be loaded leaves its place unpainted.
void draw_picture(SInt16 id, const Rect& r) {
  PicHandle pic = GetPicture(id);
  if (!pic) return;
  HNoPurge(reinterpret_cast<Handle>(pic));
  DrawPicture(pic, &r);
  HPurge(reinterpret_cast<Handle>(pic));
}

// Must agree with draw_mode_of and display_mode_of in the palette's other code; otherwise a mode
// change would grey a different cell from the one framed here.
SInt16 current_mode(SInt16 row) {
  const PictureRecord* p = current_picture;
  if (!p) return 0;
  if (row == 1) return p->mask_limit_on ? (p->mask_limit_outside ? 2 : 1) : 0;
  return p->frisket_display_on ? (p->mask_tint_on ? 1 : 2) : 0;
}

// The two mode rows are items 1 and 2, so the item number also serves as the row and, less one, as
// the index into the picture table.
void draw_mode_row(SInt16 item) {
  const Rect r = dialog_item_rect(frisket_palette_window, item);
  static const SInt16 kPictures[2][3] = {{7, 8, 9}, {12, 14, 6}};
  for (SInt16 k = 0; k < 3; ++k) {
    // Each cell is a 2 pixel border followed by a 50 pixel picture, so the pictures start at 2, 54
    // and 106 from the item's left edge.
    const SInt16 left = SInt16(r.left + 2 + kFrisketCellPitch * k);
    const Rect cell = {SInt16(r.top + 2), left, SInt16(r.bottom - 2), SInt16(left + 50)};
    draw_picture(kPictures[item - 1][k], cell);
  }
  RGBForeColor(&kGrey);
  Rect bar = {r.top, r.left, SInt16(r.top + 2), r.right};
  PaintRect(&bar);
  bar = {SInt16(r.bottom - 2), r.left, r.bottom, r.right};
  PaintRect(&bar);
  // Three cells need four upright bars, at 0, 52, 104 and 156.
  for (SInt16 k = 0; k < 4; ++k) {
    const SInt16 x = SInt16(r.left + kFrisketCellPitch * k);
    bar = {r.top, x, r.bottom, SInt16(x + 2)};
    PaintRect(&bar);
  }
  RGBForeColor(&kBlack);
  // Drawn last, since the grey grid would cover the black frame.
  draw_frisket_mode_cells(item, current_mode(item), true);
}

}  // namespace

// The row is used directly as the dialog item number. A mode outside 0 to 2 draws nothing.
void draw_frisket_mode_cells(SInt16 row, SInt16 mode, Boolean highlight) {
  if (!frisket_palette_window || mode < 0 || mode > 2) return;
  PortScope port(frisket_palette_window);
  const Rect r = dialog_item_rect(frisket_palette_window, row);
  const SInt16 left = SInt16(r.left + kFrisketCellPitch * mode);
  // 54 is the picture's 50 plus a 2 pixel border on both sides, so the frame covers the grid bars
  // exactly and shares one with the next cell.
  const Rect frame = {r.top, left, r.bottom, SInt16(left + 54)};
  PenSize(2, 2);
  RGBForeColor(highlight ? &kBlack : &kGrey);
  FrameRect(&frame);
  // Pen and colour are put back, because later drawing in this port relies on a thin black pen.
  PenSize(1, 1);
  RGBForeColor(&kBlack);
}

// Every case leaves the switch with break and not with return, so that the former resource file is
// restored at the end.
void FW_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (!frisket_palette_window || dialog != frisket_palette_window) return;
  PortScope port(dialog);
  // The pictures live in the program's own file, whichever file is current.
  const SInt16 saved_file = CurResFile();
  UseResFile(app_resource_file);
  switch (item) {
    case kFrisketItemDrawModes:
    case kFrisketItemDisplayModes: draw_mode_row(item); break;
    case kFrisketItemFeather: redraw_slider(&frisket_feather_slider); break;
    case kFrisketItemColour: {
      const Rect r = dialog_item_rect(dialog, item);
      // The swatch spreads each colour byte to 16 bits, as the colour picker's input does.
      const RGBColor c = {UInt16(((mask_display_color >> 16) & 0xFF) * 257),
                          UInt16(((mask_display_color >> 8) & 0xFF) * 257), UInt16((mask_display_color & 0xFF) * 257)};
      RGBForeColor(&c);
      PaintRect(&r);
      RGBForeColor(&kBlack);
      FrameRect(&r);
      break;
    }
    case kFrisketItemNormal:
    case kFrisketItemInverted:
    case kFrisketItemSmooth: {
      // Live buttons use pictures 38 to 40 and inactive ones 48 to 50, in item order: the inverted
      // button, item 9, gets 39 when live and 49 when not.
      const SInt16 base = frisket_outline_buttons_live() ? 38 : 48;
      draw_picture(SInt16(base + item - kFrisketItemNormal), dialog_item_rect(dialog, item));
      break;
    }
    default: break;
  }
  UseResFile(saved_file);
}
