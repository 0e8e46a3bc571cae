// The open dialog of the palettes' library buttons.
#pragma once
#include "platform/base/mactypes.h"

// The standard open dialog for files of `type` (and `other_type`, 0 for
// none) with the prompt string list 1 item `prompt`, in the last library
// folder when one is known; the chosen folder is remembered. The chosen file
// in `name` and `*volume`; false when the user cancels.
bool choose_library_file(SInt16 prompt, OSType type, OSType other_type, Str255 name, SInt16* volume);
