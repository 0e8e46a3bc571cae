// Fixed-size records kept as resources in the settings file.
#pragma once
#include "platform/base/mactypes.h"

// Replaces resource (type, id) of the settings file by the bytes (empty
// name), writes the file and flushes the program folder's volume. The
// current resource file is kept. noErr, or the first error (the stored
// record then keeps its old content when the new block could not be made).
OSErr replace_settings_record(OSType type, SInt16 id, const UInt8* bytes, Size size);

// Removes resource (type, id) from the settings file, if it is there.
void remove_settings_record(OSType type, SInt16 id);
