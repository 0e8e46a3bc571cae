/*
 * Finds the height and width of a picture in an already open file without decoding its pixels.
 * Most probes read a fixed-size header straight from the file, spread its bytes into a record
 * through a field table, and pass the two sizes to one range check that fills in the results. TIFF
 * and PICT go through their own parsers, and the PSD resource form is looked up by file spec
 * instead of by the open reference. Where a read, signature or parse fails, both results become 0,
 * so the caller never finds them unset.
 */
#include "fileio/size_probes.h"

#include <algorithm>

#include "fileio/bmp_header.h"
#include "fileio/pcx_header.h"
#include "fileio/pict_start.h"
#include "fileio/psd_header.h"
#include "fileio/psd_resource_form.h"
#include "fileio/targa_header.h"
#include "fileio/tiff_directory.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"

namespace {

void unknown_size(SInt16* height, SInt16* width) {
  *height = 0;
  *width = 0;
}

// Direct reads of the open file; false when the bytes are not all there.
bool read_direct(SInt16 refNum, UInt32 position, void* bytes, UInt32 count) {
  ParamBlockRec pb{};
  pb.ioParam.ioRefNum = refNum;
  pb.ioParam.ioBuffer = static_cast<Ptr>(bytes);
  pb.ioParam.ioReqCount = SInt32(count);
  pb.ioParam.ioPosMode = fsFromStart;
  pb.ioParam.ioPosOffset = SInt32(position);
  OSErr err = PBRead(&pb, false);
  // The byte count decides: an end-of-file error is accepted as long as every requested byte
  // arrived.
  return pb.ioParam.ioActCount == SInt32(count) && (err == noErr || err == eofErr);
}

struct DirectFile {
  SInt16 ref;
};

bool direct_source_read(void* context, UInt32 position, void* bytes, UInt32 count) {
  // The TIFF parser hands back the context pointer it was given, here a DirectFile on the stack of
  // read_tiff_size, so it must not be kept after that call.
  return read_direct(static_cast<DirectFile*>(context)->ref, position, bytes, count);
}

UInt32 file_length(SInt16 refNum) {
  ParamBlockRec pb{};
  pb.ioParam.ioRefNum = refNum;
  if (PBGetEOF(&pb, false) != noErr) return 0;
  // The length comes back in the pointer-sized ioMisc, hence the cast through an integer. A failed
  // call gives 0, which also makes read_pict_frame give up.
  return UInt32(reinterpret_cast<intptr_t>(pb.ioParam.ioMisc));
}

void answer(SInt64 height, SInt64 width, SInt16* h, SInt16* w) {
  // The sizes arrive in 64 bits so that they are checked before narrowing; 32768 would otherwise
  // turn into -32768. One bad side clears both.
  if (height < 1 || width < 1 || height > 32767 || width > 32767) return unknown_size(h, w);
  *h = SInt16(height);
  *w = SInt16(width);
}

}  // namespace

void read_tiff_size(SInt16 refNum, SInt16* height, SInt16* width) {
  DirectFile f{refNum};
  TiffSource source{direct_source_read, &f, file_length(refNum)};
  TiffDirectory dir;
  if (find_tiff_directory(&source, &dir) != kTiffDirectoryFound) return unknown_size(height, width);
  answer(dir.height, dir.width, height, width);
}

void read_pict_frame(SInt16 refNum, SInt16* height, SInt16* width) {
  UInt8 b[kPictStartSize];
  PictStart st{};
  const UInt32 length = file_length(refNum);
  // The lengths are unsigned, so a file no longer than its header must be caught before the
  // subtraction. A short file is read as far as it goes, up to kPictStartSize.
  const UInt32 n = length > UInt32(kPictFileHeader) ? std::min<UInt32>(length - kPictFileHeader, kPictStartSize) : 0;
  if (n < 10 || !read_direct(refNum, kPictFileHeader, b, n) || !parse_pict_start(b, SInt32(n), &st))
    return unknown_size(height, width);
  answer(st.height, st.width, height, width);
}

void probe_psd_file(SInt16 refNum, const FSSpec* file, Boolean resource_form, SInt16* height, SInt16* width) {
  PsdHeader h{};
  if (resource_form) {
    PsdFoundResolution unused;
    if (read_psd_form_resources(file, &h, &unused) != 0) return unknown_size(height, width);
    return answer(h.rows, h.columns, height, width);
  }
  UInt8 head[kPsdHeaderSize];
  if (!read_direct(refNum, 0, head, kPsdHeaderSize)) return unknown_size(height, width);
  read_fields(kPsdHeaderTable, ByteOrder::kStored, head, kPsdHeaderSize, &h);
  if (h.signature != kPsdSignature || h.version != 1) return unknown_size(height, width);
  answer(h.rows, h.columns, height, width);
}

void probe_bmp_size(SInt16 refNum, SInt16* height, SInt16* width) {
  UInt8 head[kBmpHeadSize];
  BmpHeader h{};
  if (!read_direct(refNum, 0, head, kBmpHeadSize)) return unknown_size(height, width);
  read_fields(kBmpHeaderTable, ByteOrder::kMachine, head, kBmpHeadSize, &h);
  answer(h.height, h.width, height, width);
}

void probe_pcx_size(SInt16 refNum, SInt16* height, SInt16* width) {
  UInt8 head[kPcxHeadSize];
  PcxHeader h{};
  if (!read_direct(refNum, 0, head, kPcxHeadSize)) return unknown_size(height, width);
  read_fields(kPcxHeaderTable, ByteOrder::kMachine, head, kPcxHeadSize, &h);
  // The corners are inclusive: xmin 0 and xmax 639 make 640 columns. Crossed corners give 0 or
  // less, which answer turns into unknown.
  answer(SInt32(h.ymax) - h.ymin + 1, SInt32(h.xmax) - h.xmin + 1, height, width);
}

void probe_targa_size(SInt16 refNum, SInt16* height, SInt16* width) {
  UInt8 head[kTargaHeadSize];
  TargaHeader h{};
  if (!read_direct(refNum, 0, head, kTargaHeadSize)) return unknown_size(height, width);
  read_fields(kTargaHeaderTable, ByteOrder::kMachine, head, kTargaHeadSize, &h);
  answer(h.height, h.width, height, width);
}
