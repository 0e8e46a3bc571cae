// The values a dab's span routines read, copied once per dab from the
// painting colours and the dab state by the dab applicators, so the
// innermost loops read one record handed to them rather than globals.
#pragma once
#include "brush/dab_state.h"
#include "platform/base/mactypes.h"

struct SpanContext {
  DabSpanForms penetration;
  DabSpanForms concentration;
  UInt32 colour = 0;                  // primary_color
  UInt32 paper_colour = 0x00FFFFFFu;  // the current picture's paper, top byte clear (method 15)
  const UInt32* ramp = nullptr;       // colour_ramp (method 16), none until made
  UInt32 wet_mark = 0;                // 0x02 when the dab's wet paint is fixed at once
  Fixed dab_size = 0;                 // radius of the dab, 16.16 pixels
};

// The context of the dab about to be applied, from the painting colours,
// dab_span_params, colour_ramp, the current picture and wet_mark.
SpanContext dab_span_context();
