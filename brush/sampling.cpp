#include "brush/sampling.h"

#include <algorithm>

#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/ports.h"
#include "brush/tablet_driver.h"

StrokeSample* sample_ring = nullptr;
SInt32 sample_ring_read = 0;
SInt32 sample_ring_write = 0;
VBLTask sampling_task;
Boolean sampling_task_installed = false;
Boolean sampling_on = false;
Fixed tablet_scale_x = 0x10000;
Fixed tablet_scale_y = 0x10000;

namespace {

constexpr Fixed kOne = 0x10000;
constexpr UInt32 kFirstSampleTicks = 20;

// The tablet area the scales were taken from: the record's, or the screen's
// when the record's has no size on an axis.
SInt16 g_tablet_left = 0, g_tablet_top = 0, g_screen_left = 0, g_screen_top = 0;

SInt32 next_slot(SInt32 i) { return i + 1 == kSampleRingEntries ? 0 : i + 1; }

Fixed axis_scale(SInt16 tablet_lo, SInt16 tablet_hi, SInt16 screen_lo, SInt16 screen_hi, SInt16* origin) {
  SInt32 tablet = SInt32(tablet_hi) - tablet_lo, screen = SInt32(screen_hi) - screen_lo;
  if (tablet <= 0 || tablet > 0x7FFF || screen < 0 || screen > 0x7FFF) {
    *origin = screen_lo;
    return kOne;
  }
  *origin = tablet_lo;
  return FixRatio(SInt16(screen), SInt16(tablet));
}

Fixed map_axis(SInt16 v, SInt16 origin, Fixed scale, SInt16 screen_lo) {
  // (v - origin) as 16.16 times the scale is exact in 64 bits.
  int64_t r = int64_t(SInt32(v) - origin) * scale + (int64_t(screen_lo) << 16);
  return Fixed(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

}  // namespace

Boolean alloc_sample_buffers() {
  if (!sample_ring) sample_ring = reinterpret_cast<StrokeSample*>(NewPtrClear(kSampleRingEntries * sizeof(StrokeSample)));
  sample_ring_read = sample_ring_write = 0;
  if (!sample_ring) return false;
  if (tablet_present) build_pressure_tables(true);
  return tablet_present ? pressure_table != nullptr : true;
}

void SPOOL_INTERRUPT() {
  sampling_task.vblCount = 1;
  if (!sampling_on || !sample_ring) return;
  StrokeSample& s = sample_ring[sample_ring_write];
  if (tablet_present && tablet_record) {
    const TabletRecord& r = *tablet_record;
    if ((r.status & kTabletReadyMask) != kTabletInProximity) return;
    s.flags = (r.status & kTabletMouseTool) ? kSampleTabletScreen : kSampleTablet;
    s.x = SInt16(r.x);
    s.y = SInt16(r.y);
    s.time = UInt32(r.time_stamp);
    s.pressure = UInt16(r.pressure);
    s.tilt_x = UInt16(r.tilt_x);
    s.tilt_y = UInt16(r.tilt_y);
  } else {
    GrafPtr saved = nullptr;
    GetPort(&saved);
    Point p;
    GetMouse(&p);
    if (saved) LocalToGlobal(&p);
    SetPort(saved);
    s.flags = kSampleMouse;
    s.x = p.h;
    s.y = p.v;
    s.time = TickCount();
    s.pressure = s.tilt_x = s.tilt_y = 0;
  }
  // The slot is published by moving the write position last; a full ring
  // drops the sample just written.
  SInt32 next = next_slot(sample_ring_write);
  if (next != sample_ring_read) sample_ring_write = next;
}

void start_sampling() {
  if (tablet_present && tablet_record) {
    const TabletRecord& r = *tablet_record;
    tablet_scale_x = axis_scale(r.tablet_left, r.tablet_right, r.screen_left, r.screen_right, &g_tablet_left);
    tablet_scale_y = axis_scale(r.tablet_top, r.tablet_bottom, r.screen_top, r.screen_bottom, &g_tablet_top);
    g_screen_left = r.screen_left;
    g_screen_top = r.screen_top;
  }
  if (sampling_task_installed) stop_sampling_task();
  sample_ring_read = sample_ring_write = 0;
  sampling_on = true;
  sampling_task = VBLTask{};
  sampling_task.qType = vType;
  sampling_task.vblAddr = SPOOL_INTERRUPT;
  sampling_task.vblCount = 1;
  sampling_task.vblPhase = 0;
  if (VInstall(&sampling_task) == noErr) sampling_task_installed = true;
  build_pressure_tables(false);
}

void wait_first_sample() {
  UInt32 start = TickCount();
  for (;;) {
    ASI_VBL_INTERRUPT();
    if (!sample_ring_empty() || TickCount() - start > kFirstSampleTicks) return;
    vx_clock_sleep(1);
  }
}

Boolean read_sample(Fixed* x, Fixed* y, Fixed* pressure, SInt32* time, Fixed* tilt, Fixed* bearing) {
  ASI_VBL_INTERRUPT();
  return pop_sample(x, y, pressure, time, tilt, bearing);
}

Boolean pop_sample(Fixed* x, Fixed* y, Fixed* pressure, SInt32* time, Fixed* tilt, Fixed* bearing) {
  if (sample_ring_empty()) return false;
  const StrokeSample s = sample_ring[sample_ring_read];
  sample_ring_read = next_slot(sample_ring_read);
  Fixed px, py, pp = kOne, pt = 0, pb = 0;
  if (s.flags == kSampleTablet) {
    px = map_axis(s.x, g_tablet_left, tablet_scale_x, g_screen_left);
    py = map_axis(s.y, g_tablet_top, tablet_scale_y, g_screen_top);
    if (last_pressure_levels != 0 && pressure_table) {
      // Raw levels past the table's end read its last entry.
      SInt32 raw = std::clamp<SInt32>(SInt16(s.pressure), 0, std::max<SInt32>(last_pressure_levels, 1));
      pp = pressure_table[raw];
      if (tablet_has_tilt && tilt_table) {
        tilt_to_tilt_bearing(s.tilt_x, s.tilt_y, &pt, &pb);
        pt >>= 8;
        pb >>= 8;
      }
    }
  } else {
    px = Fixed(SInt32(s.x) << 16);
    py = Fixed(SInt32(s.y) << 16);
  }
  *x = px, *y = py, *pressure = pp, *tilt = pt, *bearing = pb;
  *time = SInt32(s.time);
  return true;
}

Boolean sample_ring_empty() { return sample_ring_read == sample_ring_write; }

void pause_sampling() { sampling_on = false; }

void stop_sampling() {
  stop_sampling_task();
  sample_ring_read = sample_ring_write;
}

void stop_sampling_task() {
  if (sampling_task_installed) VRemove(&sampling_task);
  sampling_task_installed = false;
}
