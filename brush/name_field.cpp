#include "brush/name_field.h"

#include "shell/framework/strings.h"

namespace {
constexpr SInt16 kNameItem = 3;
constexpr UInt8 kNameLimit = 32;
}  // namespace

Handle show_name_field(DialogPtr dialog, ConstStringPtr name) {
  SInt16 type;
  Handle h;
  Rect r;
  GetDItem(dialog, kNameItem, &type, &h, &r);
  SetIText(h, name);
  SelIText(dialog, kNameItem, 0, 32767);
  return h;
}

void read_name_field(Handle field, StringPtr name) {
  Str255 typed;
  GetIText(field, typed);
  if (typed[0] > kNameLimit) typed[0] = kNameLimit;
  copy_pstring(name, typed);
}
