// SFGetFile, SFPutFile and their SFP forms: the answer queue first, then the dialog.
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>

#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "platform/kit/filenames.h"
#include "platform/stdfile/sf_internal.h"

namespace {
using namespace sf;

// A Pascal string keeps its length in byte 0 and its text from byte 1. A null pointer reads as an
// empty string, so a caller may leave out the prompt or the default name.
std::string pstr(ConstStringPtr p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : ""; }

// The cast keeps bytes above 127 from reaching tolower as negative numbers, for which its result
// is undefined.
std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The remembered folder wins: the one of the last good reply, or the one given to
// vx_sf_set_folder. While it is empty the process's working directory is used, and "/" when that
// cannot be read.
std::string start_folder() {
  if (!current_folder().empty()) return current_folder();
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// Clears the reply, gets a path from a queued answer, the template dialog or run_dialog, then puts
// it through one common set of checks that ends in make_reply. Each early return therefore leaves
// a reply that is not good.
void run(const Request& rq, SFReply* reply) {
  *reply = SFReply{};
  VxFileDialogParams params;
  params.save = rq.save;
  params.templateID = rq.templateID;
  params.folder = start_folder();
  params.fileName = rq.defaultName;
  params.flags = kSfPathMustExist | (rq.save ? 0 : kSfFileMustExist);
  std::string what = std::string(rq.save ? "save file" : "open file") + ": " + rq.prompt;
  if (rq.save) what += " (" + rq.defaultName + ")";
  HostAnswer a;
  std::string path;
  // With the prompt "Save as:" and the name "Notes", the queue is asked about "save file: Save as:
  // (Notes)".
  HostAnswerResult taken = host_take_answer(what, &a);
  if (taken == HostAnswerResult::Unanswered) return;
  if (template_exists(rq)) {
    // The template's buttons say OK: a button named as the stand-in's own
    // dialog names it, or by its id, presses that button.
    if (a.kind == HostAnswerKind::Button) {
      std::string b = lower(a.text);
      int id = std::atoi(b.c_str());
      // A title such as "Save" gives 0 from atoi and is mapped to IDOK here, while "1136" becomes
      // item 1136. Other titles keep id 0 and are passed on as buttons.
      if (b == "save" || b == "open") id = IDOK;
      if (id > 0) {
        a.kind = HostAnswerKind::Item;
        a.item = id;
      }
    }
    path = run_template_dialog(rq, &params, taken, a);
    taken = HostAnswerResult::Unanswered;  // done: the checks below follow
  } else if (rq.templateID) {
    vx_log("stdfile", "no Windows template " + std::to_string(rq.templateID) + ": the stand-in's own dialog");
  }
  switch (taken) {
    case HostAnswerResult::Unanswered: break;
    case HostAnswerResult::Interactive: path = run_dialog(rq, &params); break;
    case HostAnswerResult::Answered:
      // The hook sees the dialog open, then the answer as the button it names.
      send_hook(rq, kSfInitDialog, 0, reinterpret_cast<LPARAM>(&params));
      if (a.kind == HostAnswerKind::Button && rq.save && !rq.defaultName.empty() &&
          (lower(a.text) == "save" || lower(a.text) == "ok")) {
        // Save under the name offered, in the folder shown.
        a.kind = HostAnswerKind::File;
        a.text = params.folder + "/" + rq.defaultName;
      }
      // As a Cancel the answer skips the button block and reaches the IDCANCEL command further
      // down.
      if (a.kind == HostAnswerKind::Button && lower(a.text) == "cancel") a.kind = HostAnswerKind::Cancel;
      if (a.kind == HostAnswerKind::Button || a.kind == HostAnswerKind::Item) {
        int id = a.kind == HostAnswerKind::Item ? a.item : std::atoi(a.text.c_str());
        std::string b = lower(a.text);
        if (a.kind == HostAnswerKind::Button && id <= 0 && b != "ok" && b != "open" && b != "save")
          host_answer_does_not_fit(a, "the " + what.substr(0, what.find(':')) + " dialog has no button \"" + a.text + "\"");
        if (id > 0) send_hook(rq, WM_COMMAND, WPARAM(id), 0);
        if (id != IDOK) return;
        vx_log("stdfile", what + ": OK without a file, cancelled");
        return;
      }
      if (a.kind != HostAnswerKind::File || a.text.empty()) {
        send_hook(rq, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      path = a.text;
      // An empty answer has returned above, so path[0] exists. With "/docs" shown, "a.txt" becomes
      // "/docs/a.txt".
      if (path[0] != '/') path = start_folder() + "/" + path;  // relative to the folder shown
      {
        std::string folder, name;
        if (!split(path, &folder, &name)) {
          vx_log("stdfile", what + ": not a file path: " + path);
          return;
        }
        // Set before the hook is called, because the file-OK message hands it this record to read
        // the folder and name from.
        params.folder = folder;
        params.fileName = name;
      }
      // The file-OK message goes out only if the hook answered 0 to IDOK. A refusal of either one
      // leaves the reply not good.
      if (send_hook(rq, WM_COMMAND, IDOK, 0) || send_hook(rq, kSfFileOkMessage, 0, reinterpret_cast<LPARAM>(&params))) {
        vx_log("stdfile", what + ": the hook refused " + path);
        return;
      }
      break;
  }
  if (path.empty()) return;
  std::string folder, name;
  if (!split(path, &folder, &name)) return;
  // A hook may have lifted the checks (an open dialog then answers any name).
  bool must_exist = (params.flags & kSfFileMustExist) != 0;
  // A typed or queued name must pass the same type list and filter as the files in the list.
  // Without a type list or filter shown() accepts any name, and make_reply then catches a missing
  // file.
  if (!rq.save && must_exist && !shown(rq, folder, name)) {
    vx_log("stdfile", what + ": " + path + " is not one of the files offered");
    return;
  }
  if (rq.save) {
    // The kit's save type, else the program's chosen entry, names a bare name's extension.
    OSType named = rq.saveType;
    // entry_type gives 0 for an index out of range or an entry of several types, and
    // with_extension then leaves the name alone.
    if (!named && !rq.saveTypes.empty()) named = entry_type(rq, params.typeIndex);
    name = with_extension(name, named);
  }
  if (!make_reply(folder, name, !rq.save && must_exist, reply)) {
    vx_log("stdfile", what + ": cannot use " + path);
    return;
  }
  // make_reply reports an existing file's own type, or 0 for a new file; the kit's save type
  // replaces either.
  if (rq.save && rq.saveType) reply->fType = rq.saveType;
}

Request get_request(ConstStringPtr prompt, FileFilterProcPtr filter, SInt16 numTypes, const OSType* types,
                    DlgHookProcPtr hook) {
  Request rq;
  rq.prompt = pstr(prompt);
  rq.filter = filter;
  // A null list or a count of zero or less leaves the types empty, which shown() takes as no
  // limit.
  for (SInt16 i = 0; types && i < numTypes && numTypes > 0; ++i) rq.types.push_back(types[i]);
  rq.dlgHook = hook;
  return rq;
}

Request put_request(ConstStringPtr prompt, ConstStringPtr origName, DlgHookProcPtr hook) {
  Request rq;
  rq.save = true;
  rq.prompt = pstr(prompt);
  rq.defaultName = pstr(origName);
  rq.dlgHook = hook;
  rq.saveType = vx_kit_take_save_type();
  // Taking the list empties it, so a request must be built once per dialog.
  rq.saveTypes = take_save_types();
  return rq;
}

}  // namespace

void SFGetFile(Point, ConstStringPtr prompt, FileFilterProcPtr fileFilter, SInt16 numTypes, const OSType* typeList,
               DlgHookProcPtr dlgHook, SFReply* reply) {
  if (reply) run(get_request(prompt, fileFilter, numTypes, typeList, dlgHook), reply);
}

void SFPutFile(Point, ConstStringPtr prompt, ConstStringPtr origName, DlgHookProcPtr dlgHook, SFReply* reply) {
  if (reply) run(put_request(prompt, origName, dlgHook), reply);
}

void SFPGetFile(Point, ConstStringPtr prompt, FileFilterProcPtr fileFilter, SInt16 numTypes, const OSType* typeList,
                DlgHookProcPtr dlgHook, SFReply* reply, SInt16 dlgID, VxFileDialogHook filterProc) {
  if (!reply) return;
  Request rq = get_request(prompt, fileFilter, numTypes, typeList, dlgHook);
  rq.templateID = dlgID;
  rq.winHook = filterProc;
  run(rq, reply);
}

void SFPPutFile(Point, ConstStringPtr prompt, ConstStringPtr origName, DlgHookProcPtr dlgHook, SFReply* reply,
                SInt16 dlgID, VxFileDialogHook filterProc) {
  // Leaving before put_request keeps the pending save types for the next save dialog.
  if (!reply) return;
  Request rq = put_request(prompt, origName, dlgHook);
  rq.templateID = dlgID;
  rq.winHook = filterProc;
  run(rq, reply);
}
