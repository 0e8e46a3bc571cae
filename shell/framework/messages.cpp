#include "shell/framework/messages.h"

#include <cstring>
#include <string>

#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"

namespace {

enum class AlertKind { stop, caution };

SInt16 centred_alert(SInt16 id, AlertKind kind) {
  vx_log("alert", std::to_string(id));
  Handle alrt = GetResource(FOURCC("ALRT"), id);
  if (!alrt || !*alrt || GetHandleSize(alrt) < 8) {
    DebugStr(reinterpret_cast<ConstStringPtr>("\x0E" "ALRT not found"));
    // Nothing can be shown: answer what leaves everything as it was.
    return kind == AlertKind::stop ? ok : cancel;
  }
  HNoPurge(alrt);
  // The stored rectangle (big-endian top, left, bottom, right) is rewritten in place.
  auto* p = reinterpret_cast<UInt8*>(*alrt);
  auto word = [&](int i) { return SInt16(p[2 * i] << 8 | p[2 * i + 1]); };
  auto put = [&](int i, SInt16 v) {
    p[2 * i] = UInt8(UInt16(v) >> 8);
    p[2 * i + 1] = UInt8(v);
  };
  SInt16 w = SInt16(word(3) - word(1)), h = SInt16(word(2) - word(0));
  Rect r = place_box(placement_area(), w, h, 50);
  put(0, r.top);
  put(1, r.left);
  put(2, r.bottom);
  put(3, r.right);
  SetCursor(&qd.arrow);
  SInt16 item = kind == AlertKind::stop ? StopAlert(id, nullptr) : CautionAlert(id, nullptr);
  HPurge(alrt);
  return item;
}

// Replaces "^0".."^3" in `text` by the names given (a mark without a name
// stays as it stands).
void fill_marks(Str255 text, const ConstStringPtr names[4]) {
  std::string out;
  for (int i = 1; i <= text[0]; ++i) {
    ConstStringPtr name = nullptr;
    if (text[i] == '^' && i < text[0] && text[i + 1] >= '0' && text[i + 1] <= '3') name = names[text[i + 1] - '0'];
    if (name) {
      out.append(reinterpret_cast<const char*>(name + 1), name[0]);
      ++i;
    } else {
      out += char(text[i]);
    }
  }
  if (out.size() > 255) out.resize(255);
  text[0] = UInt8(out.size());
  std::memcpy(text + 1, out.data(), out.size());
}

SInt16 message_alert(SInt16 number, AlertKind kind, ConstStringPtr first = nullptr, ConstStringPtr second = nullptr,
                     SInt16 alert = res::alert::message) {
  // The log names the message by number, whatever its wording.
  vx_log("message", std::to_string(number));
  Str255 text;
  text[0] = 0;
  GetIndString(text, res::string_list::message, number);
  // "^0" and "^1" in the message's own text stand for the names given.
  const ConstStringPtr names[4] = {first, second, nullptr, nullptr};
  fill_marks(text, names);
  ParamText(text, nullptr, nullptr, nullptr);
  return centred_alert(alert, kind);
}

}  // namespace

SInt16 show_message(SInt16 number) { return message_alert(number, AlertKind::stop); }
SInt16 show_caution_message(SInt16 number) { return message_alert(number, AlertKind::caution); }
SInt16 show_message_or_cancel(SInt16 number) {
  return message_alert(number, AlertKind::caution, nullptr, nullptr, res::alert::message_or_cancel);
}
SInt16 stop_alert(SInt16 id) { return centred_alert(id, AlertKind::stop); }
SInt16 caution_alert(SInt16 id) { return centred_alert(id, AlertKind::caution); }
SInt16 show_message_naming(SInt16 number, ConstStringPtr first, ConstStringPtr second) {
  return message_alert(number, AlertKind::stop, first, second);
}

void param_text_message(SInt16 number, ConstStringPtr p1, ConstStringPtr p2, ConstStringPtr p3) {
  Str255 text;
  text[0] = 0;
  GetIndString(text, res::string_list::message, number);
  // ParamText leaves marks inside a substituted text as they are, so the
  // message's own are filled here.
  const ConstStringPtr names[4] = {nullptr, p1, p2, p3};
  fill_marks(text, names);
  ParamText(text, p1, p2, p3);
}
