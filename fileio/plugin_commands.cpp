/*
 * Loads the library behind a chosen plug-in item, finds its procedure and passes it to the
 * matching runner. The entry is looked up and the run state reset before the plug-ins folder is
 * entered; the library is then loaded, run and freed. The folder guard's destructor leaves the
 * folder again on each return that follows.
 */
#include "fileio/plugin_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fileio/plugin_acquire_run.h"
#include "fileio/plugin_bridge.h"
#include "fileio/plugin_callbacks.h"
#include "fileio/plugin_entries.h"
#include "fileio/plugin_filter_run.h"
#include "fileio/plugin_menus.h"
#include "platform/base/log.h"
#include "platform/files/files.h"
#include "platform/win/module.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

// Modules run with the plug-ins folder as the current folder, the
// process's own too: their file calls are native and resolve against it.
struct InPluginFolder {
  // An open descriptor marks the way back, so the return does not depend on the old folder's path
  // staying the same.
  InPluginFolder() : saved(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    vx_files_set_default_folder(plugin_folder_path);
    if (!plugin_folder_path.empty() && chdir(plugin_folder_path.c_str()) != 0)
      vx_log("plugins", "cannot enter " + plugin_folder_path);
  }
  ~InPluginFolder() {
    vx_files_set_default_folder(vx_program_dir());
    if (saved >= 0) {
      if (fchdir(saved) != 0) vx_log("plugins", "cannot return to the previous folder");
      close(saved);
    }
  }
  // A copy would close the same descriptor twice.
  InPluginFolder(const InPluginFolder&) = delete;
  InPluginFolder& operator=(const InPluginFolder&) = delete;
  int saved;
};

}  // namespace

SInt16 run_plugin(SInt16 kind, SInt16 item, SInt16 menu, Handle recorded) {
  // Acquire and export have fixed menus, so the menu argument counts for filters alone.
  const SInt16 id = kind == kPluginAcquire ? kAcquireMenu : kind == kPluginExport ? kExportMenu : menu;
  PluginEntry* plugin = plugin_entry_at(id, item);
  if (!plugin) {
    vx_log("plugins", "no plug-in at menu " + std::to_string(id) + " item " + std::to_string(item));
    return 1;
  }
  // Clears an abort left from the previous run, which would otherwise stop this one at once.
  plugin_run = PluginRunState{};
  plugin_run.progress_title = kind == kPluginAcquire   ? res::message::acquire
                              : kind == kPluginExport ? res::message::export_title
                                                      : res::message::filter;
  InPluginFolder folder;
  HINSTANCE module = LoadLibrary(plugin->path.c_str());
  // By the old Windows convention, LoadLibrary results up to 32 are error codes, not modules.
  if (reinterpret_cast<uintptr_t>(module) <= 32) return 1;
  char name[32];
  std::snprintf(name, sizeof name, "ENTRYPOINT%d", int(plugin->number));
  const bool eff = plugin->kind == kEffKind;
  // An *.EFF procedure is found by its ordinal, the others by a name such as ENTRYPOINT1.
  FARPROC proc = GetProcAddress(module, eff ? MAKEINTRESOURCE(WORD(plugin->number)) : name);
  auto entry = reinterpret_cast<PluginEntryProc>(proc);
  if (!proc) {
    FreeLibrary(module);
    show_message(res::message::plug_in_library_not_loaded);
    return 1;
  }
  SInt16 result = 1;
  switch (kind) {
    case kPluginAcquire: result = run_acquire_plugin(entry, plugin); break;
    case kPluginExport: result = run_export_plugin(entry, plugin); break;
    default:
      if (eff) {
        // An *.EFF entry answers non-zero when it changed the picture.
        result = run_eff_filter(reinterpret_cast<EffEntryProc>(proc)) != 0 ? 0 : 1;
        break;
      }
      result = run_filter_plugin(entry, plugin, menu, item, recorded);
      break;
  }
  // Must follow the runner's last call into the module, because the entry's code is unloaded with
  // it.
  FreeLibrary(module);
  return result;
}
