/*
 * Keeps colour annotations as nodes of a doubly linked ring and converts such a ring to and from
 * one flat block of 40-byte records. A ListHead pointer is cast straight to its annotation, so
 * link must stay the first member. A head whose next is null counts as empty and not yet set up;
 * functions that add nodes initialise it first.
 */
#include "color/model/annotations.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/memory/memory.h"

void free_color_annotations(ListHead* ring) {
  if (!ring->next) {
    list_init(ring);
    return;
  }
  while (!list_is_empty(ring)) {
    // The next node is read from the head again on each pass, so nothing is read from a node after
    // it is freed.
    ListHead* l = ring->next;
    list_unlink(l);
    DisposePtr(reinterpret_cast<Ptr>(l));
  }
}

Boolean copy_color_annotations(ListHead* destination, const ListHead* source) {
  if (!source->next) return true;
  if (!destination->next) list_init(destination);
  for (const ListHead* l = source->next; l != source; l = l->next) {
    auto* copy = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
    if (!copy) return false;
    const auto* from = reinterpret_cast<const ColorAnnotation*>(l);
    copy->a = from->a;
    copy->b = from->b;
    std::memcpy(copy->label, from->label, sizeof copy->label);
    copy->label[31] = 0;
    // Inserting after the last node appends, which keeps the source's order.
    list_insert_after(destination->prev, &copy->link);
  }
  return true;
}

void make_annotation_label(const char* name, Boolean exact, char label[32]) {
  // A 35-character inexact name keeps 30 characters, puts the star at index 30 and the zero at 31.
  const size_t room = exact ? 31 : 30;  // the "*" keeps its place
  const size_t n = std::min(std::strlen(name), room);
  std::memcpy(label, name, n);
  size_t at = n;
  if (!exact) label[at++] = '*';
  label[at] = 0;
}

Rect annotation_label_box(Point pa, Point pb, SInt16 width) {
  Rect r;
  // With A at v 10, h 10, B at v 20, h 50 and width 30, the box is top 11, left 50, bottom 23,
  // right 84. An exact diagonal takes the other branch.
  if (std::abs(pb.v - pa.v) < std::abs(pb.h - pa.h)) {
    r.top = SInt16(pb.v - 9);
    r.left = pb.h <= pa.h ? SInt16(pb.h - width - 4) : pb.h;
  } else {
    r.left = SInt16(pb.h - width / 2 - 2);
    r.top = pb.v <= pa.v ? SInt16(pb.v - 14) : SInt16(pb.v + 2);
  }
  r.bottom = SInt16(r.top + 12);
  r.right = SInt16(r.left + width + 4);
  return r;
}

constexpr Field kAnnotationRecordFields[] = {
    field<&ColorAnnotationRecord::a_v>("point A v", 0),
    field<&ColorAnnotationRecord::a_h>("point A h", 2),
    field<&ColorAnnotationRecord::b_v>("point B v", 4),
    field<&ColorAnnotationRecord::b_h>("point B h", 6),
    bytes_at("label", kColorAnnotationLabelOffset, 32),
};
const RecordFields<ColorAnnotationRecord> kColorAnnotationFields{kAnnotationRecordFields};

Handle annotations_to_handle(const ListHead* ring) {
  const SInt32 n = ring->next ? list_count(ring) : 0;
  // An empty ring asks for a zero-length handle, so null is left to mean failure.
  Handle h = NewHandleClear(Size(n) * kColorAnnotationRecordSize);
  if (!h) return nullptr;
  auto* at = reinterpret_cast<uint8_t*>(*h);
  if (n)
    for (const ListHead* l = ring->next; l != ring; l = l->next, at += kColorAnnotationRecordSize) {
      const auto* a = reinterpret_cast<const ColorAnnotation*>(l);
      const ColorAnnotationRecord r{a->a.v, a->a.h, a->b.v, a->b.h};
      write_fields(kColorAnnotationFields, ByteOrder::kMachine, r, at, kColorAnnotationRecordSize);
      std::memcpy(at + kColorAnnotationLabelOffset, a->label, 31);
      at[kColorAnnotationLabelOffset + 31] = 0;
    }
  return h;
}

Boolean annotations_from_handle(ListHead* ring, Handle block) {
  if (!block || !*block) return true;
  if (!ring->next) list_init(ring);
  const SInt32 n = GetHandleSize(block) / kColorAnnotationRecordSize;
  for (SInt32 i = 0; i < n; ++i) {
    auto* a = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
    if (!a) return false;
    // The handle is dereferenced afresh after each allocation, because allocating may move an
    // unlocked block.
    const auto* at = reinterpret_cast<const uint8_t*>(*block) + i * kColorAnnotationRecordSize;
    ColorAnnotationRecord r{};
    read_fields(kColorAnnotationFields, ByteOrder::kMachine, at, kColorAnnotationRecordSize, &r);
    a->a = Point{r.a_v, r.a_h};
    a->b = Point{r.b_v, r.b_h};
    std::memcpy(a->label, at + kColorAnnotationLabelOffset, 31);
    a->label[31] = 0;
    list_insert_after(ring->prev, &a->link);
  }
  return true;
}
