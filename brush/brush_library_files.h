// Resource files the program keeps open for one purpose each. A library
// chosen by the user may be one of them (the settings file, the other
// library...): such a file must not be closed when it is turned down or
// replaced as this library.
#pragma once
#include "platform/base/mactypes.h"

// True when `ref` is held open by a holder other than `own` (the caller's
// own variable, which is not counted).
Boolean file_held_by_other(SInt16 ref, const SInt16* own);

// Start-up: opens the library `name` in the folder `volume`; when that fails
// and `name` is not the default (string list 3 item `default_item`), the
// default. True when one of them opened.
using LibraryOpener = Boolean (*)(ConstStringPtr file_name, SInt16 volume);
Boolean open_library_or_default(LibraryOpener opener, ConstStringPtr name, SInt16 default_item, SInt16 volume);
