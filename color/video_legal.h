// The video-legal limiter: pixels whose composite video signal would pass
// the limits of NTSC (system 1) or PAL (system 2) are scaled down.
#pragma once
#include "platform/base/mactypes.h"

struct VideoLegalTables {
  SInt16* tables = nullptr;  // nine tables of 256 entries, in matrix order
  Fixed gamma = 0;
  SInt16 chroma_limit = 0;
  SInt32 chroma_limit_squared = 0;
  SInt16 level_limit = 0;
};

extern VideoLegalTables video_legal;

// Fills the tables and limits for the system; false without memory or for
// a system other than 1 or 2.
Boolean build_video_legal_tables(SInt16 system);
void free_video_legal_tables();
// Each pixel limited into the destination, its mask byte kept.
void limit_to_video_legal(const UInt32* source, UInt32* destination, SInt32 count);
// Integer square root from a table of 16 x sqrt(t) and one Newton step.
SInt32 chroma_sqrt(SInt32 value);
