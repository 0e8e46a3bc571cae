// The writers of the picture formats other than the native one. Each
// answers 0 when the file was written and 1 when not, after showing why.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

SInt16 write_tiff(PictureRecord* picture);
SInt16 write_pict_file(PictureRecord* picture);
// The data form ('8BPS') or the resource form ('8BIM'); the mask as a fourth channel.
SInt16 write_psd_file(PictureRecord* picture, Boolean with_mask, Boolean data_form);
SInt16 write_bmp_file(PictureRecord* picture);
SInt16 write_pcx_file(PictureRecord* picture);
SInt16 write_targa_file(PictureRecord* picture);
SInt16 write_eps_file(PictureRecord* picture);
