// Dialog 80: the comb's direction and pull sign by radio buttons, seven
// sliders, and a reduced copy of the target under the comb lines, drawn
// with dashes that move on every event.
#include <algorithm>
#include <cmath>
#include <vector>

#include "color/effect_sliders.h"
#include "color/marbling.h"
#include "color/marbling_dialog.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/slider_texts.h"

namespace {

// Item numbers are used in arithmetic: radios are 3 to 6 and sliders 8 to 14, so each group must
// stay consecutive. kSliderCount is a count, not an item.
enum : SInt16 {
  kItemOk = 1,
  kItemCancel = 2,
  kItemFirstRadio = 3,  // horizontal +, horizontal -, vertical +, vertical -
  kItemPreview = 7,
  kItemFirstSlider = 8,
  kSliderCount = 7,
};
// Indexes into sliders, values, titles and ranges alike; a slider's item is kItemFirstSlider plus
// its index, so kQuality is item 14. A change of order must be made in all of them.
enum : SInt16 { kSpacing, kOffset, kWaviness, kWavelength, kPhase, kPull, kQuality };

// The dialog's whole state, kept in one global because the draw and filter procedures are given no
// pointer to it. values holds the pull without its sign, which is in negative, and the quality as
// a 16.16 number. The sliders are handed addresses inside values, so the struct must stay in place
// while they exist.
struct MarblingDialog {
  DialogPtr dialog = nullptr;
  SliderControl sliders[kSliderCount]{};
  Fixed values[kSliderCount]{};
  Boolean horizontal = true;
  Boolean negative = false;
  PixMapHandle image = nullptr;
  Rect pane{0, 0, 0, 0};
  SInt16 pattern = 0;
  std::vector<float> wave;
};
MarblingDialog g;

ControlHandle control(SInt16 item) { return reinterpret_cast<ControlHandle>(dialog_item_handle(g.dialog, item)); }

// Direction adds 2 and sign adds 1: vertical with a negative pull is 3 + 2 + 1 = 6. The loop in
// marbling_dialog undoes this sum.
SInt16 chosen_radio() { return SInt16(kItemFirstRadio + (g.horizontal ? 0 : 2) + (g.negative ? 1 : 0)); }

void set_radios() {
  for (SInt16 i = 0; i < 4; ++i) SetCtlValue(control(SInt16(kItemFirstRadio + i)), kItemFirstRadio + i == chosen_radio());
}

// InvalRect works on the current port, so the dialog is made current for the call. The drawing
// itself follows with the update event, through draw_preview.
void invalidate_preview() {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(g.dialog);
  InvalRect(&g.pane);
  SetPort(saved);
}

}  // namespace

// The largest centred rectangle with the target's proportions that fits the item. For an item 200
// wide and 150 high, a 600 x 400 target gives 200 x 133, placed 8 pixels down. An empty target
// gets the whole item.
Rect marbling_preview_rect(const Rect& item, SInt32 width, SInt32 height) {
  const SInt32 iw = item.right - item.left, ih = item.bottom - item.top;
  SInt32 w = iw, h = ih;
  if (width <= 0 || height <= 0) return item;
  if (width > height) h = SInt32((SInt64(iw) * height * 2 + width) / (2 * SInt64(width)));
  else w = SInt32((SInt64(ih) * width * 2 + height) / (2 * SInt64(height)));
  // A proportion the item cannot hold is fitted to its other side.
  if (h > ih) h = ih, w = std::max<SInt32>(1, SInt32((SInt64(ih) * width * 2 + height) / (2 * SInt64(height))));
  // Needed when the item is narrower than the height-filling shape. The lower limit of 1 keeps
  // very thin targets visible: 1000 x 1 would otherwise round to a height of 0.
  if (w > iw) w = iw, h = std::max<SInt32>(1, SInt32((SInt64(iw) * height * 2 + width) / (2 * SInt64(width))));
  h = std::max<SInt32>(h, 1);
  w = std::max<SInt32>(w, 1);
  const SInt16 top = SInt16(item.top + (ih - h) / 2), left = SInt16(item.left + (iw - w) / 2);
  return Rect{top, left, SInt16(top + h), SInt16(left + w)};
}

// Spreads the shown pixels so that the first and last land exactly on the target's first and last.
// With 5 shown over 101 from 10, i = 1 reads 35 and i = 4 reads 110. A single shown pixel reads
// the first, as shown - 1 would divide by zero.
SInt32 marbling_preview_source(SInt32 i, SInt32 shown, SInt32 first, SInt32 extent) {
  if (shown <= 1) return first;
  return first + SInt32((SInt64(i) * (extent - 1) + (shown - 1) / 2) / (shown - 1));
}

// The caller owns the pixmap and must dispose of it with its pixels; null means memory was short.
PixMapHandle make_marbling_preview(PictureRecord* record, const Rect& r, SInt16 height, SInt16 width) {
  PixMapHandle pm = new_pixmap_32(height, width);
  if (!pm) return nullptr;
  UInt8* base = reinterpret_cast<UInt8*>((**pm).baseAddr);
  // The top two bits of a PixMap's rowBytes are flags, not part of the length.
  const SInt32 row_bytes = (**pm).rowBytes & 0x3FFF;
  const SInt32 H = r.bottom - r.top, W = r.right - r.left;
  for (SInt32 i = 0; i < height; ++i) {
    UInt32* out = reinterpret_cast<UInt32*>(base + i * row_bytes);
    const SInt32 y = marbling_preview_source(i, height, r.top, H);
    for (SInt32 j = 0; j < width; ++j)
      out[j] = get_canvas_pixel(record, marbling_preview_source(j, width, r.left, W), y) & 0x00FFFFFFu;
  }
  return pm;
}

void draw_marbling_pattern(const Rect& pane, Boolean horizontal, Boolean negative, Fixed spacing, Fixed offset,
                           Fixed waviness, Fixed wavelength, Fixed phase, SInt16 pattern,
                           std::vector<float>* wave) {
  const SInt32 along_start = horizontal ? pane.left : pane.top, along_end = horizontal ? pane.right : pane.bottom;
  const SInt32 across_start = horizontal ? pane.top : pane.left, across_end = horizontal ? pane.bottom : pane.right;
  const SInt32 along = along_end - along_start, across = across_end - across_start;
  if (along <= 0 || across <= 0) return;
  const double S = std::max(spacing, 0x100) / 65536.0 * across;
  const double off = offset / 65536.0 * S;
  const double A = waviness / 65536.0 * S, L = wavelength / 65536.0 * along, ph = phase / 65536.0 * L;
  // The wave buffer follows the preview's own length.
  wave->assign(size_t(along), 0.0f);
  float high = 0, low = 0;
  if (L > 0 && A != 0) {
    // high and low are the wave's reach to either side of a line; the loops below use them to
    // decide which lines touch the pane.
    for (SInt32 i = 0; i < along; ++i) (*wave)[size_t(i)] = float(A * std::sin(2 * M_PI * (i + ph) / L));
    high = *std::max_element(wave->begin(), wave->end());
    low = *std::min_element(wave->begin(), wave->end());
  }
  Pattern pat;
  // There is one pattern list for each direction and sign. GetIndPattern counts from 1, hence the
  // + 1 after the remainder.
  const SInt16 list = horizontal ? (negative ? 5 : 4) : (negative ? 3 : 2);
  GetIndPattern(&pat, list, SInt16(pattern % 8 + 1));
  // Wavy lines can leave the pane, so drawing is clipped to it and the port's former clip is put
  // back at the end.
  RgnHandle saved = NewRgn();
  GetClip(saved);
  ClipRect(&pane);
  // PenNormal also selects patCopy, which writes both the set and the clear bits of the pattern.
  // New dashes therefore replace the old ones on the same path without the picture being drawn
  // again.
  PenNormal();
  PenPat(&pat);
  // Steps back while the previous line's crest still enters the pane. From a pane start of 10 with
  // S 20, off 15 and a crest of 6, base goes from 25 to 5, because 5 + 6 reaches 10, and stops
  // there.
  double base = across_start + off;
  while (base - S + high >= across_start) base -= S;
  // Ends with the first line whose lowest point lies beyond the pane; S is positive, so base
  // always advances.
  for (SInt32 n = 0; base + low < across_end && n < 100000; ++n, base += S) {
    for (SInt32 i = 0; i < along; ++i) {
      // floor after adding a half rounds negative positions the same way as positive ones, so a
      // line crossing 0 has no kink.
      const SInt16 c = SInt16(std::floor(base + (*wave)[size_t(i)] + 0.5));
      const SInt16 a = SInt16(along_start + i);
      if (horizontal) i == 0 ? MoveTo(a, c) : LineTo(a, c);
      else i == 0 ? MoveTo(c, a) : LineTo(c, a);
    }
  }
  PenNormal();
  SetClip(saved);
  DisposeRgn(saved);
}

namespace {

// Paints the pane from the bottom up: picture, frame, then lines. The image was made at the pane's
// size, so CopyBits does not scale it. An empty target has no image and shows grey; the colour is
// then set back to black for the frame and lines.
void draw_preview() {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(g.dialog);
  if (g.image) {
    Rect src = (**g.image).bounds;
    CopyBits(reinterpret_cast<const BitMap*>(*g.image), &g.dialog->portBits, &src, &g.pane, srcCopy, nullptr);
  } else {
    set_fore_colour_rgb(0x808080);
    PaintRect(&g.pane);
    set_fore_colour_rgb(0);
  }
  Rect frame = g.pane;
  InsetRect(&frame, -1, -1);
  FrameRect(&frame);
  draw_marbling_pattern(g.pane, g.horizontal, g.negative, g.values[kSpacing], g.values[kOffset],
                        g.values[kWaviness], g.values[kWavelength], g.values[kPhase], g.pattern, &g.wave);
  SetPort(saved);
}

// Moves on one pattern of the eight and draws the lines over themselves. The picture is not
// repainted, so this suits an unchanged comb; changed settings go through invalidate_preview.
void redraw_lines() {
  g.pattern = SInt16((g.pattern + 1) % 8);
  GrafPtr saved;
  GetPort(&saved);
  SetPort(g.dialog);
  draw_marbling_pattern(g.pane, g.horizontal, g.negative, g.values[kSpacing], g.values[kOffset],
                        g.values[kWaviness], g.values[kWavelength], g.values[kPhase], g.pattern, &g.wave);
  SetPort(saved);
}

// GetMouse answers in the current port's coordinates, so the dialog must be current before the hit
// test.
void track(SInt16 item) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(g.dialog);
  Point where;
  GetMouse(&where);
  SliderControl* s = &g.sliders[item - kItemFirstSlider];
  if (point_in_slider(where, s)) {
    track_slider(s, where);
    invalidate_preview();
  }
  SetPort(saved);
}

// The sliders go before the dialog they were made in. The port then moves to the picture's window,
// because the current one may be the dialog just disposed of.
void close_dialog() {
  for (SliderControl& s : g.sliders) remove_slider(&s);
  if (g.image) dispose_pixmap_with_pixels(g.image);
  g.image = nullptr;
  DisposeDialog(g.dialog);
  g.dialog = nullptr;
  if (current_picture && current_picture->window) SetPort(current_picture->window);
}

}  // namespace

// Shared by the preview and the sliders; the item number tells them apart.
void MB_DRAW_ITEM_PROC(WindowPtr, SInt16 item) {
  if (!g.dialog) return;
  if (item == kItemPreview) draw_preview();
  else if (item >= kItemFirstSlider && item < kItemFirstSlider + kSliderCount)
    redraw_slider(&g.sliders[item - kItemFirstSlider]);
}

// Runs for each event of the modal loop, which is what moves the dashes. Update events are left
// out, since they repaint the preview anyway. Return and Enter answer OK, Escape answers Cancel;
// false leaves the event to the usual handling.
Boolean MB_FILTER(DialogPtr, EventRecord* event, SInt16* item) {
  if (g.dialog && event->what != updateEvt) redraw_lines();
  if (event->what == keyDown || event->what == autoKey) {
    const char c = char(event->message & charCodeMask);
    if (c == 13 || c == 3) {
      *item = kItemOk;
      return true;
    }
    if (c == 27) {
      *item = kItemCancel;
      return true;
    }
  }
  return false;
}

// Works on copies of the settings, so Cancel or a failure leaves the globals untouched. The pane
// is worked out before the image, which is made to its size.
Boolean marbling_dialog(const EffectTarget& t) {
  SetCursor(&qd.arrow);
  g = MarblingDialog{};
  g.dialog = new_dialog_centred(res::dialog::marbling, nullptr, vx_in_front());
  if (!g.dialog) {
    show_message(res::message::out_of_memory);
    return false;
  }
  SetPort(g.dialog);
  const Rect item = dialog_item_rect(g.dialog, kItemPreview);
  g.pane = marbling_preview_rect(item, t.rect.right - t.rect.left, t.rect.bottom - t.rect.top);
  if (t.rect.right > t.rect.left && t.rect.bottom > t.rect.top) {
    g.image = make_marbling_preview(t.record, t.rect, SInt16(g.pane.bottom - g.pane.top),
                                    SInt16(g.pane.right - g.pane.left));
    // No slider exists yet, so close_dialog is not used and only the dialog is disposed of.
    if (!g.image) {
      DisposeDialog(g.dialog);
      g.dialog = nullptr;
      show_message(res::message::out_of_memory);
      return false;
    }
  }
  make_user_item(g.dialog, kItemPreview, MB_DRAW_ITEM_PROC);
  g.horizontal = marbling_direction != 0;
  g.negative = marbling_pull < 0;
  g.values[kSpacing] = marbling_spacing;
  g.values[kOffset] = marbling_offset;
  g.values[kWaviness] = marbling_waviness;
  g.values[kWavelength] = marbling_wavelength;
  g.values[kPhase] = marbling_phase;
  g.values[kPull] = marbling_pull < 0 ? -marbling_pull : marbling_pull;
  g.values[kQuality] = Fixed(marbling_quality) << 16;
  const SInt16 titles[kSliderCount] = {res::slider_title::marbling_spacing,    res::slider_title::marbling_offset,
                                       res::slider_title::marbling_waviness,   res::slider_title::marbling_wavelength,
                                       res::slider_title::marbling_phase,      res::slider_title::marbling_pull,
                                       res::slider_title::marbling_quality};
  struct Range {
    Fixed min, max, step;
  };
  // In the order of the slider enum. Waviness and pull reach 10 spacings; quality moves in whole
  // steps from 1 to 4.
  const Range ranges[kSliderCount] = {{0x100, 0x10000, 0x100},   {0, 0x10000, FixRatio(1, 100)},
                                      {0, 0xA0000, FixRatio(1, 100)}, {0, 0x10000, FixRatio(1, 100)},
                                      {0, 0x10000, FixRatio(1, 100)}, {0, 0xA0000, FixRatio(1, 100)},
                                      {0x10000, 0x40000, 0x10000}};
  const SInt16 width = effect_slider_title_width(titles, kSliderCount);
  for (SInt16 i = 0; i < kSliderCount; ++i) {
    // Done before the slider is made, so it starts within its range: a stored pull of 12 would be
    // shown as 10.
    g.values[i] = std::clamp(g.values[i], ranges[i].min, ranges[i].max);
    make_user_item(g.dialog, SInt16(kItemFirstSlider + i), MB_DRAW_ITEM_PROC);
    make_effect_slider(&g.sliders[i], g.dialog, SInt16(kItemFirstSlider + i), titles[i], width, ranges[i].min,
                       ranges[i].max, &g.values[i], slider_text_two_decimals, ranges[i].step);
  }
  set_radios();
  ShowWindow(g.dialog);
  frame_default_button(g.dialog);
  SInt16 hit = 0;
  for (;;) {
    run_modal_dialog(MB_FILTER, &hit);
    if (hit == kItemOk || hit == kItemCancel) break;
    // Undoes chosen_radio: item 5 is the third button, so vertical with a positive pull.
    if (hit >= kItemFirstRadio && hit < kItemFirstRadio + 4) {
      g.horizontal = hit < kItemFirstRadio + 2;
      g.negative = (hit - kItemFirstRadio) % 2 == 1;
      set_radios();
      invalidate_preview();
    } else if (hit >= kItemFirstSlider && hit < kItemFirstSlider + kSliderCount) {
      track(hit);
    }
  }
  const Boolean ok = hit == kItemOk;
  if (ok) {
    marbling_spacing = g.values[kSpacing];
    marbling_offset = g.values[kOffset];
    marbling_waviness = g.values[kWaviness];
    marbling_wavelength = g.values[kWavelength];
    marbling_phase = g.values[kPhase];
    // The radio's sign goes back onto the slider's magnitude, the reverse of the split made on
    // opening.
    marbling_pull = g.negative ? -g.values[kPull] : g.values[kPull];
    marbling_direction = g.horizontal ? 1 : 0;
    // Rounds the 16.16 value to a whole level: 2.6 gives 3.
    marbling_quality = SInt16(std::clamp<SInt32>((g.values[kQuality] + 0x8000) >> 16, 1, 4));
  }
  close_dialog();
  return ok;
}
