// The sample stroke kept as a 'BSDP' record: id 0 in the settings file (the
// pad's stroke between runs), other ids beside a look in the looks library.
#pragma once
#include <cstdint>

#include "platform/base/mactypes.h"

constexpr SInt32 kSampleStrokeHeaderSize = 52;
constexpr SInt32 kSampleStrokePointSize = 24;

// Stores the pad's current stroke; false when nothing could be written.
Boolean save_sample_stroke(SInt16 id, ConstStringPtr name);
// Takes the stroke and background of a look's 'BSDP'; nothing when it has none.
void find_look_sample_stroke(ConstStringPtr name);
// Start-up: the pad's stroke from 'BSDP' id 0 of the settings file, or none
// on a white and black background.
void load_sample_stroke();
// The pad's "Save Look" button: a look of the brush with this stroke.
void save_pad_look();

// The record's bytes (machine order, as the byte-order hook leaves them)
// into the pad's state; false (nothing changed) for a record shorter than
// its header. Points beyond the pad's 180 or beyond the record are dropped.
Boolean take_sample_stroke_record(const uint8_t* bytes, SInt32 size);
