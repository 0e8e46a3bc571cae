/*
 * Runs the modal dialog that lists the library's sessions and answers the id of the one to play.
 * run_session_manager makes the dialog, build_list fills its list, and after each dialog item the
 * selected name is read back and acted on. The list lives in session_list, which the drawing
 * procedure and the event filter share with the loop; they do nothing while it is null. The list
 * has to be disposed before its dialog. Other file closes the dialog and starts again with a new
 * one, while import and export close it and end the manager with -1.
 */
#include "session/session_manager.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/controls/controls.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/lists/lists.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/drawing.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_recorder.h"
#include "session/session_library.h"
#include "session/session_recording.h"
#include "session/script_writer.h"
#include "fileio/text_file_output.h"
#include "platform/kit/filenames.h"
#include "shell/framework/messages.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/program_env.h"
#include "shell/framework/strings.h"
#include "shell/framework/volumes.h"

namespace {

// kDoubleClickItem is the value the filter reports for a double click in the list, so the loop can
// treat it as Play while a single click arrives as kListItem.
enum : SInt16 {
  kPlayItem = 1,
  kCancelItem = 2,
  kDeleteItem = 3,
  kInfoItem = 4,
  kOtherFileItem = 5,
  kListItem = 6,
  kLibraryNameItem = 7,
  kImportItem = 8,
  kExportItem = 9,
  kDoubleClickItem = 20,
};
constexpr SInt16 kScrollBarWidth = 15;
constexpr SInt16 kCellHeight = 16;

// At most one list exists at a time; build_list overwrites this handle, so dispose_list has to run
// before the next build.
ListHandle session_list = nullptr;
// The folder of the file last chosen with Other file.
SInt16 other_file_volume = 0;
// Means something only while other_file_volume is nonzero; choose_other_file sets the two together
// and restores them together.
SInt32 other_file_dir = 0;

Handle item_handle(DialogPtr d, SInt16 item, Rect* box = nullptr) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect r;
  GetDItem(d, item, &type, &h, &r);
  if (box) *box = r;
  return h;
}

// A highlight of 0 makes a control active and 255 makes it inactive, so a dimmed button no longer
// answers clicks. An item without a handle is passed over.
void hilite_item(DialogPtr d, SInt16 item, bool on) {
  if (auto c = reinterpret_cast<ControlHandle>(item_handle(d, item))) HiliteControl(c, on ? 0 : 255);
}

// Leaves session_list null when the list cannot be made, which callers must test before going on.
// Drawing stays off while the rows are filled in.
void build_list(DialogPtr d) {
  Rect box;
  item_handle(d, kListItem, &box);
  Rect view = box;
  // The List Manager puts the scroll bar outside the view, so its width comes off the item's box.
  // A box 200 wide gives a view, and one column of cells, 185 wide.
  view.right = SInt16(view.right - kScrollBarWidth);
  // No rows and one column; the rows are added once the number of sessions is known.
  Rect bounds = {0, 0, 0, 1};
  SetPort(d);
  session_list = LNew(&view, &bounds, Point{kCellHeight, SInt16(view.right - view.left)}, 0, d, false, false,
                      false, true);
  if (!session_list) return;
  (*session_list)->selFlags = SInt8(lOnlyOne | lNoNilHilite);
  (*session_list)->listFlags = lDoVAutoscroll;
  // Gives the item its drawing procedure; without it an update of the dialog would leave the list
  // and its frame undrawn.
  SetDItem(d, kListItem, userItem, vx_user_item_handle(SLIBLISTPROC), &box);
  const std::vector<SessionEntry> sessions = list_sessions();
  if (!sessions.empty()) LAddRow(SInt16(sessions.size()), 0, session_list);
  for (size_t i = 0; i < sessions.size(); ++i)
    LSetCell(sessions[i].name + 1, sessions[i].name[0], Cell{SInt16(i), 0}, session_list);
  // Turning drawing on paints nothing by itself; invalidating the box brings the update event that
  // shows the rows.
  LDoDraw(true, session_list);
  InvalRect(&box);
}

// Clears the handle as well, so a second call does nothing. It comes before DisposDialog because
// the list's scroll bar is a control in the dialog's window, which would otherwise go first.
void dispose_list() {
  if (session_list) LDispose(session_list);
  session_list = nullptr;
}

// Searches from the top cell for the first selected one. When it returns false the name is left
// unwritten, so callers must test the result before using it.
bool selected_name(StringPtr name) {
  Cell c{0, 0};
  if (!session_list || !LGetSelect(true, &c, session_list)) return false;
  // On entry the room for text, on return the length copied; the clamp keeps the length byte
  // within a Str63.
  SInt16 len = 63;
  LGetCell(name + 1, &len, c, session_list);
  name[0] = UInt8(len < 0 ? 0 : len > 63 ? 63 : len);
  return true;
}

void set_library_name(DialogPtr d) {
  SetIText(item_handle(d, kLibraryNameItem), session_library_name);
}

// Other file: a session file of the user's choice becomes the library.
void choose_other_file() {
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::open_session_file_prompt);
  pstring_to_cstring(prompt);
  // Volume 0 means no file has been chosen here yet, and the file dialog then keeps the folder it
  // has.
  if (other_file_volume != 0) {
    sf_save_disk = other_file_volume;
    cur_dir_store = other_file_dir;
  }
  open_file_types[0] = FOURCC("QVSE");
  open_file_types[1] = FOURCC("QVST");
  char chosen[64] = {};
  if (!get_file_of_type(reinterpret_cast<char*>(prompt), chosen)) return;
  // The chosen file's volume number may stand for a working directory, so it is resolved into a
  // volume and a folder id. The volume is stored negated because that is the form sf_save_disk
  // takes. If the lookup fails, the folder remembered earlier stays.
  WDPBRec wd{};
  wd.ioVRefNum = last_file_volume;
  if (PBGetWDInfo(&wd, false) == noErr) {
    other_file_volume = SInt16(-wd.ioWDVRefNum);
    other_file_dir = wd.ioWDDirID;
  }
  // The C string is copied into a larger buffer and turned into a Pascal string in place.
  Str255 name;
  std::memcpy(name, chosen, sizeof chosen);
  cstring_to_pstring(name);
  // The result can be ignored: after a failure the previous library is still open and the reopened
  // dialog lists it.
  open_session_library(name, last_file_volume);
}

// Import script: a text file read into a new session of the library.
void import_script() {
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::open_text_file_prompt);
  pstring_to_cstring(prompt);
  open_file_types[0] = FOURCC("TEXT");
  // The type list is shared with choose_other_file, which fills both places, so the second has to
  // be cleared here.
  open_file_types[1] = 0;
  char chosen[64] = {};
  if (!get_file_of_type(reinterpret_cast<char*>(prompt), chosen)) return;
  Str255 file;
  std::memcpy(file, chosen, sizeof chosen);
  cstring_to_pstring(file);
  import_session_script(file, last_file_volume);
}

// Export script: the session's text, written only when it was read whole.
void export_script(ConstStringPtr name, SInt16 id) {
  Str255 prompt, untitled;
  GetIndString(prompt, res::string_list::message, res::message::save_session_prompt);
  GetIndString(untitled, res::string_list::message, res::message::untitled);
  pstring_to_cstring(prompt);
  pstring_to_cstring(untitled);
  ASI_SF_STRING(FOURCC("TEXT"));
  char chosen[64] = {};
  if (!put_file_named(reinterpret_cast<char*>(prompt), chosen, reinterpret_cast<char*>(untitled))) return;
  // The text is gathered in memory before a file is written, so a damaged session leaves no
  // partial script behind.
  std::string text;
  const ScriptExportResult r = export_session_script(id, kSessionStreamRecorded, &text);
  if (r == ScriptExportResult::kDamaged) {
    show_message_naming(res::message::script_session_damaged, name);
    return;
  }
  // Any other failure ends here without a message from this function.
  if (r != ScriptExportResult::kWritten) return;
  Str255 file;
  std::memcpy(file, chosen, sizeof chosen);
  cstring_to_pstring(file);
  if (!write_text_file_whole(file, last_file_volume, text)) show_session_message(res::message::file_not_written_disk_full);
}

}  // namespace

// Draws a frame one pixel outside the list and its scroll bar, then the rows that need it. For a
// view from 0 to 185 the frame runs from -1 to 201.
void SLIBLISTPROC(WindowPtr dialog, SInt16) {
  if (!session_list) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(dialog);
  Rect frame = (*session_list)->rView;
  frame.right = SInt16(frame.right + kScrollBarWidth);
  InsetRect(&frame, -1, -1);
  FrameRect(&frame);
  LUpdate(dialog->visRgn, session_list);
  SetPort(saved);
}

// True ends the wait and reports *item to the loop; false leaves the event to the dialog's normal
// handling.
Boolean SLIBDIALOGFILTER(DialogPtr dialog, EventRecord* event, SInt16* item) {
  if (!session_list) return false;
  switch (event->what) {
    case activateEvt:
      if (reinterpret_cast<DialogPtr>(event->message) == dialog) LActivate((event->modifiers & activeFlag) != 0, session_list);
      return false;
    case mouseDown: {
      GrafPtr saved;
      GetPort(&saved);
      // GlobalToLocal converts by the current port, so the dialog's port has to be set before the
      // point is converted and tested.
      SetPort(dialog);
      Point p = event->where;
      GlobalToLocal(&p);
      Rect view = (*session_list)->rView;
      view.right = SInt16(view.right + kScrollBarWidth);
      const bool inside = PtInRect(p, &view);
      // LClick follows the mouse until the button is released, selects and scrolls, and is true
      // for a double click. Clicks outside the list never reach it and go on to the buttons.
      const bool twice = inside && LClick(p, event->modifiers, session_list);
      SetPort(saved);
      if (!inside) return false;
      *item = twice ? kDoubleClickItem : kListItem;
      return true;
    }
    case keyDown:
    case autoKey: {
      const UInt8 ch = UInt8(event->message & charCodeMask);
      // Return and Enter both count as Play.
      if (ch == 13 || ch == 3) {
        *item = kPlayItem;
        return true;
      }
      return false;
    }
    default: return false;
  }
}

// The outer loop runs once per dialog shown, the inner one once per item. Setting d to null marks
// a dialog already disposed, so the common exit does not dispose it twice.
SInt16 run_session_manager() {
  for (;;) {
    SetCursor(&qd.arrow);
    DialogPtr d = new_dialog_centred(res::dialog::session_manager, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!d) {
      show_session_message(res::message::out_of_memory);
      return -1;
    }
    set_library_name(d);
    build_list(d);
    if (!session_list) {
      DisposDialog(d);
      return -1;
    }
    // These four act on a selected session, so they stay off until there is one. It runs again
    // after a deletion, when the new list has no selection.
    auto disable_choices = [d] {
      for (SInt16 i : {kPlayItem, kDeleteItem, kInfoItem, kExportItem}) hilite_item(d, i, false);
      if (session_recording) hilite_item(d, kImportItem, false);
    };
    disable_choices();
    // A library chosen while a recording is under way would take its chunks.
    if (session_recording) hilite_item(d, kOtherFileItem, false);
    ShowWindow(d);
    bool enabled = false;
    bool reopen = false;
    SInt16 answer = -1;
    for (;;) {
      frame_default_button(d);
      SInt16 item = 0;
      run_modal_dialog(SLIBDIALOGFILTER, &item);
      Str255 name;
      // Read after each item, since a click in the list reports that it happened but not which row
      // is now selected.
      const bool chosen = selected_name(name);
      if (chosen && !enabled) {
        for (SInt16 i : {kPlayItem, kDeleteItem, kInfoItem, kExportItem}) hilite_item(d, i, true);
        enabled = true;
      }
      if (item == kPlayItem || item == kDoubleClickItem) {
        // With nothing selected, Return still arrives here; answer then keeps its -1 and nothing
        // is played.
        if (chosen) find_session(name, &answer);
        break;
      }
      if (item == kCancelItem) break;
      if (item == kDeleteItem && chosen) {
        delete_session(name);
        flush_volume(session_library_volume);
        // The list is built anew from the library, so its rows match what is stored after the
        // deletion.
        dispose_list();
        build_list(d);
        disable_choices();
        enabled = false;
        if (!session_list) break;
        continue;
      }
      if (item == kInfoItem && chosen) {
        show_session_info(name);
        continue;
      }
      if (item == kOtherFileItem && !session_recording) {
        dispose_list();
        DisposDialog(d);
        d = nullptr;
        choose_other_file();
        find_next_session_chunk_id(kSessionStreamRecorded);
        reopen = true;
        break;
      }
      if (item == kImportItem && !session_recording) {
        dispose_list();
        DisposDialog(d);
        d = nullptr;
        import_script();
        break;
      }
      if (item == kExportItem) {
        // The id is looked up while the manager is open; name is a copy and outlives the list it
        // came from.
        SInt16 id = 0;
        const bool found = chosen && find_session(name, &id);
        dispose_list();
        DisposDialog(d);
        d = nullptr;
        if (found) export_script(name, id);
        break;
      }
    }
    // Only Other file sets this, and the next turn shows the library's name and sessions afresh.
    if (reopen) continue;
    dispose_list();
    if (d) DisposDialog(d);
    return answer;
  }
}
