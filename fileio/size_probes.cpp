#include "fileio/size_probes.h"

#include "platform/base/pending.h"

namespace {
void unknown_size(SInt16* height, SInt16* width) {
  *height = 0;
  *width = 0;
}
}  // namespace

void read_tiff_size(SInt16, SInt16* height, SInt16* width) {
  VX_PENDING("the TIFF size probe");
  unknown_size(height, width);
}

void read_pict_frame(SInt16, SInt16* height, SInt16* width) {
  VX_PENDING("the PICT frame probe");
  unknown_size(height, width);
}

void probe_psd_file(SInt16, Boolean, SInt16* height, SInt16* width) {
  VX_PENDING("the Photoshop size probe");
  unknown_size(height, width);
}

void probe_bmp_size(SInt16, SInt16* height, SInt16* width) {
  VX_PENDING("the BMP size probe");
  unknown_size(height, width);
}

void probe_pcx_size(SInt16, SInt16* height, SInt16* width) {
  VX_PENDING("the PCX size probe");
  unknown_size(height, width);
}

void probe_targa_size(SInt16, SInt16* height, SInt16* width) {
  VX_PENDING("the Targa size probe");
  unknown_size(height, width);
}
