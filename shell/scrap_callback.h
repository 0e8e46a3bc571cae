// The clipboard callback's check of device-independent bitmaps that other
// programs put on the clipboard (the check itself lives with the clipboard).
#pragma once
#include "picture/clipboard_dib.h"
