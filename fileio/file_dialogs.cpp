/*
 * Runs the open and save picture dialogs and turns their answers into an FSSpec. STDWINFILTER and
 * STDWINSAVEFILTER are the hooks the dialogs call while shown. They pass results back through
 * open_state and save_dialog_state, which run_open_dialog and the save code read or reset around
 * the call. The open hook follows the file list, probes the listed file and paints its size, kind
 * and thumbnail, or hands over to the browser. The folders last used are kept for the next dialog.
 */
#include "fileio/file_dialogs.h"

#include "picture/picture_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fileio/document_files.h"
#include "fileio/riff_file.h"
#include "fileio/size_probes.h"
#include "fileio/thumbnail_browser.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "platform/stdfile/sf_dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/resource_ids.h"

SaveDialogState save_dialog_state;

namespace {

constexpr SInt16 kOpenTemplate = 1600, kSaveTemplate = 1602;
constexpr int kBrowseButton = 1025, kUncompressedBox = 1043, kSaveMaskBox = 1044;
constexpr int kPaneItem = 1076, kPixelSizeText = 1097, kMemoryText = 1098;
constexpr int kPaneSize = 122;

// The kinds the open dialog lists, each with the message that names it.
struct OpenKind {
  OSType type;
  SInt16 name_message;
};
constexpr OpenKind kOpenKinds[8] = {{FOURCC("RIFF"), 105}, {FOURCC("TIFF"), 106}, {FOURCC("PICT"), 107},
                                    {FOURCC("8BIM"), 108}, {FOURCC("8BPS"), 208}, {FOURCC("BMP "), 109},
                                    {FOURCC("PCX "), 110}, {FOURCC("TPIC"), 111}};

// The save dialog's type list: the entries of its type combo, in order,
// and the format each entry saves in.
struct SaveType {
  OSType type;
  SInt16 format;
};
// The position in this table is the combo's entry number. save_entry_of, refresh_save_boxes and
// offer_save_dialog_types rely on the same order, so a new format has to be placed once, here.
constexpr SaveType kSaveTypes[8] = {{FOURCC("RIFF"), kFormatNative}, {FOURCC("TIFF"), kFormatTiff},
                                    {FOURCC("PICT"), kFormatPict},   {FOURCC("8BPS"), kFormatPhotoshop},
                                    {FOURCC("BMP "), kFormatBmp},    {FOURCC("PCX "), kFormatPcx},
                                    {FOURCC("TPIC"), kFormatTarga},  {FOURCC("EPSF"), kFormatEps}};

// The entry a format preselects (a resource-form Photoshop document: the Photoshop entry).
int save_entry_of(SInt16 format) {
  if (format == kFormatPhotoshopResource) format = kFormatPhotoshop;
  for (int i = 0; i < 8; i++)
    if (kSaveTypes[i].format == format) return i;
  // A format without an entry preselects the first one, the native format.
  return 0;
}

bool is_photoshop(SInt16 format) { return format == kFormatPhotoshop || format == kFormatPhotoshopResource; }

// set tells a chosen folder from none yet, which the path alone cannot do: path_to_spec gives an
// empty folder for a file directly under the root.
struct Folder {
  bool set = false;
  std::string path;
};
Folder open_folder, save_folder;

// The save dialog while it is shown: its window and parameter record.
HWND save_window = nullptr;
// Points into the running dialog's record, so run_save_dialog clears it as soon as the dialog
// returns.
const VxFileDialogParams* save_params = nullptr;

// A reply of the open dialog as the information pane shows it.
struct PaneReply {
  // The default comparison covers these three fields, so a reply counts as already shown only if
  // validity, type and path are all the same.
  bool good = false;
  OSType type = 0;
  std::string path;
  bool operator==(const PaneReply& o) const = default;
};

// State of one open dialog. It is reset when the dialog starts and copied out when it ends;
// finished makes the hook ignore later messages.
struct OpenDialogState {
  bool finished = false;
  bool browse_requested = false;
  bool following_list = false;  // the hook's own OK, to read the file the list shows
  HWND dialog = nullptr;
  VxFileDialogParams* params = nullptr;
  std::string browse_folder;
  PaneReply reply, shown;
  bool shown_valid = false;
  RECT pane{};
  // What the pane shows for `shown`.
  bool known_kind = false;
  SInt16 height = 0, width = 0;
} open_state;

std::string message_text(SInt16 n) {
  Str255 s;
  GetIndString(s, res::string_list::message, n);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Splits a path into volume, directory and name, and gives the folder as text: /Pics/a.tif gives
// /Pics. The name is cut to the 63 characters an FSSpec holds. A false return can leave spec
// partly filled.
bool path_to_spec(const std::string& path, FSSpec* spec, std::string* folder) {
  if (path.empty()) return false;
  Str255 name;
  if (vx_path_to_location(path, &spec->vRefNum, &spec->parID, name) != noErr) return false;
  spec->name[0] = UInt8(std::min<int>(name[0], 63));
  std::memcpy(spec->name + 1, name + 1, spec->name[0]);
  size_t slash = path.find_last_of('/');
  *folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  return true;
}

bool reply_to_spec(const SFReply& reply, FSSpec* spec, std::string* folder) {
  return path_to_spec(vx_sf_reply_path(reply), spec, folder);
}

// ---- the save dialog's boxes

void set_box(HWND dlg, int item, bool on, bool enabled) {
  CheckDlgButton(dlg, item, on ? 1 : 0);
  if (HWND box = GetDlgItem(dlg, item)) EnableWindow(box, enabled);
}

// The combo's selection picks the format; the boxes follow it: "Uncompressed"
// for the native format; "Save Mask" for Photoshop, always on for the native format.
void refresh_save_boxes(HWND dlg) {
  SaveDialogState& s = save_dialog_state;
  s.refresh_needed = false;
  // -1 means no entry is known, which is also what the combo answers without a selection; the
  // range test below then keeps the present format.
  int entry = -1;
  if (GetDlgItem(dlg, kSfTypeCombo)) {
    entry = int(SendDlgItemMessage(dlg, kSfTypeCombo, CB_GETCURSEL, 0, 0));
  } else if (save_params != nullptr) {
    entry = save_params->typeIndex;  // a dialog without the combo keeps its choice in the record
  }
  if (entry >= 0 && entry < 8) s.format = kSaveTypes[entry].format;
  bool native = s.format == kFormatNative;
  set_box(dlg, kUncompressedBox, native && s.uncompressed, native);
  // For the native format the box shows ticked but dimmed, and s.save_mask is not changed, so the
  // user's own choice comes back when a Photoshop entry is picked.
  set_box(dlg, kSaveMaskBox, native || (is_photoshop(s.format) && s.save_mask), is_photoshop(s.format));
}

// ---- the open dialog's information pane

bool is_open_kind(OSType type, SInt16* name_message) {
  for (const OpenKind& k : kOpenKinds)
    if (k.type == type) {
      *name_message = k.name_message;
      return true;
    }
  return false;
}

void probe_size(OSType type, SInt16 ref, const FSSpec* file, SInt16* height, SInt16* width) {
  *height = *width = 0;
  switch (type) {
    case FOURCC("RIFF"):
      // A failed header read may have filled in one of the values, so both are set back to zero.
      if (!read_riff_header_size(ref, height, width)) *height = *width = 0;
      break;
    case FOURCC("TIFF"): read_tiff_size(ref, height, width); break;
    case FOURCC("PICT"): read_pict_frame(ref, height, width); break;
    case FOURCC("8BIM"): probe_psd_file(ref, file, true, height, width); break;
    case FOURCC("8BPS"): probe_psd_file(ref, file, false, height, width); break;
    case FOURCC("BMP "): probe_bmp_size(ref, height, width); break;
    case FOURCC("PCX "): probe_pcx_size(ref, height, width); break;
    case FOURCC("TPIC"): probe_targa_size(ref, height, width); break;
  }
}

// Takes in what the pane shows for the reply: the pixel size and kind
// when it names a picture file that opens, empty texts otherwise.
void take_pane_reply(HWND dialog) {
  OpenDialogState& s = open_state;
  // The reply is recorded before the file is probed, so a file that will not open is not tried
  // again at each repaint.
  s.shown = s.reply;
  s.shown_valid = true;
  s.known_kind = false;
  s.height = s.width = 0;
  SInt16 kind_message = 0;
  FSSpec spec{};
  std::string folder;
  SInt16 ref = 0;
  // The tests run from cheap to costly, and the file is opened last: ref needs closing only inside
  // this branch.
  if (s.reply.good && is_open_kind(s.reply.type, &kind_message) && path_to_spec(s.reply.path, &spec, &folder) &&
      HOpen(spec.vRefNum, spec.parID, spec.name, fsRdPerm, &ref) == noErr) {
    probe_size(s.reply.type, ref, &spec, &s.height, &s.width);
    FSClose(ref);
    s.known_kind = true;
  }
  if (!s.known_kind) {
    SetDlgItemText(dialog, kPixelSizeText, "");
    SetDlgItemText(dialog, kMemoryText, "");
    return;
  }
  char text[300];
  std::snprintf(text, sizeof text, message_text(res::message::pixel_size).c_str(), int(s.height), int(s.width));
  SetDlgItemText(dialog, kPixelSizeText, text);
  // Four bytes a pixel, rounded up to whole kilobytes: 100 by 101 pixels take 40,400 bytes and
  // show as 40.
  long kilobytes = long((SInt32(s.height) * 4 * SInt32(s.width) + 1023) / 1024);
  std::snprintf(text, sizeof text, message_text(res::message::memory_size).c_str(), kilobytes);
  std::string memory = std::string(text) + "  " + message_text(kind_message);
  SetDlgItemText(dialog, kMemoryText, memory.c_str());
}

}  // namespace

void show_open_file_info(HWND dialog, HWND item, HDC dc) {
  (void)item;
  OpenDialogState& s = open_state;
  // A reply already shown is not probed again; the pane is painted from what it found.
  if (!s.shown_valid || !(s.reply == s.shown)) take_pane_reply(dialog);
  RECT r = s.pane;
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &r, white);
  FrameRect(dc, &r, black);
  DeleteObject(white);
  DeleteObject(black);
  // With no known kind the pane stays an empty white frame.
  if (!s.known_kind) return;
  // The picture area is one pixel smaller on each side, so drawing does not cover the frame.
  RECT box{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  FSSpec spec{};
  std::string folder;
  bool drawn = path_to_spec(s.shown.path, &spec, &folder) &&
               draw_file_thumbnail(spec.vRefNum, spec.parID, spec.name, dc, &box);
  // A file that yields no thumbnail gets a centred text in its place; the size and kind texts stay
  // as they were set.
  if (!drawn) {
    std::string none = message_text(res::message::no_preview);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, none.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

// Hook of the open dialog. A name picked in the list makes it send OK to the dialog itself, catch
// the file check that follows and refuse it, so the dialog stays open while the pane learns the
// full path. A return of 1 means the message was dealt with here.
UINT STDWINFILTER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  OpenDialogState& s = open_state;
  if (message == kSfInitDialog) {
    s = OpenDialogState{};  // a new dialog
    s.dialog = dialog;
    s.params = reinterpret_cast<VxFileDialogParams*>(lParam);
    s.shown_valid = false;
    if (HWND pane = GetDlgItem(dialog, kPaneItem))
      SetWindowPos(pane, nullptr, 0, 0, kPaneSize, kPaneSize, SWP_NOMOVE | SWP_NOZORDER);
    return 0;
  }
  // Also lets the OK sent for the Browse button pass straight through to the dialog, since
  // finished is set before it is sent.
  if (s.finished) return 0;
  if (message == WM_DRAWITEM) {
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // Focus and selection changes are left out; the pane is painted only on a request to draw it
    // whole.
    if (di == nullptr || int(di->CtlID) != kPaneItem || !(di->itemAction & ODA_DRAWENTIRE)) return 0;
    s.pane = di->rcItem;
    show_open_file_info(dialog, di->hwndItem, di->hDC);
    return 1;
  }
  if (message == WM_COMMAND) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND name_box = GetDlgItem(dialog, kSfNameBox);
    // OK counts as the end only with the focus in the name box. The hook's own OK is sent while
    // the focus is elsewhere, so it does not end the hook's work.
    if (id == IDOK && name_box != nullptr && GetFocus() == name_box) s.finished = true;
    if (id == IDCANCEL) s.finished = true;
    if (id == kBrowseButton && s.params != nullptr) {
      // Any name ends the dialog: the browser picks the file in its folder.
      s.finished = s.browse_requested = true;
      s.browse_folder = s.params->folder;
      // With the existence checks off and validation skipped, the dialog closes whatever the name
      // box holds.
      s.params->flags = (s.params->flags & ~(kSfFileMustExist | kSfPathMustExist)) | kSfNoValidate;
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return 1;
    }
    if (id == kSfNameBox && code == EN_CHANGE && name_box != nullptr && GetFocus() != name_box &&
        s.params != nullptr) {
      // The name came from the file list: the dialog's own OK tells the
      // file it names, and the pane follows it.
      DWORD checks = s.params->flags;
      s.params->flags &= ~(kSfFileMustExist | kSfPathMustExist);
      // SendMessage returns after the dialog has handled the OK, so the flag and the relaxed
      // checks apply to that one message and are restored at once.
      s.following_list = true;
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      s.following_list = false;
      s.params->flags = checks;
    }
    return 0;
  }
  if (message == kSfFileOkMessage && s.following_list) {
    const auto* params = reinterpret_cast<const VxFileDialogParams*>(lParam);
    PaneReply r;
    if (params != nullptr && !params->fileName.empty()) {
      // The root folder already ends in a slash, so it is handled apart: / and a.tif give /a.tif,
      // not //a.tif.
      r.path = params->folder == "/" ? "/" + params->fileName : params->folder + "/" + params->fileName;
      FSSpec spec{};
      std::string folder;
      FInfo info{};
      r.good = path_to_spec(r.path, &spec, &folder) && HGetFInfo(spec.vRefNum, spec.parID, spec.name, &info) == noErr;
      r.type = r.good ? info.fdType : 0;
    }
    s.reply = r;
    // The pane is repainted only for a changed reply, so picking the same file again does not
    // reload its thumbnail.
    if (!(s.reply == s.shown) || !s.shown_valid)
      if (HWND pane = GetDlgItem(dialog, kPaneItem)) InvalidateRect(pane, nullptr, FALSE);
    return 1;  // not the dialog's answer: it stays open
  }
  return 0;
}

UINT STDWINSAVEFILTER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SaveDialogState& s = save_dialog_state;
  if (message == kSfInitDialog) {
    save_window = dialog;
    save_params = reinterpret_cast<const VxFileDialogParams*>(lParam);
    // The document's format is the entry shown first.
    if (lParam != 0) reinterpret_cast<VxFileDialogParams*>(lParam)->typeIndex = save_entry_of(s.format);
    s.refresh_needed = true;
    return 0;
  }
  // Messages from another window, or from before the init message, are ignored.
  if (dialog == nullptr || dialog != save_window) return 0;
  // Init just marks the boxes as stale; the first later message from the dialog brings them up to
  // date, reading the entry selected by then.
  if (s.refresh_needed) refresh_save_boxes(dialog);
  if (message == WM_COMMAND) {
    int id = LOWORD(wParam);
    bool native = s.format == kFormatNative;
    // The state is flipped first and the box then drawn from it, so save_dialog_state stays the
    // one source of the tick.
    if (id == kUncompressedBox && native) {
      s.uncompressed = !s.uncompressed;
      set_box(dialog, kUncompressedBox, s.uncompressed, true);
    } else if (id == kSaveMaskBox && is_photoshop(s.format)) {
      s.save_mask = !s.save_mask;
      set_box(dialog, kSaveMaskBox, s.save_mask, true);
    } else if (id == kSfTypeCombo) {
      // The selection is the combo's already: the boxes follow it now.
      s.refresh_needed = true;
      refresh_save_boxes(dialog);
    }
  }
  return 0;
}

// Loops until a file is chosen or the dialog is cancelled. Cancelling the browser returns to the
// dialog instead of ending the call.
Boolean run_open_dialog(FSSpec* chosen) {
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::open_picture_prompt);
  OSType types[8];
  for (int i = 0; i < 8; i++) types[i] = kOpenKinds[i].type;
  for (;;) {
    if (open_folder.set) vx_sf_set_folder(open_folder.path);
    SFReply reply;
    open_state = OpenDialogState{};
    SFPGetFile(Point{80, 80}, prompt, nullptr, 8, types, nullptr, &reply, kOpenTemplate, STDWINFILTER);
    // The result is copied and the shared state cleared, so no handle or record pointer of the
    // closed dialog stays behind.
    const OpenDialogState s = open_state;
    open_state = OpenDialogState{};
    std::string path;
    if (s.browse_requested) {
      // The browser picks in the dialog's folder; cancelled, the dialog comes back there.
      std::string folder = s.browse_folder;
      SInt16 vol = 0;
      SInt32 dir = 0;
      Str255 probe;
      WDPBRec wd;
      wd.ioWDProcID = FOURCC("QVE5");
      // The x stands in for a file name, because the call splits a full file path; only the volume
      // and directory are used.
      bool located = vx_path_to_location(folder + "/x", &vol, &dir, probe) == noErr;
      wd.ioVRefNum = vol;
      wd.ioWDDirID = dir;
      Str255 name;
      // The order matters: the working directory is opened only for a folder that was found, and
      // the browser runs only in an opened one. A failure at any step, or an empty name, shows the
      // dialog again in that folder.
      if (!located || PBOpenWD(&wd, false) != noErr || !browse_image_files(wd.ioVRefNum, name) || name[0] == 0) {
        open_folder = Folder{true, folder};
        continue;
      }
      path = folder + "/" + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    } else {
      if (!reply.good) return false;
      path = vx_sf_reply_path(reply);
    }
    std::string folder;
    // open_folder is updated only after this succeeds, so a path that cannot be resolved does not
    // replace the remembered folder.
    if (!path_to_spec(path, chosen, &folder)) return false;
    open_folder = Folder{true, folder};
    return true;
  }
}

void offer_save_dialog_types() {
  OSType types[8];
  for (int i = 0; i < 8; i++) types[i] = kSaveTypes[i].type;
  vx_sf_set_save_types(types, 8);
}

Boolean run_save_dialog(ConstStringPtr default_name, FSSpec* chosen, const PictureRecord* picture) {
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::save_picture_prompt);
  // A picture that has a file is saved again beside it by default.
  const std::string own_folder =
      picture && picture->has_file ? vx_location_to_path(picture->file_volume, picture->file_directory, nullptr)
                                   : std::string();
  // The picture's own folder comes first, then the last save folder, then the last open folder.
  // With none of them the dialog's folder is not set here.
  if (!own_folder.empty()) {
    vx_sf_set_folder(own_folder);
  } else if (save_folder.set) {
    vx_sf_set_folder(save_folder.path);
  } else if (open_folder.set) {
    vx_sf_set_folder(open_folder.path);
  }
  offer_save_dialog_types();
  SFReply reply;
  SFPPutFile(Point{80, 80}, prompt, default_name, nullptr, &reply, kSaveTemplate, STDWINSAVEFILTER);
  save_window = nullptr;
  save_params = nullptr;
  if (!reply.good) return false;
  std::string folder;
  if (!reply_to_spec(reply, chosen, &folder)) return false;
  // Remembered only for an accepted reply, so a cancelled save leaves the earlier folder in force.
  save_folder = Folder{true, folder};
  return true;
}
