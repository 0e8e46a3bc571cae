#include "platform/wm/desk_accessories.h"

// No desk accessory can be opened on this system, so none can take an
// Edit command: the program always handles it itself.
Boolean SystemEdit(SInt16) { return false; }
