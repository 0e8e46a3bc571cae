// Shared inside Standard File.
#pragma once
#include <string>
#include <vector>

#include "platform/host/answers.h"
#include "platform/stdfile/sf_dialogs.h"

namespace sf {
struct Request {
  bool save = false;
  std::string prompt;
  std::string defaultName;
  FileFilterProcPtr filter = nullptr;
  std::vector<OSType> types;
  DlgHookProcPtr dlgHook = nullptr;
  VxFileDialogHook winHook = nullptr;
  SInt16 templateID = 0;
  OSType saveType = 0;  // the kit's type for this save dialog (0: none)
  std::vector<OSType> saveTypes;  // the program's type list for this save dialog (empty: none)
};
// The save types set for the next save dialog, taken once.
std::vector<OSType> take_save_types();
// The extension of a type in the kit's table ("" when none).
std::string extension_of(OSType type);
// The type of a type-list entry that stands for one type (0: none).
OSType entry_type(const Request& rq, int index);
// A save dialog's name after its type changed: a known extension becomes the type's.
std::string with_type_extension(const std::string& name, OSType type);
// The folders (".." first unless at the root) and the listed files of a folder, sorted.
void list_folder(const Request& listing, const std::string& folder, std::vector<std::string>* folders,
                 std::vector<std::string>* files);
// The name with the save type's extension added when it has none.
std::string with_extension(const std::string& name, OSType type);
// The file's type as the Finder info (or its extension) gives it.
OSType type_of(const std::string& hostPath);
// Whether the open dialog lists the file.
bool shown(const Request& rq, const std::string& folder, const std::string& name);
// Fills a good reply for a file in a folder (the file need not exist for a save).
bool make_reply(const std::string& folder, const std::string& name, bool mustExist, SFReply* reply);
bool split(const std::string& path, std::string* folder, std::string* name);
std::string& current_folder();
// The interactive dialog; answers the chosen path or "" when cancelled.
std::string run_dialog(const Request& rq, VxFileDialogParams* params);
// The type list's entries: the types each lets through, and their captions.
void type_choices(const Request& rq, std::vector<std::vector<OSType>>* choices, std::vector<std::string>* names);
std::string caption_of(OSType t);
// Whether the Windows template of the request's dialog id exists.
bool template_exists(const Request& rq);
// The dialog built from its Windows template, its hook given the template's
// items; `answer` (already taken) answers it or lets the script work it.
// Answers the chosen path or "" when cancelled.
std::string run_template_dialog(const Request& rq, VxFileDialogParams* params, HostAnswerResult result,
                                const HostAnswer& answer);
UINT send_hook(const Request& rq, UINT msg, WPARAM w, LPARAM l);
// The Windows window the hook is given: the file dialog's, while it is shown.
void set_hook_window(HWND hwnd);
}  // namespace sf
