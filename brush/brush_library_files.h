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

// Where an open library is kept: its file, name and volume.
struct LibrarySlot {
  SInt16* file;
  StringPtr name;  // a Str63
  SInt16* volume;
};

// Opens `file_name` read-write as the library of `slot` when `usable` (asked
// with the file current) accepts it. Not openable: a message naming the
// file; turned down: the file is closed unless the program holds it for
// another purpose, message `turned_down` (^0 the file name); in both cases the
// previous library stays. Accepted: the previous library is closed when it
// is another file no one else holds, and the slot names the new one. The
// current resource file is left as it was.
Boolean open_library_file(ConstStringPtr file_name, SInt16 volume, const LibrarySlot& slot, Boolean (*usable)(),
                          SInt16 turned_down);
