// Writes the picture, floaters composited, as a Photoshop document of
// three (or, with the mask, four) raw 8-bit planes, in either form.
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_writers.h"
#include "fileio/document_files.h"
#include "fileio/psd_header.h"
#include "fileio/psd_resource_form.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

constexpr SInt32 kHeadSize = 68;

void build_head(const PictureRecord* p, bool with_mask, UInt8* b) {
  std::memset(b, 0, kHeadSize);
  const PsdHeader h{kPsdSignature, 1, UInt16(with_mask ? 4 : 3), UInt32(p->height), UInt32(p->width), 8, 3};
  write_fields(kPsdHeaderTable, ByteOrder::kStored, h, b, kPsdHeaderSize);
  put_be32(b + 30, 28);
  put_be32(b + 34, kPsdResourceType);
  put_be16(b + 38, kPsdResolutionId);
  put_be32(b + 42, kPsdResolutionSize);
  write_fields(kPsdResolutionTable, ByteOrder::kStored, psd_resolution_of(p), b + 46, kPsdResolutionSize);
}

}  // namespace

SInt16 write_psd_file(PictureRecord* picture, Boolean with_mask, Boolean data_form) {
  const SInt32 w = picture->width, h = picture->height;
  const int64_t estimate = int64_t(w) * h * (with_mask ? 4 : 3) + 2048;
  ForeignWrite out;
  if (!begin_foreign_write(picture, estimate, data_form ? kPsdSignature : kPsdResourceType, w * 4 + 16, &out))
    return 1;
  if (data_form) {
    UInt8 head[kHeadSize];
    build_head(picture, with_mask, head);
    stream_write(out.stream, head, kHeadSize);
  } else {
    // The header goes into the new file's fork; a fork that cannot be
    // written fails the save as a failed write of the data does.
    FSSpec file{};
    if (!pending_document_file(&file) || !write_psd_form_resources(&file, picture, with_mask))
      out.stream->sticky_error = ioErr;
  }
  auto* bytes = reinterpret_cast<UInt8*>(NewPtr(w + 64));
  if (bytes == nullptr) return end_foreign_write(&out, true);
  const int planes = with_mask ? 4 : 3;
  const int shifts[4] = {16, 8, 0, 24};
  bool failed = false;
  for (int k = 0; k < planes && !failed; ++k)
    for (SInt32 y = 0; y < h && !failed; ++y) {
      failed = !composite_floaters_into_row(picture, y, 0, w, out.row);
      update_progress(SInt32(int64_t(k * h + y) * 65536 / (int64_t(planes) * h)));
      for (SInt32 x = 0; x < w; ++x) bytes[x] = UInt8(out.row[x] >> shifts[k]);
      stream_write(out.stream, bytes, w);
    }
  DisposePtr(reinterpret_cast<Ptr>(bytes));
  return end_foreign_write(&out, failed);
}
