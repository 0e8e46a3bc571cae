#include "brush/sample_stroke_pad_create.h"

#include "platform/base/pending.h"

void create_sample_stroke_pad() { VX_PENDING("sample stroke pad palette"); }
