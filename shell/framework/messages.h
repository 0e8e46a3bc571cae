// Messages by number (message n is item n of string list 1, shown in
// alert 6), and alerts centred on the main screen below the menu bar.
#pragma once
#include "platform/base/mactypes.h"

SInt16 show_message(SInt16 number);
SInt16 show_caution_message(SInt16 number);
// The message with OK (1) and Cancel (2) buttons.
SInt16 show_message_or_cancel(SInt16 number);
// A message whose text names things: "^0" and "^1" in it become `first`
// and `second` (either may be none, leaving the mark as it stands).
SInt16 show_message_naming(SInt16 number, ConstStringPtr first, ConstStringPtr second = nullptr);
SInt16 stop_alert(SInt16 id);
SInt16 caution_alert(SInt16 id);
// Sets an alert's texts: ^0 is message `number`, whose own "^1".."^3" are
// filled with the names that are also ^1..^3.
void param_text_message(SInt16 number, ConstStringPtr p1, ConstStringPtr p2 = nullptr, ConstStringPtr p3 = nullptr);
