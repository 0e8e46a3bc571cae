// The library mover's work on resource files: an item of a library (a
// brush, paper, frisket, look, session or floater) copied, removed or
// renamed with every resource that belongs to it.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"

// The listed, named resource of a kind (1 brushes .. 6 floaters).
OSType mover_main_type(SInt16 kind);
// The id after the highest look or session id and chunk id of the file:
// from 0 for looks and from -1 for sessions, plus 1.
SInt16 next_chunk_id(SInt16 file, SInt16 kind);
// The ids of a floater's 'ITEM' chunks as its 'FLOT' lists them (machine
// order), no more than the record holds.
std::vector<SInt16> flot_item_ids(const UInt8* flot, SInt32 size);

// Each answers false when nothing was changed.
// Copies the item named `name` from source to target, replacing a target
// item of that name. The source item is read whole first; a failure leaves
// the target as it was.
Boolean copy_library_item(SInt16 kind, SInt16 source, SInt16 target, ConstStringPtr name);
// A built-in brush (icon id below 32) only after caution alert 49.
Boolean remove_library_item(SInt16 kind, SInt16 file, ConstStringPtr name);
// A built-in brush only after caution alert 50.
Boolean rename_library_item(SInt16 kind, SInt16 file, ConstStringPtr old_name, ConstStringPtr new_name);
