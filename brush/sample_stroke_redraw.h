// Repainting the sample stroke pad after a brush setting changed.
#pragma once

// Clears the pad and paints the kept stroke with the current brush.
void redraw_sample_stroke();
