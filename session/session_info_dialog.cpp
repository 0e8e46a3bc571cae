// Dialog 84: what the first records of a session say about it.
#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_opcodes.h"
#include "session/recording/session_stream.h"
#include "session/session_library.h"
#include "session/session_manager.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/strings.h"

namespace {

// These numbers must match the item order of the dialog resource.
enum : SInt16 { kOkItem = 1, kNameItem = 2, kDateItem = 3, kArtistItem = 4, kSizeItem = 5 };

// What the scan found. An empty artist or dated left false makes the dialog show a blank item.
struct SessionInfo {
  Str255 artist = {0};
  bool dated = false;
  DateTimeRec when{};
};

// At most four records from the start of the chunk; every read stays
// inside the chunk and inside the record its header gives.
SessionInfo scan_first_records(const UInt8* bytes, SInt32 size) {
  SessionInfo info;
  SInt32 at = 0;
  for (int n = 0; n < 4 && at + 4 <= size; ++n) {
    // A record header is the opcode in byte 0 and a big-endian length in bytes 2 and 3, which
    // counts the header itself.
    const UInt8 op = bytes[at];
    const SInt32 length = get_be16(bytes + at + 2);
    // A length below 4 could not cover its own header, and 0 would keep the loop in place. 0xFFFF
    // marks a long record, whose real length is stored elsewhere.
    if (length < 4 || length == 0xFFFF || at + length > size) break;
    const UInt8* payload = bytes + at + 4;
    if (op == op_artist_name && length >= 5) {
      // The name is cut to what the record holds: with length 10 and a name byte of 20, 5
      // characters are copied.
      const SInt32 len = std::min<SInt32>(payload[0], length - 5);
      info.artist[0] = UInt8(len);
      std::memcpy(info.artist + 1, payload + 1, size_t(len));
    } else if (op == op_start_time && length >= 18) {
      // The 18 bytes asked for are the 4-byte header and seven shorts. The scan stops after the
      // date, so an artist name counts only if it comes earlier.
      DateTimeRec& d = info.when;
      d.year = SInt16(get_be16(payload));
      d.month = SInt16(get_be16(payload + 2));
      d.day = SInt16(get_be16(payload + 4));
      d.hour = SInt16(get_be16(payload + 6));
      d.minute = SInt16(get_be16(payload + 8));
      d.second = SInt16(get_be16(payload + 10));
      d.dayOfWeek = SInt16(get_be16(payload + 12));
      info.dated = true;
      break;
    } else {
      break;
    }
    at += length;
  }
  return info;
}

void set_item_text(DialogPtr d, SInt16 item, ConstStringPtr text) {
  SInt16 type;
  Handle h;
  Rect box;
  GetDItem(d, item, &type, &h, &box);
  SetIText(h, text);
}

}  // namespace

// Shows the dialog and returns when OK is chosen. A name that find_session does not accept ends
// the call silently.
void show_session_info(ConstStringPtr name) {
  SInt16 id;
  if (!find_session(name, &id)) return;
  SessionInfo info;
  {
    const SInt16 saved = CurResFile();
    UseResFile(session_library_file);
    Handle h = Get1Resource(kSessionFirstChunkType, id);
    if (h && *h) {
      // The scan works on a raw pointer into the handle, so the block must not move meanwhile. The
      // result is a copy, which lets the resource be released straight after.
      HLock(h);
      info = scan_first_records(reinterpret_cast<const UInt8*>(*h), SInt32(GetHandleSize(h)));
      HUnlock(h);
      ReleaseResource(h);
    }
    UseResFile(saved);
  }
  const SInt32 size = get_session_size(id);
  // A behind-window of -1 places the dialog in front of all others.
  DialogPtr d = new_dialog_centred(res::dialog::session_info, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_session_message(res::message::out_of_memory);
    return;
  }
  set_item_text(d, kNameItem, name);
  Str255 when = {0};
  if (info.dated) {
    UInt32 secs = 0;
    Date2Secs(&info.when, &secs);
    Str255 date, time;
    IUDateString(secs, shortDate, date);
    IUTimeString(secs, false, time);
    copy_pstring(when, date);
    // A Pascal string literal: the length byte 2 followed by two spaces that separate date and
    // time.
    append_pstring(when, reinterpret_cast<ConstStringPtr>("\002  "));
    append_pstring(when, time);
  }
  set_item_text(d, kDateItem, when);
  set_item_text(d, kArtistItem, info.artist);
  Str255 bytes;
  NumToString(size, bytes);
  set_item_text(d, kSizeItem, bytes);
  SetCursor(&qd.arrow);
  ShowWindow(d);
  frame_default_button(d);
  SInt16 item = 0;
  do {
    run_modal_dialog(nullptr, &item);
  } while (item != kOkItem);
  // Reached after OK only; other item hits just run the modal loop again.
  DisposDialog(d);
}
