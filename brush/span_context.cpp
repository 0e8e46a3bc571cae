/*
 * Copies the painting globals into one record, so the spans of a dab see one set of values.
 */
#include "brush/span_context.h"

#include "brush/span_composite.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"

SpanContext dab_span_context() {
  SpanContext c;
  c.penetration = dab_span_params.penetration;
  c.concentration = dab_span_params.concentration;
  c.colour = primary_color;
  c.paper_colour = current_picture ? current_picture->picture_paper_color & 0x00FFFFFFu : 0x00FFFFFFu;
  // Copies the pointer only, not the 256 colours.
  c.ramp = colour_ramp;
  c.wet_mark = wet_mark;
  c.dab_size = dab_size;
  return c;
}
