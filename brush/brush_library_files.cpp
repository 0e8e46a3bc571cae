#include "brush/brush_library_files.h"

#include "brush/brush_library_state.h"
#include "brush/paper_grain.h"
#include "brush/res_file_scope.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "resources/resource_ids.h"
#include "session/recording/session_library_files.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"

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
  GetIndString(fallback, res::string_list::file_name, default_item);
  if (fallback[0] == 0 || equal_pstrings(name, fallback)) return false;
  return opener(fallback, volume);
}

Boolean open_library_file(ConstStringPtr file_name, SInt16 volume, const LibrarySlot& slot, Boolean (*usable)(),
                          SInt16 turned_down) {
  ResFileScope scope;
  const SInt16 ref = OpenRFPerm(file_name, volume, fsRdWrPerm);
  if (ref == -1) {
    // Missing or not a resource file at all: say which file it was.
    show_message_naming(res::message::named_file_not_opened, file_name);
    return false;
  }
  UseResFile(ref);
  if (!usable()) {
    if (ref != *slot.file && !file_held_by_other(ref, slot.file)) CloseResFile(ref);
    ParamText(file_name, nullptr, nullptr, nullptr);
    show_message(turned_down);
    return false;
  }
  if (*slot.file > 0 && *slot.file != ref && !file_held_by_other(*slot.file, slot.file)) CloseResFile(*slot.file);
  *slot.file = ref;
  copy_pstring(slot.name, file_name, sizeof(Str63));
  *slot.volume = volume;
  return true;
}
