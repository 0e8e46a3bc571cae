#include "platform/kit/init_resources.h"

#include <cstdio>
#include <string>

#include "platform/files/files.h"
#include "platform/kit/session.h"
#include "platform/quickdraw/truetype_faces.h"
#include "platform/resources/resources.h"
#include "platform/win/windows.h"

namespace {

SInt16 g_port = 0, g_program = 0;

SInt16 open_beside_program(const char* name) {
  std::string path = vx_find_case_insensitive(vx_program_dir(), name);
  if (path.empty()) return 0;
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  Str255 leaf;
  if (vx_path_to_location(path, &vRefNum, &dirID, leaf) != noErr) return 0;
  SInt16 ref = HOpenResFile(vRefNum, dirID, leaf, fsRdPerm);
  return ref > 0 ? ref : 0;
}

}  // namespace

SInt16 InitResources() {
  if (g_program) return g_program;
  g_port = open_beside_program("ASIPORT.RSR");
  // The system's TrueType fonts are those of its font folder.
  if (g_port) vx_install_truetype_folder(vx_system_dir_host());
  g_program = g_port ? open_beside_program("VELMORIX.RSR") : 0;
  if (g_port && g_program) {
    UseResFile(g_program);
    return g_program;
  }
  vx_kit_close_res_files();
  HINSTANCE inst = vx_kit_session().instance ? vx_kit_session().instance : vx_main_instance();
  char text[256], caption[82];
  if (!LoadString(inst, 1030, text, sizeof text)) std::snprintf(text, sizeof text, "%s", " Could not find or open ASIPORT.RSR or VELMORIX.RSR");
  if (!LoadString(inst, 1029, caption, sizeof caption)) std::snprintf(caption, sizeof caption, "%s", "Debug Str");
  MessageBox(vx_kit_session().frame, text, caption, MB_OK | MB_ICONSTOP);
  return 0;
}

SInt16 vx_kit_port_res_file() { return g_port; }
SInt16 vx_kit_program_res_file() { return g_program; }

void vx_kit_close_res_files() {
  if (g_program) CloseResFile(g_program);
  if (g_port) CloseResFile(g_port);
  g_program = g_port = 0;
}
