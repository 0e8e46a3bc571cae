// The file dialog as a Windows dialog box made from the program's template:
// the dialog procedure does the common dialog's part (lists, type combo,
// name box, OK) after the hook has seen each message.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/kit/session.h"
#include "platform/stdfile/sf_internal.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/msgbox.h"
#include "platform/win/window.h"

namespace sf {
namespace {

enum : int { kFolderText = 1088, kDriveCombo = 1137 };
constexpr UINT kApplyAnswer = WM_USER + 0x200;  // posted: put the queued file into the dialog and press OK

struct State {
  const Request* rq = nullptr;
  VxFileDialogParams* params = nullptr;
  HWND dlg = nullptr;
  std::string folder;
  std::vector<std::vector<OSType>> choices;
  std::vector<std::string> folder_names, file_names;
  Request listing;          // the request with the chosen types
  std::string answer_path;  // a queued file answer, applied once the dialog stands
  std::string chosen;
};
State* g_state = nullptr;

HINSTANCE template_instance() { return vx_kit_session_started() ? vx_kit_session().instance : nullptr; }

HWND owner_window() {
  HWND f = vx_kit_session_started() ? vx_kit_session().frame : nullptr;
  return f && IsWindow(f) ? f : nullptr;
}

LPCSTR template_name(const Request& rq) { return MAKEINTRESOURCE(UINT(UInt16(rq.templateID))); }

std::string join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string parent_of(const std::string& folder) {
  size_t slash = folder.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string item_text(HWND dlg, int id) {
  char buf[256] = {};
  GetDlgItemText(dlg, id, buf, sizeof buf);
  return buf;
}

// The hook sees the command as the common dialog hands it on: the control's
// notification in the high word of wParam.
UINT hook_command(State& s, WPARAM w, LPARAM l) {
  WPARAM packed = WPARAM(MAKELONG(LOWORD(w), HIWORD(uintptr_t(l))));
  return send_hook(*s.rq, WM_COMMAND, packed, l);
}

void fill_list(HWND dlg, int id, const std::vector<std::string>& rows) {
  SendDlgItemMessage(dlg, id, LB_RESETCONTENT, 0, 0);
  for (const std::string& r : rows) SendDlgItemMessage(dlg, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.c_str()));
  if (HWND c = GetDlgItem(dlg, id)) UpdateWindow(c);
}

void show_folder(State& s, const std::string& folder) {
  s.folder = folder;
  s.params->folder = folder;
  list_folder(s.listing, folder, &s.folder_names, &s.file_names);
  fill_list(s.dlg, kSfFolderList, s.folder_names);
  fill_list(s.dlg, kSfFileList, s.file_names);
  SetDlgItemText(s.dlg, kFolderText, folder.c_str());
}

// The name box changed under the program's hand: it tells as typing would.
void set_name(State& s, const std::string& name) {
  SetDlgItemText(s.dlg, kSfNameBox, name.c_str());
  s.params->fileName = name;
  HWND box = GetDlgItem(s.dlg, kSfNameBox);
  SendMessage(s.dlg, WM_COMMAND, WPARAM(kSfNameBox), MAKELPARAM(LOWORD(reinterpret_cast<uintptr_t>(box)), EN_CHANGE));
}

// `picked`: the user chose the type, so a save dialog's name takes its extension.
void choose_type(State& s, int index, bool picked) {
  if (index < 0 || size_t(index) >= s.choices.size()) return;
  s.params->typeIndex = index;
  s.listing.types = s.choices[size_t(index)];
  SendDlgItemMessage(s.dlg, kSfTypeCombo, CB_SETCURSEL, WPARAM(index), 0);
  show_folder(s, s.folder);
  if (picked && s.rq->save && s.listing.types.size() == 1) {
    std::string name = item_text(s.dlg, kSfNameBox);
    std::string renamed = with_type_extension(name, s.listing.types[0]);
    if (renamed != name) set_name(s, renamed);
  }
}

void press(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  SendMessage(dlg, WM_COMMAND, WPARAM(id), MAKELPARAM(LOWORD(reinterpret_cast<uintptr_t>(c)), BN_CLICKED));
}

void refuse(const State& s, const std::string& why) {
  vx_log("stdfile", "dialog " + std::to_string(s.rq->templateID) + ": " + why);
  MessageBeep(0);
}

// OK: a folder is entered; a file is checked and offered to the hook's file-OK.
void ok_pressed(State& s) {
  std::string name = item_text(s.dlg, kSfNameBox);
  s.params->fileName = name;
  if (name.empty() && (s.params->flags & kSfNoValidate)) {
    // Nothing to check: the hook answers for the dialog as it is.
    if (send_hook(*s.rq, kSfFileOkMessage, 0, reinterpret_cast<LPARAM>(s.params))) return;
    s.chosen.clear();
    EndDialog(s.dlg, IDOK);
    return;
  }
  if (name.empty()) return refuse(s, "no name");
  std::string path = name[0] == '/' ? name : join(s.folder, name);
  std::string folder, leaf;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    show_folder(s, path);
    set_name(s, "");
    return;
  }
  if (!split(path, &folder, &leaf)) return refuse(s, "not a file name: " + name);
  bool folder_ok = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if ((s.params->flags & kSfPathMustExist) && !folder_ok) return refuse(s, "no folder " + folder);
  bool exists = ::stat(path.c_str(), &st) == 0;
  if ((s.params->flags & kSfFileMustExist) && !exists) return refuse(s, "no file " + path);
  if (folder != s.folder && folder_ok) show_folder(s, folder);
  s.params->fileName = leaf;
  if (send_hook(*s.rq, kSfFileOkMessage, 0, reinterpret_cast<LPARAM>(s.params))) {
    vx_log("stdfile", "dialog " + std::to_string(s.rq->templateID) + ": the hook refused " + path);
    return;
  }
  s.chosen = path;
  EndDialog(s.dlg, IDOK);
}

// The common dialog's own part of a command the hook left to it.
void command(State& s, int id, WORD code) {
  switch (id) {
    case IDOK: ok_pressed(s); break;
    case IDCANCEL: EndDialog(s.dlg, IDCANCEL); break;
    case kSfFileList: {
      LRESULT row = SendDlgItemMessage(s.dlg, kSfFileList, LB_GETCURSEL, 0, 0);
      if (row < 0 || size_t(row) >= s.file_names.size()) break;
      if (code == LBN_SELCHANGE) set_name(s, s.file_names[size_t(row)]);
      if (code == LBN_DBLCLK) press(s.dlg, IDOK);
      break;
    }
    case kSfFolderList:
      if (code == LBN_DBLCLK) {
        LRESULT row = SendDlgItemMessage(s.dlg, kSfFolderList, LB_GETCURSEL, 0, 0);
        if (row < 0 || size_t(row) >= s.folder_names.size()) break;
        const std::string& n = s.folder_names[size_t(row)];
        show_folder(s, n == ".." ? parent_of(s.folder) : join(s.folder, n));
      }
      break;
    case kSfTypeCombo:
      if (code == CBN_SELCHANGE)
        choose_type(s, int(SendDlgItemMessage(s.dlg, kSfTypeCombo, CB_GETCURSEL, 0, 0)), true);
      break;
    case kSfNameBox:
      if (code == EN_CHANGE) s.params->fileName = item_text(s.dlg, kSfNameBox);
      break;
  }
}

void init_dialog(State& s, HWND dlg) {
  s.dlg = dlg;
  set_hook_window(dlg);
  std::vector<std::string> names;
  type_choices(*s.rq, &s.choices, &names);
  for (const std::string& n : names)
    SendDlgItemMessage(dlg, kSfTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
  SendDlgItemMessage(dlg, kDriveCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("/"));
  SendDlgItemMessage(dlg, kDriveCombo, CB_SETCURSEL, 0, 0);
  SendDlgItemMessage(dlg, kSfNameBox, EM_LIMITTEXT, 255, 0);
  if (!s.choices.empty()) {
    s.listing.types = s.choices[0];
    SendDlgItemMessage(dlg, kSfTypeCombo, CB_SETCURSEL, 0, 0);
  }
  show_folder(s, s.params->folder);
  SetDlgItemText(dlg, kSfNameBox, s.params->fileName.c_str());
  int before = s.params->typeIndex;
  send_hook(*s.rq, kSfInitDialog, 0, reinterpret_cast<LPARAM>(s.params));
  // The hook may choose the type shown first.
  if (s.params->typeIndex != before) choose_type(s, s.params->typeIndex, false);
  if (!s.answer_path.empty()) PostMessage(dlg, kApplyAnswer, 0, 0);
}

void apply_answer(State& s) {
  std::string folder, name;
  if (!split(s.answer_path, &folder, &name)) {
    vx_log("stdfile", "not a file path: " + s.answer_path);
    return;
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && folder != s.folder) show_folder(s, folder);
  set_name(s, folder == s.folder ? name : s.answer_path);
  press(s.dlg, IDOK);
}

BOOL file_dialog_proc(HWND dlg, UINT m, WPARAM w, LPARAM l) {
  State* sp = g_state;
  if (!sp) return FALSE;
  State& s = *sp;
  switch (m) {
    case WM_INITDIALOG: init_dialog(s, dlg); return TRUE;
    // Shown: the hook's first chance to work on the dialog as it stands.
    case WM_SHOWWINDOW:
      if (w) send_hook(*s.rq, m, w, l);
      return FALSE;
    case WM_DRAWITEM: return send_hook(*s.rq, m, w, l) ? TRUE : FALSE;
    case WM_COMMAND:
      if (hook_command(s, w, l)) return TRUE;
      command(s, int(LOWORD(w)), HIWORD(uintptr_t(l)));
      return TRUE;
    case kApplyAnswer: apply_answer(s); return TRUE;
  }
  return FALSE;
}

}  // namespace

bool template_exists(const Request& rq) {
  return rq.templateID && vx_find_dialog_template(template_instance(), template_name(rq), nullptr);
}

std::string run_template_dialog(const Request& rq, VxFileDialogParams* params, HostAnswerResult result,
                                const HostAnswer& answer) {
  State s;
  s.rq = &rq;
  s.listing = rq;
  s.params = params;
  VxTakenAnswer first;
  first.result = result;
  first.answer = answer;
  if (result == HostAnswerResult::Answered && answer.kind == HostAnswerKind::File) {
    s.answer_path = answer.text;
    if (!s.answer_path.empty() && s.answer_path[0] != '/') s.answer_path = join(params->folder, s.answer_path);
    // Whatever keeps the dialog open after the file was tried cancels it.
    first.answer = HostAnswer{};
    first.answer.kind = HostAnswerKind::Cancel;
  }
  // A file answered while the dialog stays open (a check refused the last one).
  first.other = [&s](HWND, const HostAnswer& a) {
    if (a.kind != HostAnswerKind::File) return false;
    s.answer_path = a.text.empty() || a.text[0] == '/' ? a.text : join(s.folder, a.text);
    if (s.answer_path.empty()) {
      press(s.dlg, IDCANCEL);
      return true;
    }
    apply_answer(s);
    return true;
  };
  State* outer = g_state;
  g_state = &s;
  int r = vx_dialog_box_answered(template_instance(), template_name(rq), owner_window(), file_dialog_proc,
                                 reinterpret_cast<LPARAM>(&s), &first);
  g_state = outer;
  set_hook_window(nullptr);
  return r == IDOK ? s.chosen : "";
}

}  // namespace sf

HWND vx_sf_window() { return sf::g_state ? sf::g_state->dlg : nullptr; }
