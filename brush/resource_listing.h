// The resources of one type in the current resource file, read without
// loading their data.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"

struct ListedResource {
  SInt16 id;
  Str255 name;
};

// Every resource of `type` in the current file, in index order.
std::vector<ListedResource> list_resources(OSType type);
// An id unused by `type` in the current file, `first` or more; 0 when every
// such id is taken. Unique1ID answers low ids too: after a few tries the ids
// in use are scanned instead, so a Resource Manager that keeps answering the
// same low id cannot loop.
SInt16 unused_resource_id(OSType type, SInt16 first);
