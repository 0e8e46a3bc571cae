#include "brush/paper_record.h"

#include "platform/memory/memory.h"
#include "shell/framework/record_fields.h"

bool read_paper_header(const uint8_t* p, SInt32 size, bool colour, PaperHeader* h) {
  if (!p || size < kPaperHeaderSize) return false;
  read_fields(kPaperHeaderFields, colour ? ByteOrder::kStored : ByteOrder::kMachine, p, kPaperHeaderSize, h);
  if (first_bad_field(kPaperHeaderFields, *h)) return false;
  const int64_t cells = int64_t(h->width) * h->height * (colour ? 4 : 1);
  return int64_t(h->grain_offset) + cells <= size;
}

void write_grey_paper_header(const PaperHeader& h, uint8_t* p) {
  write_fields(kPaperHeaderFields, ByteOrder::kMachine, h, p, kPaperHeaderSize);
}

Handle new_grey_paper(SInt16 width, SInt16 height) {
  Handle h = NewHandleClear(kPaperHeaderSize + SInt32(width) * height);
  if (!h) return nullptr;
  PaperHeader head;
  head.width = width;
  head.height = height;
  write_grey_paper_header(head, reinterpret_cast<uint8_t*>(*h));
  return h;
}
