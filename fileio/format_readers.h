// The readers of the picture formats other than the native one. Each reads
// the file open in the main file stream and answers a new picture, or none
// after showing why.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"

struct PictureRecord;

PictureRecord* read_tiff(const FSSpec* file, Boolean into_current);
PictureRecord* read_pict_file(const FSSpec* file, Boolean into_current);
// The data form ('8BPS') or the resource form ('8BIM').
PictureRecord* read_psd_file(const FSSpec* file, Boolean replace, Boolean data_form);
PictureRecord* read_bmp_file(const FSSpec* file, Boolean into_current);
PictureRecord* read_pcx_file(const FSSpec* file, Boolean into_current);
PictureRecord* read_targa_file(const FSSpec* file, Boolean into_current);
