#include "shell/framework/file_dialogs.h"

#include <cstring>

#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/stdfile/sf_dialogs.h"
#include "platform/win/message.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"

OSType open_file_types[2] = {0, 0};
OSType open_file_creator = 0;
SInt16 last_file_volume = 0;
Boolean new_file_requested = false;

namespace {

constexpr Point kDialogPlace = {80, 100};
// Shown when the new file cannot be made.

void to_pstring(const char* s, Str255 out) {
  size_t n = s ? std::strlen(s) : 0;
  if (n > 255) n = 255;
  out[0] = UInt8(n);
  if (n) std::memcpy(out + 1, s, n);
}

void reply_name(const SFReply& reply, char* name_out) {
  size_t n = reply.fName[0] < 63 ? reply.fName[0] : 63;
  std::memcpy(name_out, reply.fName + 1, n);
  name_out[n] = 0;
}

void note_volume(const SFReply& reply) {
  if (reply.good) {
    last_file_volume = reply.vRefNum;
  } else {
    SInt16 v = 0;
    GetVol(nullptr, &v);
    last_file_volume = v;
  }
}

// The size of 'DLOG' 300, centred in the window manager's port.
bool custom_dialog_place(Point* where) {
  Handle dlog = GetResource(FOURCC("DLOG"), res::dialog::open_or_create);
  if (!dlog || !*dlog || GetHandleSize(dlog) < 8) return false;
  const UInt8* p = reinterpret_cast<const UInt8*>(*dlog);
  auto word = [&](int i) { return SInt16(p[2 * i] << 8 | p[2 * i + 1]); };
  SInt16 h = SInt16(word(2) - word(0)), w = SInt16(word(3) - word(1));
  GrafPtr wm = nullptr;
  GetWMgrPort(&wm);
  Rect r = wm ? wm->portRect : Rect{0, 0, 480, 640};
  where->v = SInt16(r.top + (r.bottom - r.top - h) / 2);
  where->h = SInt16(r.left + (r.right - r.left - w) / 2);
  return true;
}

}  // namespace

Boolean FILTER(CInfoPBPtr pb) {
  const FInfo& info = pb->hFileInfo.ioFlFndrInfo;
  if (open_file_creator != 0 && info.fdCreator != open_file_creator) return true;
  if (open_file_types[0] == 0) return false;
  if (info.fdType == open_file_types[0]) return false;
  return !(open_file_types[1] != 0 && info.fdType == open_file_types[1]);
}

bool get_file_of_type(const char* prompt, char* name_out) {
  Str255 p;
  to_pstring(prompt, p);
  OSType types[2];
  SInt16 count = 0;
  for (OSType t : open_file_types)
    if (t) types[count++] = t;
  SFReply reply;
  SFGetFile(kDialogPlace, p, FILTER, count, types, nullptr, &reply);
  note_volume(reply);
  if (!reply.good) return false;
  reply_name(reply, name_out);
  return true;
}

bool put_file_named(const char* prompt, char* name_out, const char* default_name) {
  Str255 p, d;
  to_pstring(prompt, p);
  to_pstring(default_name, d);
  SFReply reply;
  SFPutFile(kDialogPlace, p, d, nullptr, &reply);
  note_volume(reply);
  if (!reply.good) return false;
  reply_name(reply, name_out);
  return true;
}

UINT STDOPENNEWFILTER(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_COMMAND || LOWORD(wparam) != kNewFileButton) return 0;
  new_file_requested = true;
  // Closes the dialog as cancelled.
  if (window) SendMessage(window, WM_COMMAND, IDCANCEL, lparam);
  return 1;
}

OSErr create_resource_file(ConstStringPtr name, SInt16 volume, OSType file_type, OSType creator) {
  SInt16 saved = 0;
  OSErr err = GetVol(nullptr, &saved);
  if (err != noErr) return err;
  err = SetVol(nullptr, volume);
  if (err == noErr) {
    CreateResFile(name);
    err = ResError();
  }
  if (err == noErr) {
    FInfo info;
    err = HGetFInfo(volume, 0, name, &info);
    if (err == noErr) {
      // The rest of the Finder information is kept.
      info.fdType = file_type;
      info.fdCreator = creator;
      err = HSetFInfo(volume, 0, name, &info);
    }
  }
  SetVol(nullptr, saved);
  return err;
}

bool get_file_custom(ConstStringPtr prompt, StringPtr name_out, SInt16* volume_out, OSType type1, OSType type2,
                     OSType creator) {
  Point where;
  if (!custom_dialog_place(&where)) return false;
  new_file_requested = false;
  OSType types[2] = {type1, type2};
  SInt16 count = type2 ? 2 : (type1 ? 1 : 0);
  SFReply reply;
  SFPGetFile(where, prompt, nullptr, count, types, nullptr, &reply, kOpenNewTemplate, STDOPENNEWFILTER);
  if (!reply.good && !new_file_requested) return false;
  if (new_file_requested) {
    Str255 new_prompt, new_name;
    new_prompt[0] = new_name[0] = 0;
    GetIndString(new_prompt, res::string_list::message, res::message::new_file_prompt);
    GetIndString(new_name, res::string_list::message, res::message::untitled);
    SFPutFile(where, new_prompt, new_name, nullptr, &reply);
    if (!reply.good) return false;
    if (create_resource_file(reply.fName, reply.vRefNum, type1, creator) != noErr) {
      show_message(res::message::file_not_opened_for_writing);
      return false;
    }
  }
  copy_pstring(name_out, reply.fName, sizeof(Str63));
  *volume_out = reply.vRefNum;
  return true;
}
