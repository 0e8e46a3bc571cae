#include "fileio/plugin_callbacks.h"

#include <cstdio>

#include "platform/base/pending.h"
#include "platform/events/events.h"
#include "platform/quickdraw/cursors.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

PluginRunState plugin_run;

namespace {
// The handshake's range and mix; a module written for other values refuses to run.
constexpr int32_t kHandshakeLow = 1, kHandshakeHigh = 0x7FFF;
constexpr uint32_t kChallengeMix = 0x5A17C3E9u;
constexpr int16_t kHostUnknownSelector = -4;
}  // namespace

SInt32 plugin_progress_fraction(SInt32 done, SInt32 total) {
  if (done >= total) return 65535;
  if (done < 0) done = 0;
  // In 64 bits: done x 65,536 or done x 16 would overflow 32 for large totals.
  if (total <= 32766) return SInt32(SInt64(done) * 65536 / total);
  if (total > 0x7FFFFE) return SInt32(SInt64(done) * 16 / (total >> 12));
  return SInt32(SInt64(done) * 256 / (total >> 8));
}

void ps_progress(int32_t done, int32_t total) {
  if (!plugin_run.progress_open) {
    Str255 title;
    title[0] = 0;
    GetIndString(title, res::string_list::message, plugin_run.progress_title);
    begin_progress(title);
    plugin_run.progress_open = true;
  }
  update_progress(total > 0 ? plugin_progress_fraction(done, total) : 65535);
}

void end_plugin_progress() {
  if (plugin_run.progress_open) end_progress();
  plugin_run.progress_open = false;
}

uint8_t ps_test_abort() {
  if (watch_cursor) SetCursor(*watch_cursor);
  EventRecord e;
  if (EventAvail(keyDownMask | autoKeyMask, &e) && (e.modifiers & cmdKey) && (e.message & 0x7F) == 0x2E) {
    FlushEvents(keyDownMask | autoKeyMask, 0);
    plugin_run.user_abort = true;
    return 255;
  }
  return 0;
}

void my_host_callback(int16_t selector, int32_t* value) {
  if (!value) return;
  switch (selector) {
    case 0: *value = *value >= kHandshakeLow && *value <= kHandshakeHigh ? 1 : 0; break;
    case 1: {
      const uint32_t v = uint32_t(*value);
      const uint32_t b0 = v >> 24, b1 = (v >> 16) & 0xFF, b2 = (v >> 8) & 0xFF, b3 = v & 0xFF;
      *value = int32_t(((b0 * 31 + b1) * 31 + b2) * 31 + b3 ^ kChallengeMix);
      break;
    }
    case 2: *value = 2; break;
    case 10:
      VX_PENDING("the plug-in display callback");
      *value = kHostUnknownSelector;
      break;
    default: *value = kHostUnknownSelector; break;
  }
}

void report_plugin_error(SInt16 code) {
  if (code > 0) return;
  switch (code) {
    case -30201: show_message(res::message::plug_in_bad_size); return;
    case -30200:
    case -30100:
    case -30000: show_message(res::message::plug_in_data_error); return;
    case -30002: show_message(res::message::plug_in_bad_mode); return;
    case -30001: show_message(res::message::plug_in_bad_parameters); return;
    case -108: show_message(res::message::out_of_memory); return;
    default: {
      char text[16];
      const int n = std::snprintf(text, sizeof text, "%d", int(code));
      Str255 p;
      p[0] = UInt8(n);
      for (int i = 0; i < n; ++i) p[i + 1] = UInt8(text[i]);
      show_message_naming(res::message::plug_in_error, p);
    }
  }
}
