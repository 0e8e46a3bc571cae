// Volume services the other subsystems call after writing files.
#pragma once
#include "platform/base/mactypes.h"

// Flushes the file system buffers of the volume; errors are ignored.
void flush_volume(SInt16 vRefNum);
// Free allocation blocks x allocation block size (-1 when unknown).
SInt64 volume_free_bytes(SInt16 vRefNum);
// Allocation blocks x allocation block size: the volume's whole capacity (0 when unknown).
SInt64 volume_capacity_bytes(SInt16 vRefNum);
