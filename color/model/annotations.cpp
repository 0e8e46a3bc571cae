#include "color/model/annotations.h"

#include "platform/base/pending.h"

void free_color_annotations(ListHead* ring) {
  VX_PENDING("colour annotations");
  list_init(ring);
}
