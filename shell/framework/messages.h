// Messages by number (message n is item n of string list 1, shown in
// alert 6), and alerts centred on the main screen below the menu bar.
#pragma once
#include "platform/base/mactypes.h"

SInt16 show_message(SInt16 number);
SInt16 show_caution_message(SInt16 number);
SInt16 stop_alert(SInt16 id);
SInt16 caution_alert(SInt16 id);
