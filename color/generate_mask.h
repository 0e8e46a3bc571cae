// Auto-mask: the mask byte of every pixel of the document (or of its
// current floater) from a chosen source, turning any channel of
// information into a selection. Colour bits stay.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

enum : SInt16 {
  kMaskFromPaperGrain = 1,
  kMaskFromCloneDifference = 2,
  kMaskFromCloneMask = 3,
  kMaskFromImageLuminance = 4,
  kMaskFromCloneLuminance = 5,
  kMaskFromPrimaryDifference = 6,
};

extern SInt16 generate_mask_source;    // 4 at start
extern Boolean generate_mask_inverted;  // off at start

// The source that can run now: the clone-based ones need a clone source,
// its mask a selected outline or a mask made otherwise; anything else runs
// as image luminance.
SInt16 available_mask_source(SInt16 source);
// The engine over the whole record; false after the out-of-memory message.
Boolean apply_generate_mask(PictureRecord* record, SInt16 source, Boolean inverted);
// Playback: the recorded source and flag, then the command.
void replay_generate_mask(SInt16 source, SInt16 inverted);
