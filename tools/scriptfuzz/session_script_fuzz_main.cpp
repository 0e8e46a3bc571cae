// Fuzzes the session script reader. The input is a script's text; it is
// read into a new stream of a fresh library (an error's alert is answered),
// and whatever records it made are written back as a script.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/files/files.h"
#include "platform/host/answers.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_recorder.h"
#include "session/script_reader.h"
#include "session/script_writer.h"

namespace {

std::string folder;
SInt16 library = -1;

SInt16 open_file(const std::string& path, bool create) {
  SInt16 vol;
  SInt32 dir;
  Str255 name;
  if (vx_path_to_location(path, &vol, &dir, name) != noErr) std::abort();
  if (create) HCreateResFile(vol, dir, name);
  return HOpenResFile(vol, dir, name, create ? 3 : 1);
}

void remove_chunks(SInt16 ref) {
  UseResFile(ref);
  for (OSType t : {kSessionFirstChunkType, kSessionNextChunkType})
    for (Handle h; (h = Get1IndResource(t, 1)) != nullptr;) {
      RemoveResource(h);
      DisposeHandle(h);
    }
  UpdateResFile(ref);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/vx-script-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  folder = dir;
  vx_drive_start_headless(640, 480);
  InitGraf(&qd.thePort);
  InitWindows();
  // The keyword list, the error texts and the alert come from the program's resources.
  if (open_file(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", false) <= 0) std::abort();
  library = open_file(folder + "/SESSIONS.SSK", true);
  if (library <= 0) std::abort();
  vx_files_set_default_folder(folder);
  vx_heap_set_budget(64ull << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(folder + "/script.txt", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  remove_chunks(library);
  session_library_file = library;
  session_recorder = SessionRecorder{};
  set_session_stream_kind(kSessionStreamRecorded);
  find_next_session_chunk_id(kSessionStreamRecorded);
  if (!new_session_chunk()) return 0;
  HostAnswer ok;
  ok.kind = HostAnswerKind::Item;
  ok.item = 1;
  host_queue_answer(ok);
  session_recording = true;
  read_session_script(reinterpret_cast<ConstStringPtr>("\012script.txt"), 0);
  session_recording = false;
  const SInt16 id = session_recorder.first_id;
  flush_session_chunk();
  UseResFile(library);
  UpdateResFile(library);
  host_clear_answers();
  host_clear_unanswered();
  std::string text;
  export_session_script(id, kSessionStreamRecorded, &text);
  return 0;
}
