#include "brush/expression_palette.h"

#include "platform/base/pending.h"

void open_expression_palette() { VX_PENDING("expression palette"); }
