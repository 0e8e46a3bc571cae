// The size probes of the picture formats other than the native one: each
// reads the header of an open file directly and answers height and width
// (0 and 0 when it cannot tell).
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"

void read_tiff_size(SInt16 refNum, SInt16* height, SInt16* width);
void read_pict_frame(SInt16 refNum, SInt16* height, SInt16* width);
// Data form ('8BPS') or resource form ('8BIM').
// The resource form's size lies in the fork of `file`.
void probe_psd_file(SInt16 refNum, const FSSpec* file, Boolean resource_form, SInt16* height, SInt16* width);
void probe_bmp_size(SInt16 refNum, SInt16* height, SInt16* width);
void probe_pcx_size(SInt16 refNum, SInt16* height, SInt16* width);
void probe_targa_size(SInt16 refNum, SInt16* height, SInt16* width);
