// The file dialog itself: a dialog made in memory with a folder list, a file
// list and a name field, run with ModalDialog and a filter that hands clicks
// in the lists to the List Manager.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/events/events.h"
#include "platform/kit/session.h"
#include "platform/lists/lists.h"
#include "platform/menus/menus.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/stdfile/sf_internal.h"

namespace sf {
namespace {

// Dialog items are numbered from 1 in the order of the item list, so these values must match the
// order of the entries that run_dialog passes to ditl.
enum : SInt16 { kOk = 1, kCancel = 2, kPrompt = 3, kName = 4, kFolders = 5, kFiles = 6, kPath = 7 };

struct Item {
  UInt8 type;
  Rect r;
  std::string text;
};

// Encodes the items in the Dialog Manager's item list layout: a big-endian count less one, then
// for each item a 14-byte head and its text. The list must not be empty, or the count would wrap
// to 65535.
Handle ditl(const std::vector<Item>& items) {
  std::vector<UInt8> b(2);
  put_be16(b.data(), UInt16(items.size() - 1));
  for (const Item& it : items) {
    size_t at = b.size();
    // The head is 4 bytes of handle space left zero, 8 of rectangle, 1 of type and 1 of text
    // length.
    b.resize(at + 14);
    put_be16(&b[at + 4], UInt16(it.r.top));
    put_be16(&b[at + 6], UInt16(it.r.left));
    put_be16(&b[at + 8], UInt16(it.r.bottom));
    put_be16(&b[at + 10], UInt16(it.r.right));
    b[at + 12] = it.type;
    b[at + 13] = UInt8(std::min<size_t>(it.text.size(), 255));
    b.insert(b.end(), it.text.begin(), it.text.begin() + b[at + 13]);
    // Each item must start at an even offset. The head is even, so only an odd text needs a byte:
    // "Save" takes 14 + 4 = 18, and a text of 3 takes 14 + 3 + 1 = 18.
    if (b[at + 13] & 1) b.push_back(0);
  }
  Handle h = nullptr;
  // PtrToHand copies the bytes into a new handle, so the vector may go when the function returns.
  PtrToHand(b.data(), &h, Size(b.size()));
  return h;
}

// The state the filter procedure works on (one file dialog at a time).
struct State {
  // Both pointers are borrowed from run_dialog's caller and must outlive the dialog's loop.
  const Request* rq = nullptr;
  VxFileDialogParams* params = nullptr;
  DialogPtr dialog = nullptr;
  ListHandle folders = nullptr, files = nullptr;
  // A row number in a list indexes these directly, so they must change together with the rows, as
  // show_folder does.
  std::vector<std::string> folder_names, file_names;
  std::string folder;
  // The type pop-up (the common dialog's type combo): entry 0 may stand for every listed type.
  ControlHandle types = nullptr;
  MenuHandle type_menu = nullptr;
  // Entry i belongs to menu item i + 1.
  std::vector<std::vector<OSType>> type_choices;
  Request listing;  // the request with the chosen types
};

constexpr SInt16 kTypeMenuID = 32501;

// Builds the menu from type_choices of the original request, so that its positions agree with what
// entry_type later works out for a save. If no menu can be made, s.types stays null and the dialog
// runs without the pop-up.
void make_type_popup(State& s, DialogPtr d) {
  std::vector<std::string> names;
  type_choices(*s.rq, &s.type_choices, &names);
  s.type_menu = NewMenu(kTypeMenuID, reinterpret_cast<const unsigned char*>("\0"));
  if (!s.type_menu) return;
  for (size_t i = 0; i < names.size(); ++i) {
    // Added plainly, then named, so no caption character is taken as a menu command.
    AppendMenu(s.type_menu, reinterpret_cast<const unsigned char*>("\1x"));
    Str255 n;
    n[0] = UInt8(std::min<size_t>(names[i].size(), 255));
    std::memcpy(n + 1, names[i].data(), n[0]);
    SetItem(s.type_menu, SInt16(i + 1), n);
  }
  // Position -1 puts the menu among the pop-up and hierarchical ones, where the control finds it
  // by id and the menu bar does not show it.
  InsertMenu(s.type_menu, -1);
  Rect r{238, 305, 256, 392};
  // For a pop-up control the minimum carries the menu id and the maximum the width of its title,
  // here 0.
  s.types = NewControl(d, &r, reinterpret_cast<const unsigned char*>("\0"), true, 0, kTypeMenuID, 0, popupMenuProc, 0);
}

// The control goes before the menu it uses, and the menu leaves the menu list before its memory is
// released.
void dispose_type_popup(State& s) {
  if (s.types) DisposeControl(s.types);
  if (s.type_menu) {
    DeleteMenu(kTypeMenuID);
    DisposeMenu(s.type_menu);
  }
}
// ModalDialog's filter has no argument for its caller's data, so the state reaches it through this
// pointer. It is set only while run_dialog has its dialog up.
State* g_state = nullptr;

void set_text(DialogPtr d, SInt16 item, const std::string& s) {
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, item, &t, &h, &r);
  Str255 p;
  p[0] = UInt8(std::min<size_t>(s.size(), 255));
  std::memcpy(p + 1, s.data(), p[0]);
  SetIText(h, p);
}

std::string get_text(DialogPtr d, SInt16 item) {
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, item, &t, &h, &r);
  Str255 p;
  GetIText(h, p);
  return std::string(reinterpret_cast<char*>(p + 1), p[0]);
}

// Drawing is off while the rows change, so the list is redrawn once at the end. LDelRow with a
// count of 0 removes all rows.
void fill(ListHandle l, const std::vector<std::string>& names) {
  LDoDraw(false, l);
  LDelRow(0, 0, l);
  LAddRow(SInt16(names.size()), 0, l);
  for (size_t i = 0; i < names.size(); ++i)
    LSetCell(names[i].data(), SInt16(std::min<size_t>(names[i].size(), 255)), Cell{SInt16(i), 0}, l);
  LDoDraw(true, l);
  LUpdate(nullptr, l);
}

// The one place where the folder changes: state, hook parameters, name vectors, list rows and path
// text are renewed together. It needs both lists to exist. Calling it with the same folder relists
// it after a change of type.
void show_folder(State& s, const std::string& folder) {
  s.folder = folder;
  s.params->folder = folder;
  list_folder(s.listing, folder, &s.folder_names, &s.file_names);
  fill(s.folders, s.folder_names);
  fill(s.files, s.file_names);
  set_text(s.dialog, kPath, folder);
}

// The new path is built before show_folder runs, because name may refer to an element of
// folder_names, which is refilled there. From "/a/b", ".." gives "/a"; from "/a" it gives "/".
void enter(State& s, const std::string& name) {
  if (name == "..") {
    size_t slash = s.folder.find_last_of('/');
    show_folder(s, slash == 0 || slash == std::string::npos ? "/" : s.folder.substr(0, slash));
  } else {
    show_folder(s, s.folder == "/" ? "/" + name : s.folder + "/" + name);
  }
}

SInt16 selected_row(ListHandle l) {
  Cell c{0, 0};
  // With true, LGetSelect searches onward from the cell given, so starting at the first cell finds
  // the first selected row.
  return LGetSelect(true, &c, l) ? c.v : SInt16(-1);
}

// Handles mouse clicks in the pop-up and the two lists, which the Dialog Manager knows only as
// plain areas. True means the event is used up and item names the result; false leaves buttons,
// keys and the name field to ModalDialog.
Boolean filter(DialogPtr d, EventRecord* ev, SInt16* item) {
  State& s = *g_state;
  if (ev->what == mouseDown) {
    GrafPtr saved;
    GetPort(&saved);
    // GlobalToLocal works in the current port, so the dialog's is set here. Each way out of this
    // block must restore the saved one.
    SetPort(d);
    Point p = ev->where;
    GlobalToLocal(&p);
    if (s.types && PtInRect(p, &(*s.types)->contrlRect)) {
      SInt16 before = GetCtlValue(s.types);
      TrackControl(s.types, p, nullptr);
      SInt16 after = GetCtlValue(s.types);
      SetPort(saved);
      // Control values start at 1 and typeIndex at 0, so choosing the second entry gives value 2
      // and index 1. An unchanged value causes no message and no relisting.
      if (after != before && after >= 1 && size_t(after) <= s.type_choices.size()) {
        s.params->typeIndex = after - 1;
        s.listing.types = s.type_choices[size_t(after - 1)];
        if (s.rq->save && s.listing.types.size() == 1) {
          std::string renamed = with_type_extension(get_text(d, kName), s.listing.types[0]);
          set_text(d, kName, renamed);
          s.params->fileName = renamed;
        }
        // The low word is the control id and the high word the notification: 1136 + 1 * 65536 =
        // 66672. The hook hears of it after the name and index are updated, but before the files
        // are relisted.
        send_hook(*s.rq, WM_COMMAND, WPARAM(MAKELONG(kSfTypeCombo, kSfCbnSelChange)), 0);
        show_folder(s, s.folder);
      }
      *item = kFolders;
      return true;
    }
    for (ListHandle l : {s.folders, s.files}) {
      Rect area = (*l)->rView;
      // The scroll bar lies outside rView, so 16 pixels are added to let its clicks reach LClick.
      // For the file list the right edge goes from 357 to 373.
      area.right = SInt16(area.right + 16);
      if (!PtInRect(p, &area)) continue;
      bool dbl = LClick(p, ev->modifiers, l);
      SInt16 row = selected_row(l);
      SetPort(saved);
      if (row < 0) return true;
      if (l == s.folders) {
        if (dbl) enter(s, s.folder_names[size_t(row)]);
        *item = kFolders;
        return true;
      }
      set_text(d, kName, s.file_names[size_t(row)]);
      SelIText(d, kName, 0, 32767);
      // Kept in step with the name field so that the hook reads the clicked file in the
      // parameters. A double click then counts as the OK button.
      s.params->fileName = s.file_names[size_t(row)];
      send_hook(*s.rq, WM_COMMAND, WPARAM(MAKELONG(kSfFileList, kSfLbnSelChange)), 0);
      *item = dbl ? kOk : kFiles;
      return true;
    }
    SetPort(saved);
  }
  return false;
}

}  // namespace

// Uses the kit's caption, whose length is bounded because it may fill its field without a
// terminator. Otherwise the four bytes of the type are the caption, so 0x54455854 reads "TEXT".
std::string caption_of(OSType t) {
  for (const FileTypeEntry* e = vx_kit_file_types(); e && e->type; ++e)
    if (e->type == t && e->caption[0]) return std::string(e->caption, strnlen(e->caption, sizeof e->caption));
  char c[5] = {char(t >> 24), char(t >> 16), char(t >> 8), char(t), 0};
  return c;
}

// Appends to both vectors in parallel, so callers pass them empty. An open dialog with two types
// gets three entries, the first for both; with one type it gets one; with none it gets "All
// files", whose empty list lets every type through.
void type_choices(const Request& rq, std::vector<std::vector<OSType>>* choices, std::vector<std::string>* names) {
  std::vector<OSType> all = rq.types;
  bool every_one = false;  // each type its own entry, none for all of them
  if (rq.save && rq.saveType) {
    all = {rq.saveType};
  } else if (rq.save && !rq.saveTypes.empty()) {
    all = rq.saveTypes;  // the program's own list: one entry each, in its order
    every_one = true;
  } else if (rq.save) {
    // A save dialog offers the program's file types, in the order of its table.
    for (const FileTypeEntry* e = vx_kit_file_types(); e && e->type; ++e) all.push_back(e->type);
    every_one = !all.empty();
  }
  if (all.size() != 1 && !every_one) {
    choices->push_back(all);
    names->push_back(all.empty() ? "All files" : "All listed types");
  }
  for (OSType t : all) {
    choices->push_back({t});
    names->push_back(caption_of(t));
  }
}

// Builds the dialog, fills it, then loops on ModalDialog until a cancel or an accepted name.
// Clicks in the lists are worked by the filter, and the loop decides what OK means. It returns ""
// on cancel or when the dialog or a list cannot be made.
std::string run_dialog(const Request& rq, VxFileDialogParams* params) {
  Rect bounds{80, 100, 380, 500};
  std::string ok = rq.save ? "Save" : "Open";
  Handle items = ditl({
      {ctrlItem + btnCtrl, {265, 310, 285, 390}, ok},
      {ctrlItem + btnCtrl, {265, 220, 285, 300}, "Cancel"},
      {statText | itemDisable, {8, 10, 24, 390}, rq.prompt},
      {editText, {238, 13, 254, 295}, rq.defaultName},
      {userItem | itemDisable, {30, 10, 206, 180}, ""},
      {userItem | itemDisable, {30, 200, 206, 374}, ""},
      {statText | itemDisable, {212, 10, 228, 390}, ""},
  });
  if (!items) return "";
  // The length byte 0x0B counts the 11 characters of the title. The literal is split because the
  // "F" would otherwise be read as part of the hex escape.
  static const unsigned char kTitle[] = "\x0B" "File dialog";
  DialogPtr d = NewDialog(nullptr, &bounds, kTitle, true, movableDBoxProc, vx_in_front(), false, 0, items);
  if (!d) return "";
  // The file dialog's own answer was taken already: its loop runs on the events.
  vx_dialog_peek(d)->vxInteractive = true;
  set_hook_window(static_cast<HWND>(vx_wm_hwnd_of(d)));
  State s;
  s.rq = &rq;
  s.listing = rq;
  s.params = params;
  s.dialog = d;
  g_state = &s;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(d);
  // The lists lie one pixel inside their user items, with room at the right for the scroll bar:
  // 163 + 16 = 179 against 180. The data bounds start with one column and no rows.
  Rect fr{31, 11, 205, 163}, fl{31, 201, 205, 357}, db{0, 0, 0, 1};
  s.folders = LNew(&fr, &db, Point{16, 152}, 0, d, false, false, false, true);
  s.files = LNew(&fl, &db, Point{16, 156}, 0, d, false, false, false, true);
  make_type_popup(s, d);
  if (s.folders) (*s.folders)->selFlags = lOnlyOne;
  if (s.files) (*s.files)->selFlags = lOnlyOne;
  std::string chosen;
  if (s.folders && s.files) {
    show_folder(s, params->folder);
    SelIText(d, kName, 0, 32767);
    DrawDialog(d);
    int before = params->typeIndex;
    send_hook(rq, kSfInitDialog, 0, reinterpret_cast<LPARAM>(params));
    // The hook may choose the type shown first.
    if (s.types && params->typeIndex != before && params->typeIndex >= 0 &&
        size_t(params->typeIndex) < s.type_choices.size()) {
      // Setting the value from code does not pass through the filter, so the type list and the
      // files are renewed here.
      SetCtlValue(s.types, SInt16(params->typeIndex + 1));
      s.listing.types = s.type_choices[size_t(params->typeIndex)];
      show_folder(s, s.folder);
    }
    if (rq.dlgHook) rq.dlgHook(sfHookFirstCall, d);
    for (;;) {
      SInt16 item = 0;
      ModalDialog(filter, &item);
      // The classic hook sees every item and may answer another.
      if (rq.dlgHook) item = rq.dlgHook(item, d);
      if (item == kCancel) {
        send_hook(rq, WM_COMMAND, IDCANCEL, 0);
        break;
      }
      if (item == kName) {
        params->fileName = get_text(d, kName);
        send_hook(rq, WM_COMMAND, WPARAM(MAKELONG(kSfNameBox, kSfEnChange)), 0);
      }
      if (item != kOk) continue;
      params->fileName = get_text(d, kName);
      if (send_hook(rq, WM_COMMAND, IDOK, 0)) continue;  // the hook keeps the dialog open
      // Read back from the parameters, since the hook may have changed the name while handling
      // IDOK.
      std::string name = params->fileName;
      if (name.empty()) continue;
      std::string path = s.folder == "/" ? "/" + name : s.folder + "/" + name;
      struct stat st;
      bool exists = ::stat(path.c_str(), &st) == 0;
      if (exists && S_ISDIR(st.st_mode)) {
        // A folder's name opens that folder instead of being chosen, so typing ".." goes up one
        // level.
        enter(s, name);
        continue;
      }
      if ((params->flags & kSfFileMustExist) && !exists) {
        SysBeep(1);
        continue;
      }
      // The hook's last say, after the name has passed the checks; non-zero keeps the dialog open.
      if (send_hook(rq, kSfFileOkMessage, 0, reinterpret_cast<LPARAM>(params))) continue;
      chosen = path;
      break;
    }
  }
  // The lists and the control belong to the dialog's window, so they are disposed of before it.
  // g_state must be cleared before s goes out of scope.
  if (s.folders) LDispose(s.folders);
  if (s.files) LDispose(s.files);
  dispose_type_popup(s);
  g_state = nullptr;
  set_hook_window(nullptr);
  DisposDialog(d);
  SetPort(saved);
  return chosen;
}

}  // namespace sf

DialogPtr vx_sf_dialog() { return sf::g_state ? sf::g_state->dialog : nullptr; }
