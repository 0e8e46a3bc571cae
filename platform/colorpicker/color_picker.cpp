// GetColor: the answer queue first, then the picker dialog.
#include "platform/colorpicker/color_picker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/answers.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/quickdraw.h"

namespace {

enum : SInt16 { kOk = 1, kCancel = 2, kPrompt = 3, kRed = 4, kGreen = 5, kBlue = 6, kOld = 7, kNew = 8 };

RGBColor g_old, g_new;

void swatch(WindowPtr d, SInt16 item) {
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, item, &t, &h, &r);
  RGBColor fore;
  GetForeColor(&fore);
  RGBForeColor(item == kOld ? &g_old : &g_new);
  PaintRect(&r);
  RGBForeColor(&fore);
  FrameRect(&r);
}

Handle item_list(const std::string& prompt) {
  struct Item {
    UInt8 type;
    Rect r;
    std::string text;
  } items[] = {
      {ctrlItem + btnCtrl, {150, 220, 170, 290}, "OK"},
      {ctrlItem + btnCtrl, {150, 140, 170, 210}, "Cancel"},
      {statText | itemDisable, {8, 10, 24, 290}, prompt},
      {editText, {40, 80, 56, 130}, ""},
      {editText, {70, 80, 86, 130}, ""},
      {editText, {100, 80, 116, 130}, ""},
      {userItem | itemDisable, {40, 160, 80, 290}, ""},
      {userItem | itemDisable, {80, 160, 120, 290}, ""},
      {statText | itemDisable, {40, 10, 56, 70}, "Red"},
      {statText | itemDisable, {70, 10, 86, 70}, "Green"},
      {statText | itemDisable, {100, 10, 116, 70}, "Blue"},
  };
  std::vector<UInt8> b(2);
  put_be16(b.data(), UInt16(std::size(items) - 1));
  for (const Item& it : items) {
    size_t at = b.size();
    b.resize(at + 14);
    put_be16(&b[at + 4], UInt16(it.r.top));
    put_be16(&b[at + 6], UInt16(it.r.left));
    put_be16(&b[at + 8], UInt16(it.r.bottom));
    put_be16(&b[at + 10], UInt16(it.r.right));
    b[at + 12] = it.type;
    size_t n = std::min<size_t>(it.text.size(), 255);
    b[at + 13] = UInt8(n);
    b.insert(b.end(), it.text.begin(), it.text.begin() + long(n));
    if (n & 1) b.push_back(0);
  }
  Handle h = nullptr;
  PtrToHand(b.data(), &h, Size(b.size()));
  return h;
}

Handle text_handle(DialogPtr d, SInt16 item) {
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, item, &t, &h, &r);
  return h;
}

// A field's 0..255 value widened to 16 bits; false when it is not a number in range.
bool field(DialogPtr d, SInt16 item, UInt16* out) {
  Str255 s;
  GetIText(text_handle(d, item), s);
  std::string t(reinterpret_cast<char*>(s + 1), s[0]);
  if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos) return false;
  int v = std::atoi(t.c_str());
  if (v > 255) return false;
  *out = UInt16(v * 257);
  return true;
}

void put_field(DialogPtr d, SInt16 item, UInt16 v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%u", unsigned(v / 257));
  Str255 s;
  s[0] = UInt8(std::strlen(buf));
  std::memcpy(s + 1, buf, s[0]);
  SetIText(text_handle(d, item), s);
}

bool run_dialog(Point where, const std::string& prompt) {
  Handle items = item_list(prompt);
  if (!items) return false;
  Rect bounds{SInt16(where.v + 60), SInt16(where.h + 60), SInt16(where.v + 240), SInt16(where.h + 360)};
  DialogPtr d = NewDialog(nullptr, &bounds, nullptr, true, dBoxProc, vx_in_front(), false, 0, items);
  if (!d) return false;
  vx_dialog_peek(d)->vxInteractive = true;  // the colour answer was asked for already
  for (SInt16 i : {kOld, kNew}) {
    SInt16 t;
    Handle h;
    Rect r;
    GetDItem(d, i, &t, &h, &r);
    SetDItem(d, i, t, vx_user_item_handle(swatch), &r);
  }
  put_field(d, kRed, g_new.red);
  put_field(d, kGreen, g_new.green);
  put_field(d, kBlue, g_new.blue);
  SelIText(d, kRed, 0, 32767);
  DrawDialog(d);
  bool confirmed = false;
  for (;;) {
    SInt16 item = 0;
    ModalDialog(nullptr, &item);
    if (item == kCancel) break;
    RGBColor c = g_new;
    bool ok = field(d, kRed, &c.red) && field(d, kGreen, &c.green) && field(d, kBlue, &c.blue);
    if (ok && (c.red != g_new.red || c.green != g_new.green || c.blue != g_new.blue)) {
      g_new = c;
      GrafPtr saved;
      GetPort(&saved);
      SetPort(d);
      swatch(d, kNew);
      SetPort(saved);
    }
    if (item == kOk && ok) {
      confirmed = true;
      break;
    }
  }
  DisposDialog(d);
  return confirmed;
}

}  // namespace

Boolean GetColor(Point where, ConstStringPtr prompt, const RGBColor* inColor, RGBColor* outColor) {
  std::string p = prompt ? std::string(reinterpret_cast<const char*>(prompt + 1), prompt[0]) : "";
  g_old = g_new = inColor ? *inColor : RGBColor{0, 0, 0};
  char what[320];
  std::snprintf(what, sizeof what, "color: %s (%u %u %u)", p.c_str(), unsigned(g_old.red >> 8),
                unsigned(g_old.green >> 8), unsigned(g_old.blue >> 8));
  HostAnswer a;
  bool confirmed = false;
  switch (host_take_answer(what, &a)) {
    case HostAnswerResult::Unanswered: return false;
    case HostAnswerResult::Interactive: confirmed = run_dialog(where, p); break;
    case HostAnswerResult::Answered:
      if (a.kind == HostAnswerKind::Color) {
        g_new = RGBColor{a.red, a.green, a.blue};
        confirmed = true;
      } else if (a.kind != HostAnswerKind::Cancel) {
        vx_log("colorpicker", std::string(what) + ": the answer is not a colour, cancelled");
        if (a.kind == HostAnswerKind::Button) host_answer_does_not_fit(a, "the colour picker has no button \"" + a.text + "\"");
      }
      break;
  }
  if (confirmed && outColor) *outColor = g_new;
  return confirmed;
}
