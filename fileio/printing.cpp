#include "fileio/printing.h"

#include "platform/base/pending.h"

void page_setup() { VX_PENDING("page setup dialog"); }

void print_document(Boolean, Boolean) {
  // Nothing is printed yet.
  VX_PENDING("printing a picture");
}
