// Fuzzes a folder's preview file as the open dialog's pane reads it: the
// input is the preview file, and the thumbnail named "wide.tga" is looked up,
// drawn into a bitmap of the pane's size and blitted.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fileio/thumbnail_browser.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/wm/windows.h"

namespace {
std::string preview_path;
SInt16 volume = 0;
SInt32 directory = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/vx-preview-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  if (!vx_drive_start_headless(640, 480)) std::abort();
  InitGraf(&qd.thePort);
  InitWindows();
  preview_path = std::string(dir) + "/THUMBS.VTH";
  Str255 name;
  if (vx_path_to_location(std::string(dir) + "/pic", &volume, &directory, name) != noErr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(preview_path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(122, 122, 1, 32, nullptr);
  HBITMAP old = SelectObject(dc, bitmap);
  const RECT box{1, 1, 121, 121};
  const unsigned char name[] = {8, 'w', 'i', 'd', 'e', '.', 't', 'g', 'a'};
  (void)draw_file_thumbnail(volume, directory, name, dc, &box);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return 0;
}
