#include "brush/paper_library.h"

#include <string>

#include "brush/brush_library_files.h"
#include "brush/icon_windows.h"
#include "brush/paper_grain.h"
#include "brush/paper_palette.h"
#include "brush/paper_record.h"
#include "fileio/volumes.h"
#include "platform/base/log.h"
#include "platform/base/pending.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/messages.h"
#include "shell/strings.h"

namespace {

constexpr SInt16 kMessageNotOpened = 14;
constexpr SInt16 kMessageNoPapers = 143;
constexpr SInt16 kAlertReplacePaper = 97;

struct ResFileScope {
  SInt16 saved = CurResFile();
  ~ResFileScope() { UseResFile(saved); }
};

}  // namespace

Boolean open_paper_library(ConstStringPtr file_name, SInt16 volume) {
  ResFileScope scope;
  const SInt16 ref = OpenRFPerm(file_name, volume, fsRdWrPerm);
  if (ref == -1) {
    ParamText(file_name, nullptr, nullptr, nullptr);
    show_message(kMessageNotOpened);
    return false;
  }
  UseResFile(ref);
  const bool grey = Count1Resources(kGreyPaperType) > 0;
  const bool colour = Count1Resources(kColourPaperType) > 0;
  if (!grey && !colour) {
    // A file the program holds for another purpose stays open.
    if (ref != paper_library_file && !file_held_by_other(ref, &paper_library_file)) CloseResFile(ref);
    ParamText(file_name, nullptr, nullptr, nullptr);
    show_message(kMessageNoPapers);
    return false;
  }
  if (paper_library_file > 0 && paper_library_file != ref && !file_held_by_other(paper_library_file, &paper_library_file))
    CloseResFile(paper_library_file);
  paper_library_file = ref;
  paper_library_is_color = !grey;
  copy_pstring(paper_library_name, file_name, sizeof(Str63));
  paper_library_volume = volume;
  mark_icon_window(kIconWindowPaper, false, nullptr);
  vx_log("paper", "library " + std::string(reinterpret_cast<const char*>(file_name + 1), file_name[0]));
  return true;
}

Boolean ask_paper_name(StringPtr, SInt16*) {
  VX_PENDING("the paper name dialog with its blend width slider");
  return false;
}

void save_paper(Handle record, ConstStringPtr name) {
  if (!record) return;
  if (paper_library_file <= 0) {
    DisposeHandle(record);
    return;
  }
  ResFileScope scope;
  UseResFile(paper_library_file);
  Handle old = Get1NamedResource(kGreyPaperType, name);
  if (old) {
    if (caution_alert(kAlertReplacePaper) == 2) {
      ReleaseResource(old);
      DisposeHandle(record);
      return;
    }
    RemoveResource(old);
    DisposeHandle(old);
  }
  const SInt16 id = Unique1ID(kGreyPaperType);
  AddResource(record, kGreyPaperType, id, name);
  if (ResError() != noErr) {
    DisposeHandle(record);
    show_message(11);
    return;
  }
  WriteResource(record);
  DetachResource(record);
  DisposeHandle(record);
  UpdateResFile(paper_library_file);
  flush_volume(paper_library_volume);
  copy_pstring(paper_name_to_select, name, sizeof(Str63));
  rebuild_paper_palette(true);
}
