// The sample stroke kept as a 'BSDP' record: id 0 in the settings file (the
// pad's stroke between runs), other ids beside a look in the looks library.
#pragma once
#include "platform/base/mactypes.h"

// Stores the pad's current stroke; false when nothing could be written.
Boolean save_sample_stroke(SInt16 id, ConstStringPtr name);
// Takes the stroke of the look's 'BSDP' in the looks library onto the pad;
// nothing changes when the look has none.
void find_look_sample_stroke(ConstStringPtr name);
