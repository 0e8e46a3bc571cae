#include "session/recording/session_names.h"

#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/strings.h"

namespace {
}

void portable_library_name(ConstStringPtr name, SInt16 first, SInt16 last, StringPtr out) {
  copy_pstring(out, name);
  for (SInt16 i = first; i <= last; i += 2) {
    Str255 local;
    GetIndString(local, res::string_list::file_name, SInt16(i + 1));
    if (local[0] == 0 || !equal_pstrings(local, name)) continue;
    Str255 portable;
    GetIndString(portable, res::string_list::file_name, i);
    if (portable[0]) copy_pstring(out, portable);
    return;
  }
}

void local_library_name(ConstStringPtr name, SInt16 first, SInt16 last, StringPtr out) {
  copy_pstring(out, name);
  for (SInt16 i = first; i <= last; i += 2) {
    Str255 portable;
    GetIndString(portable, res::string_list::file_name, i);
    if (portable[0] == 0 || !equal_pstrings(portable, name)) continue;
    Str255 local;
    GetIndString(local, res::string_list::file_name, SInt16(i + 1));
    if (local[0]) copy_pstring(out, local);
    return;
  }
}
