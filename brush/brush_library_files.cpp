#include "brush/brush_library_files.h"

#include "brush/brush_library_state.h"
#include "brush/paper_grain.h"
#include "session/session_library_files.h"
#include "platform/resources/resources.h"
#include "shell/app_startup.h"
#include "shell/strings.h"

Boolean file_held_by_other(SInt16 ref, const SInt16* own) {
  if (ref <= 0) return false;
  const SInt16* holders[] = {&app_resource_file, &settings_resource_file, &separation_resource_file,
                             &brush_library_file, &paper_library_file, &looks_library_file, &session_library_file};
  for (const SInt16* h : holders)
    if (h != own && *h == ref) return true;
  return false;
}

Boolean open_library_or_default(LibraryOpener opener, ConstStringPtr name, SInt16 default_item, SInt16 volume) {
  if (name[0] && opener(name, volume)) return true;
  Str255 fallback;
  fallback[0] = 0;
  GetIndString(fallback, 3, default_item);
  if (fallback[0] == 0 || equal_pstrings(name, fallback)) return false;
  return opener(fallback, volume);
}
