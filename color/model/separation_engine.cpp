// Loading and freeing the separation setup and its cube: the setup stays a
// held resource of the separation resource file, the cube a detached,
// locked copy whose cells the tables use, while the tables exist.
#include "color/model/separation_engine.h"

#include "color/model/separation_records.h"
#include "color/model/separation_tables.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/memory_lending.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"

namespace {

constexpr ResType kSetupType = FOURCC("QVEP");
constexpr ResType kCubeType = FOURCC("QVMX");

Handle g_setup = nullptr;  // held resource
Handle g_cube = nullptr;   // detached copy

const uint8_t* bytes_of(Handle h) { return reinterpret_cast<const uint8_t*>(*h); }

enum class Read { ok, missing, no_memory };

// The resource of that type and name in the separation file, its data read
// after the tile pool has lent room for it and for `more` bytes besides.
Read separation_resource(ResType type, ConstStringPtr name, Size more, Handle* out) {
  *out = nullptr;
  if (separation_resource_file <= 0) return Read::missing;
  SetResLoad(false);
  Handle h = Get1NamedResource(type, name);
  SetResLoad(true);
  if (!h) return Read::missing;
  lend_memory(SInt32(SizeResource(h) + more));
  if (!*h) LoadResource(h);
  if (!*h) {
    ReleaseResource(h);
    return Read::no_memory;
  }
  *out = h;
  return Read::ok;
}

bool load_tables(ConstStringPtr setup_name) {
  Handle setup = nullptr;
  const Read got = separation_resource(kSetupType, setup_name, sizeof(SeparationTables), &setup);
  if (got == Read::no_memory) return false;
  SeparationSetup s;
  if (!setup || !read_separation_setup(bytes_of(setup), SInt32(GetHandleSize(setup)), &s)) {
    if (setup) ReleaseResource(setup);
    show_message(res::message::separation_setup_not_found);
    return false;
  }
  HNoPurge(setup);
  const SInt16 inks = (s.flags & kSetupFourInks) ? 4 : 3;
  Handle cube = nullptr;
  if (separation_resource(kCubeType, s.cube_name, sizeof(SeparationTables), &cube) == Read::no_memory) {
    HPurge(setup);
    ReleaseResource(setup);
    return false;
  }
  ColorCube c;
  if (!cube || !read_color_cube(bytes_of(cube), SInt32(GetHandleSize(cube)), inks, &c)) {
    if (cube) ReleaseResource(cube);
    HPurge(setup);
    ReleaseResource(setup);
    show_message(res::message::color_cube_not_found);
    return false;
  }
  DetachResource(cube);
  HLock(cube);
  SInt16* cells = reinterpret_cast<SInt16*>(*cube + kColorCubeHeaderSize);
  if (!build_separation_tables(s, c, cells)) {
    DisposeHandle(cube);
    HPurge(setup);
    ReleaseResource(setup);
    return false;
  }
  g_setup = setup;
  g_cube = cube;
  return true;
}

}  // namespace

Boolean load_separation_setup(ConstStringPtr setup_name) {
  free_separation_tables();
  const SInt16 previous = CurResFile();
  if (separation_resource_file > 0) UseResFile(separation_resource_file);
  const bool ok = load_tables(setup_name);
  UseResFile(previous);
  return ok;
}

void free_separation_tables() {
  dispose_separation_tables();
  if (g_cube) DisposeHandle(g_cube);
  g_cube = nullptr;
  if (g_setup) {
    HPurge(g_setup);
    ReleaseResource(g_setup);
  }
  g_setup = nullptr;
}

Boolean separation_tables_loaded() { return g_setup && g_cube; }

Boolean ensure_separation_tables(ConstStringPtr setup_name, Boolean* loaded_here) {
  if (separation_tables_loaded()) {
    *loaded_here = false;
    return true;
  }
  *loaded_here = true;
  return load_separation_setup(setup_name);
}

void release_separation_tables(Boolean loaded_here) {
  if (loaded_here) free_separation_tables();
}

void separation_setup_name(Str255 name) {
  GetIndString(name, res::string_list::message, res::message::default_separation);
}
