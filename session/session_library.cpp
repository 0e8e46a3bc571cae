/*
 * Keeps the stroke sessions of the open library file and starts their playback. A session is a
 * named first-chunk resource, followed by next-chunk resources with consecutive ids, and it is
 * known elsewhere by the id of its first chunk. The lookups save the current resource file, switch
 * to the library through use_library and switch back on return. They turn resource loading off
 * while they walk the chunks, and must turn it on again before leaving. A recording still in
 * progress is kept out of listing, lookup and deletion.
 */
#include "session/session_library.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/osutils/osutils.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/playback_shell_hooks.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_recorder.h"
#include "session/session_manager.h"
#include "session/session_playback.h"
#include "shell/framework/program_env.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/strings.h"

Str255 session_library_name = {0};

namespace {

constexpr SInt16 kStrokeMenu = 9;
constexpr SInt16 kMaxSessionName = 63;
// Ticks are sixtieths of a second, so this is two seconds.
constexpr UInt32 kKeyWaitTicks = 120;

// Restores the current resource file when it goes out of scope.
struct KeepResFile {
  SInt16 saved = CurResFile();
  ~KeepResFile() { UseResFile(saved); }
};

// Makes the library the current resource file and confirms that the switch worked. It does not
// switch back, so callers declare a KeepResFile first.
bool use_library() {
  if (session_library_file < 0) return false;
  UseResFile(session_library_file);
  return ResError() == noErr && CurResFile() == session_library_file;
}

// The first chunk of the recording under way is no session yet.
bool is_recording_under_way(SInt16 id) {
  const SessionRecorder& r = session_recorder;
  return session_chunk_open() && r.stream_kind == kSessionStreamRecorded && r.res_file == session_library_file &&
         r.first_stored && r.first_id == id;
}

}  // namespace

Boolean open_session_library(ConstStringPtr name, SInt16 volume) {
  SInt16 saved = CurResFile();
  SInt16 file = OpenRFPerm(name, volume, fsRdWrPerm);
  UseResFile(saved);
  if (file == -1) {
    show_session_message(res::message::library_not_changed);
    return false;
  }
  // The new file is already open here, so a failed open leaves the previous library in use.
  SInt16 previous = session_library_file;
  // The settings file stays open for the program's lifetime.
  bool closePrevious = previous > 0 && previous != settings_resource_file && previous != file;
  if (closePrevious) CloseResFile(previous);
  // If the file to return to is the library just closed, the new library takes its place.
  UseResFile(closePrevious && saved == previous ? file : saved);
  session_library_file = file;
  session_library_volume = volume;
  std::memcpy(session_library_name, name, size_t(name[0]) + 1);
  return true;
}

bool session_name_greater(ConstStringPtr a, ConstStringPtr b) {
  const int n = std::min(a[0], b[0]);
  // Bytes compare as signed, so characters from 0x80 up sort before ASCII: 0xC0 counts as -64 and
  // comes before 'A' at 65. When one name is a prefix of the other, the longer is greater.
  for (int i = 1; i <= n; ++i)
    if (a[i] != b[i]) return SInt8(a[i]) > SInt8(b[i]);
  return a[0] > b[0];
}

std::vector<SessionEntry> list_sessions() {
  std::vector<SessionEntry> out;
  KeepResFile keep;
  if (!use_library()) return out;
  // With loading off, the handles give names and ids without bringing the stroke data into memory.
  SetResLoad(false);
  const SInt16 n = Count1Resources(kSessionFirstChunkType);
  for (SInt16 i = 1; i <= n; ++i) {
    Handle h = Get1IndResource(kSessionFirstChunkType, i);
    if (!h) continue;
    SessionEntry e{};
    Str255 name;
    ResType t;
    GetResInfo(h, &e.id, &t, name);
    if (is_recording_under_way(e.id)) continue;
    if (name[0] > kMaxSessionName) name[0] = kMaxSessionName;
    std::memcpy(e.name, name, size_t(name[0]) + 1);
    out.push_back(e);
  }
  SetResLoad(true);
  // The arguments are swapped to get ascending order, and the stable sort leaves equal names in
  // resource order.
  std::stable_sort(out.begin(), out.end(),
                   [](const SessionEntry& a, const SessionEntry& b) { return session_name_greater(b.name, a.name); });
  return out;
}

// Sets *id as soon as a resource matches, even when the result is false because that session is
// still being recorded.
bool find_session(ConstStringPtr name, SInt16* id) {
  KeepResFile keep;
  if (!use_library() || name[0] == 0) return false;
  SetResLoad(false);
  Handle h = Get1NamedResource(kSessionFirstChunkType, name);
  SetResLoad(true);
  if (!h) return false;
  ResType t;
  Str255 ignored;
  GetResInfo(h, id, &t, ignored);
  return !is_recording_under_way(*id);
}

SInt32 get_session_size(SInt16 id) {
  KeepResFile keep;
  if (!use_library()) return 0;
  SInt32 total = 0;
  SetResLoad(false);
  // The counter is 32 bits wide so that it can pass 32767 and end the loop. For id 128 the walk
  // takes first chunk 128, then next chunks 129, 130 and so on to the first gap. A session
  // starting at 129 has the first-chunk type and so ends the walk as well.
  for (SInt32 i = id; i <= 32767; ++i) {
    Handle h = Get1Resource(i == id ? kSessionFirstChunkType : kSessionNextChunkType, SInt16(i));
    if (!h) break;
    total += SInt32(SizeResource(h));
  }
  SetResLoad(true);
  return total;
}

void delete_session(ConstStringPtr name) {
  SInt16 id;
  if (!find_session(name, &id)) return;
  KeepResFile keep;
  if (!use_library()) return;
  SetResLoad(false);
  for (SInt32 i = id; i <= 32767; ++i) {
    Handle h = Get1Resource(i == id ? kSessionFirstChunkType : kSessionNextChunkType, SInt16(i));
    if (!h) break;
    RmveResource(h);
    // RmveResource takes the resource out of the map but leaves its handle allocated, so the
    // handle is freed here.
    DisposeHandle(h);
  }
  SetResLoad(true);
  // Writes the changed map to disk; until then the removal exists in memory only.
  UpdateResFile(session_library_file);
  vx_log("session", "deleted a session");
}

// Menus stay off for the whole playback and are restored after it. On return the settings file, if
// open, is the current resource file.
void play_session_with_menus_off(SInt16 id) {
  menus_disabled();
  HiliteMenu(kStrokeMenu);
  play_session(id, kSessionStreamRecorded);
  HiliteMenu(0);
  menus_changed();
  if (settings_resource_file >= 0) UseResFile(settings_resource_file);
}

void play_session_command() {
  const std::vector<SessionEntry> sessions = list_sessions();
  if (sessions.empty()) return;
  // A single session plays at once; with more, the manager asks, and -1 means there is nothing to
  // play.
  const SInt16 id = sessions.size() < 2 ? sessions.front().id : run_session_manager();
  if (id != -1) play_session_with_menus_off(id);
}

void play_session_by_key() {
  EventRecord e{};
  const UInt32 start = TickCount();
  bool got = false;
  // The unsigned difference stays right even if the tick count wraps during the wait.
  while (TickCount() - start < kKeyWaitTicks) {
    // The button's release and other input are taken too, so they do not
    // stand in the key's way.
    constexpr UInt16 kInput = keyDownMask | keyUpMask | autoKeyMask | mDownMask | mUpMask;
    if (WaitNextEvent(kInput, &e, 1, nullptr) && e.what == keyDown) {
      got = true;
      break;
    }
  }
  if (!got) {
    vx_log("session", "no key for Play Session");
    SysBeep(1);
    return;
  }
  UInt8 key = UInt8(e.message & charCodeMask);
  vx_log("session", std::string("Play Session key ") + char(key));
  if (key >= 'a' && key <= 'z') key = UInt8(key - 'a' + 'A');
  for (const SessionEntry& s : list_sessions()) {
    const int n = s.name[0];
    // A session's key is the character after a backslash at the end of its name: "Waves\w" has
    // length 7, the backslash at 6 and the key at 7. Letters match in either case, and the first
    // match in sorted order is played.
    if (n < 2 || s.name[n - 1] != '\\') continue;
    UInt8 last = s.name[n];
    if (last >= 'a' && last <= 'z') last = UInt8(last - 'a' + 'A');
    if (last != key) continue;
    play_session_with_menus_off(s.id);
    return;
  }
  SysBeep(1);
}
