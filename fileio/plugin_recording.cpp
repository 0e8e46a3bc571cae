// The plug-in host's recording hook: the filter and the data it ran with.
#include "fileio/plugin_recording.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_recorder.h"

namespace {
// The size is stored as a signed 16-bit value, so the limit must stay at or below 32767.
constexpr Size kMaxPluginData = 30000;
}  // namespace

void record_plugin_filter(ConstStringPtr plugin, ConstStringPtr filter, Handle data) {
  if (!session_hooks_active()) return;
  // A null handle and one whose block is gone both count as no data; the filter is still recorded,
  // with size 0.
  Size size = data && *data ? GetHandleSize(data) : 0;
  if (size > kMaxPluginData) {
    vx_log("session", "plug-in filter not recorded: its data is over 30,000 bytes");
    show_session_message(res::message::not_recorded);
    return;
  }
  SessionRecordBuilder b(op_plugin_filter);
  // The size goes ahead of the names and the data, which has no end mark of its own.
  b.s16(SInt16(size)).pstring(plugin).pstring(filter);
  if (size > 0) b.raw(*data, SInt32(size));
  b.append();
}
