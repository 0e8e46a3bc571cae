#include "brush/resource_listing.h"

#include <algorithm>

#include "platform/resources/resources.h"

std::vector<ListedResource> list_resources(OSType type) {
  std::vector<ListedResource> out;
  SetResLoad(false);
  const SInt16 n = Count1Resources(type);
  for (SInt16 i = 1; i <= n; ++i) {
    Handle h = Get1IndResource(type, i);
    if (!h) continue;
    ListedResource r;
    r.name[0] = 0;
    ResType got;
    GetResInfo(h, &r.id, &got, r.name);
    out.push_back(r);
  }
  SetResLoad(true);
  return out;
}

SInt16 unused_resource_id(OSType type, SInt16 first) {
  for (int tries = 0; tries < 64; ++tries) {
    const SInt16 id = Unique1ID(type);
    if (id >= first) return id;
  }
  const std::vector<ListedResource> used = list_resources(type);
  for (SInt32 id = first; id <= 32767; ++id)
    if (std::none_of(used.begin(), used.end(), [&](const ListedResource& r) { return r.id == id; })) return SInt16(id);
  return 0;
}
