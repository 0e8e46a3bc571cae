// Converting items between memory order and the stream's big-endian order.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "session/recording/session_stream.h"

// Bytes the item takes in the stream: 12 for a real, 400 for the distort
// block, else `size`.
SInt32 stored_item_size(SInt32 size, SessionItemKind kind);

// Appends the item's stream bytes to `out`.
void encode_session_item(const void* data, SInt32 size, SessionItemKind kind, std::vector<UInt8>& out);

// Converts `stored` (stored_item_size bytes) into memory order at `dest`
// (`size` bytes for kinds 0 to 4 and 6, a double for 5, a block for 7).
void decode_session_item(const UInt8* stored, void* dest, SInt32 size, SessionItemKind kind);
