// Desk accessories and the Edit menu: the commands Undo, Cut, Copy, Paste
// and Clear go first to a desk accessory whose window is in front.
#pragma once
#include "platform/base/mactypes.h"

// editCmd 0 undo, 2 cut, 3 copy, 4 paste, 5 clear. True when a desk
// accessory took the command; this system runs no desk accessories, so
// the command is always left to the program.
Boolean SystemEdit(SInt16 editCmd);
