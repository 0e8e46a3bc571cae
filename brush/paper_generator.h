// Making a new paper texture from generator settings.
#pragma once
#include "platform/base/mactypes.h"

// The name (default given) and the generator's two real values and its
// integer; true when confirmed.
Boolean run_paper_generator_dialog(StringPtr name, double* scale, double* contrast, SInt16* kind);
// A grey paper record, none on failure.
Handle generate_paper_texture(double scale, double contrast, SInt16 kind);
