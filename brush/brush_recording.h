// The recording hooks of strokes and the brush: each appends one record to
// the session being recorded and does nothing while no recording is under way.
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_recorder.h"
#include "session/recording/session_opcodes.h"
#include "brush/stroke_point.h"

void record_stroke_start();
void record_session_stroke_point(const StrokePoint& point);
void record_stroke_end();
void record_variant(ConstStringPtr library, ConstStringPtr brush, ConstStringPtr variant);
void record_long_parameter(BrushParameterId id, Fixed value);
void record_short_parameter(BrushParameterId id, SInt16 value);
void record_delay(SInt16 seconds);
void record_color(SInt16 which, UInt32 colour);  // 1 primary, 0 secondary
void record_texture(ConstStringPtr library, ConstStringPtr paper);
void record_grain_position(SInt16 oper, SInt16 row, SInt16 column);
void record_stroke_record();
void record_stroke_start_playback();
void record_stroke_stop_playback();
void record_stroke_playback(Fixed x, Fixed y, Boolean centred);
void record_auto_playback(SInt32 count);
void record_auto_clone(SInt32 count);
