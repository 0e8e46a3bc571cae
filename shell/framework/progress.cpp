/*
 * Shows the advance of a long operation as a marker moving right along a bar. progress_dialog
 * carries the state: null when nothing runs, kNotYetOpened between the start and the opening,
 * otherwise the real dialog. A deferred dialog is opened by a later update_progress, which also
 * serves repaints and moves the marker through draw_progress_bar; end_progress releases the dialog
 * and its regions. Drawing needs the dialog's port, which in_progress_port sets around it.
 */
#include "shell/framework/progress.h"

#include "platform/osutils/clock.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"

namespace {

constexpr SInt16 kBarItem = 3;
constexpr UInt32 kDeferTicks = 120;
DialogPtr const kNotYetOpened = reinterpret_cast<DialogPtr>(intptr_t(-1));

DialogPtr progress_dialog = nullptr;
UInt32 progress_start_tick = 0;
bool progress_deferred = false;
GDHandle progress_device = nullptr;
Rect progress_bar_rect = {0, 0, 0, 0};
UInt16 progress_fraction = 0;
SInt16 progress_marker_x = 0;
RgnHandle progress_marker_rgn = nullptr;
RgnHandle progress_trail_rgn = nullptr;

// kNotYetOpened is non-null but no window, so a plain null test is not enough before
// progress_dialog goes to the toolbox.
bool dialog_open() { return progress_dialog && progress_dialog != kNotYetOpened; }

SInt16 marker_position(UInt16 fraction) {
  // Maps the fraction to 0 to 200 pixels: 0x8000 gives 100 and 65535 gives 200, so the marker's
  // centre runs from left + 5 to left + 205.
  return SInt16(progress_bar_rect.left + 5 + ((UInt32(fraction) * 201) >> 16));
}

// OpenRgn collects the lines in the current port, so the dialog must be the port here. The result
// is a diamond 6 pixels across, centred on x.
void make_marker_region(RgnHandle rgn, SInt16 x) {
  SInt16 b = progress_bar_rect.bottom;
  OpenRgn();
  MoveTo(x, SInt16(b - 1));
  LineTo(SInt16(x + 3), SInt16(b - 4));
  LineTo(x, SInt16(b - 7));
  LineTo(SInt16(x - 3), SInt16(b - 4));
  LineTo(x, SInt16(b - 1));
  CloseRgn(rgn);
}

void open_progress_dialog() {
  progress_dialog = new_dialog_placed(res::dialog::progress, nullptr, reinterpret_cast<WindowPtr>(-1), 25);
  if (!progress_dialog) return;
  SInt16 type = 0;
  Handle h = nullptr;
  GetDItem(progress_dialog, kBarItem, &type, &h, &progress_bar_rect);
  SetDItem(progress_dialog, kBarItem, userItem, vx_user_item_handle(WK_DRAW), &progress_bar_rect);
  progress_marker_rgn = NewRgn();
  progress_trail_rgn = NewRgn();
  GrafPtr saved;
  GetPort(&saved);
  SetPort(progress_dialog);
  make_marker_region(progress_marker_rgn, progress_marker_x);
  SetPort(saved);
  ShowWindow(progress_dialog);
}

// Draws with the device and port of the display, then gives the caller's back.
template <class F>
void in_progress_port(F f) {
  GDHandle savedDevice = GetGDevice();
  GrafPtr savedPort;
  GetPort(&savedPort);
  if (progress_device) SetGDevice(progress_device);
  SetPort(progress_dialog);
  f();
  SetGDevice(savedDevice);
  SetPort(savedPort);
}

}  // namespace

void begin_progress(ConstStringPtr title) { begin_progress_mode(title, true); }

void begin_progress_mode(ConstStringPtr title, Boolean deferred) {
  if (dialog_open()) end_progress();  // one display at a time
  progress_device = GetGDevice();
  ParamText(nullptr, nullptr, nullptr, title);
  progress_deferred = deferred;
  progress_start_tick = TickCount();
  progress_fraction = 0;
  progress_marker_x = 0;
  progress_dialog = kNotYetOpened;
  if (!deferred) {
    open_progress_dialog();
    if (dialog_open()) in_progress_port([] { DrawDialog(progress_dialog); });
  }
}

void update_progress(SInt32 value) {
  if (!progress_dialog) return;
  UInt16 fraction = UInt16(value < 0 ? 0 : value > 65535 ? 65535 : value);
  if (progress_dialog == kNotYetOpened) {
    // The unsigned difference stays right when the tick count wraps. From 0x8000 on, an unopened
    // dialog stays closed however long the work takes.
    if (TickCount() - progress_start_tick <= kDeferTicks || fraction >= 0x8000) return;
    open_progress_dialog();
    if (!dialog_open()) {
      progress_dialog = kNotYetOpened;  // try again at the next update
      return;
    }
  }
  in_progress_port([fraction] {
    // Pending updates are served here; BeginUpdate empties the update region, so the next call
    // does not redraw the dialog again.
    RgnHandle pending = vx_peek(progress_dialog)->updateRgn;
    if (pending && !EmptyRgn(pending)) {
      BeginUpdate(progress_dialog);
      DrawDialog(progress_dialog);
      EndUpdate(progress_dialog);
    }
    if (fraction > progress_fraction) {
      progress_fraction = fraction;
      // About 326 fractions share one pixel: 326 still maps to offset 0, 327 to 1. Steps within a
      // pixel draw nothing.
      if (marker_position(fraction) != progress_marker_x) draw_progress_bar();
    }
  });
}

void draw_progress_bar() {
  if (!dialog_open()) return;
  SInt16 x = marker_position(progress_fraction);
  if (x < progress_marker_x) x = progress_marker_x;  // never backwards
  if (progress_deferred) {
    // Only the part of the old diamond outside the new one is erased, so pixels common to both do
    // not flicker.
    CopyRgn(progress_marker_rgn, progress_trail_rgn);
    make_marker_region(progress_marker_rgn, x);
    DiffRgn(progress_trail_rgn, progress_marker_rgn, progress_trail_rgn);
    EraseRgn(progress_trail_rgn);
  } else {
    EraseRgn(progress_marker_rgn);
    make_marker_region(progress_marker_rgn, x);
  }
  PaintRgn(progress_marker_rgn);
  progress_marker_x = x;
}

void WK_DRAW(WindowPtr, SInt16) {
  if (!dialog_open()) return;
  FrameRect(&progress_bar_rect);
  if (progress_marker_x) PaintRgn(progress_marker_rgn);
}

void end_progress() {
  if (dialog_open()) {
    // Moves the marker to the end of the bar, which needs the dialog and its regions still in
    // place.
    update_progress(65535);
    DisposeDialog(progress_dialog);
    DisposeRgn(progress_marker_rgn);
    DisposeRgn(progress_trail_rgn);
    progress_marker_rgn = progress_trail_rgn = nullptr;
  }
  progress_dialog = nullptr;
}

DialogPtr progress_dialog_now() { return dialog_open() ? progress_dialog : nullptr; }
bool progress_running() { return progress_dialog != nullptr; }
SInt16 progress_marker_position() { return progress_marker_x; }
