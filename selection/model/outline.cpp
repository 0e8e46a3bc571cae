/*
 * Makes, copies, frees, measures, tests and orients outlines. An outline is a tree, a point handle
 * plus a list of holes that are outlines too, so copying, freeing, testing and marking recurse.
 * The slot after the last point repeats the first, which lets edge loops read p[k + 1] without
 * wrapping. Bounds are stored, and go stale if points change without an update. The busy flag
 * marks a tree in use; a caller that finds it already set leaves it set, so nested uses do not
 * clear an outer mark.
 */
#include "selection/model/outline.h"

#include <cstring>

#include "shell/framework/memory_lending.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"

namespace {

constexpr Size kPointSize = sizeof(OutlinePoint);
constexpr SInt32 kCopyHeadroom = 60000;

void init_record(OutlineRecord* o) {
  list_init(&o->links);
  list_init(&o->holes);
  list_init(&o->work_list);
  o->flags = 0;
  o->point_count = 0;
  o->points = nullptr;
  o->left = o->top = o->right = o->bottom = 0;
}

// Allocates a point handle, borrowing from the tile pool when the heap is short.
Handle new_point_handle(Size bytes) {
  // With 65,000 bytes free and 10,000 wanted, 5,000 are spare and 5,000 are borrowed. A failed
  // allocation borrows once more and tries again before giving up.
  SInt32 spare = FreeMem() - kCopyHeadroom;
  if (bytes > spare) lend_memory(bytes - spare);
  Handle h = NewHandle(bytes);
  if (!h) {
    lend_memory(kCopyHeadroom);
    h = NewHandle(bytes);
  }
  return h;
}

}  // namespace

OutlineRecord* new_outline(SInt32 room) {
  auto* o = reinterpret_cast<OutlineRecord*>(NewPtr(sizeof(OutlineRecord)));
  if (!o) return nullptr;
  init_record(o);
  o->points = NewHandleClear(Size(room + 1) * kPointSize);
  if (!o->points) {
    DisposePtr(reinterpret_cast<Ptr>(o));
    return nullptr;
  }
  return o;
}

// pts must not point into o's own handle, which the resize may move. On failure the old points and
// count remain; with n = 0 one zero point is stored as the closing slot.
bool set_outline_points(OutlineRecord* o, const OutlinePoint* pts, SInt32 n) {
  if (n < 0) return false;
  Size bytes = Size(n + 1) * kPointSize;
  if (GetHandleSize(o->points) != bytes) {
    SetHandleSize(o->points, bytes);
    if (MemError() != noErr) return false;
  }
  OutlinePoint* p = outline_points(o);
  if (n) std::memcpy(p, pts, size_t(n) * kPointSize);
  p[n] = n ? pts[0] : OutlinePoint{0, 0};
  o->point_count = n;
  update_outline_bounds(o);
  return true;
}

void append_outline(ListHead* head, OutlineRecord* o) { list_insert_after(head->prev, &o->links); }

OutlineRecord* copy_outline_tree(const OutlineRecord* src) {
  auto* o = reinterpret_cast<OutlineRecord*>(NewPtr(sizeof(OutlineRecord)));
  if (!o) return nullptr;
  init_record(o);
  Size bytes = Size(src->point_count + 1) * kPointSize;
  o->points = new_point_handle(bytes);
  if (!o->points) {
    DisposePtr(reinterpret_cast<Ptr>(o));
    return nullptr;
  }
  std::memcpy(*o->points, *src->points, size_t(bytes));
  o->point_count = src->point_count;
  o->flags = UInt16(src->flags & ~kOutlineBusy);
  o->left = src->left;
  o->top = src->top;
  o->right = src->right;
  o->bottom = src->bottom;
  for (ListHead* h = src->holes.next; h != &src->holes; h = h->next) {
    OutlineRecord* hole = copy_outline_tree(outline_of(h));
    if (!hole) {
      // A hole that can't be copied discards the whole copy, so callers get a complete tree or
      // none.
      free_outline_tree(o);
      return nullptr;
    }
    append_outline(&o->holes, hole);
  }
  return o;
}

static bool copy_list_filtered(ListHead* dst, ListHead* src, bool selectedOnly) {
  // dst must be an initialised list other than src, because its old contents are freed before
  // copying.
  free_outline_list(dst);
  for (OutlineRecord* s : OutlineRange{src}) {
    if (selectedOnly && !(s->flags & kOutlineSelected)) continue;
    OutlineRecord* c = copy_outline_tree(s);
    if (!c) {
      free_outline_list(dst);
      return false;
    }
    append_outline(dst, c);
  }
  return true;
}

bool copy_outline_list(ListHead* dst, ListHead* src) { return copy_list_filtered(dst, src, false); }
bool copy_selected_outlines(ListHead* dst, ListHead* src) { return copy_list_filtered(dst, src, true); }

// The outline must already be out of its list, as its own links are not undone here. Holes are
// unlinked before they are freed, so the loop does not follow a freed node.
void free_outline_tree(OutlineRecord* o) {
  if (!o) return;
  if (o->points) DisposeHandle(o->points);
  while (!list_is_empty(&o->holes)) {
    ListHead* h = o->holes.next;
    list_unlink(h);
    free_outline_tree(outline_of(h));
  }
  // Work-list nodes are plain pointer blocks (booleans free them before returning).
  while (!list_is_empty(&o->work_list)) {
    ListHead* n = o->work_list.next;
    list_unlink(n);
    DisposePtr(reinterpret_cast<Ptr>(n));
  }
  DisposePtr(reinterpret_cast<Ptr>(o));
}

void free_outline_list(ListHead* head) {
  while (!list_is_empty(head)) {
    ListHead* n = head->next;
    list_unlink(n);
    free_outline_tree(outline_of(n));
  }
  list_init(head);
}

void update_outline_bounds(OutlineRecord* o) {
  const OutlinePoint* p = outline_points(o);
  if (o->point_count <= 0) {
    o->left = o->right = o->point_count == 0 && GetHandleSize(o->points) >= kPointSize ? p[0].x : 0;
    o->top = o->bottom = o->point_count == 0 && GetHandleSize(o->points) >= kPointSize ? p[0].y : 0;
    return;
  }
  Fixed l = p[0].x, r = p[0].x, t = p[0].y, b = p[0].y;
  for (SInt32 k = 1; k < o->point_count; ++k) {
    if (p[k].x < l) l = p[k].x;
    if (p[k].x > r) r = p[k].x;
    if (p[k].y < t) t = p[k].y;
    if (p[k].y > b) b = p[k].y;
  }
  o->left = l;
  o->top = t;
  o->right = r;
  o->bottom = b;
}

void update_outline_list_bounds(ListHead* head) {
  for (OutlineRecord* o : OutlineRange{head}) update_outline_bounds(o);
}

// FixMul without its saturation: a large contour's cross products pass 32
// bits, and two saturated products would subtract into an overflow.
static __int128 wide_fix_mul(SInt64 a, SInt64 b) {
  const __int128 n = __int128(a) * b;
  // Rounds the magnitude, so both signs behave alike: 1.5 becomes 2 and -1.5 becomes -2.
  const __int128 mag = ((n < 0 ? -n : n) + 0x8000) >> 16;
  return n < 0 ? -mag : mag;
}

// Crossing count of one contour with the half-open rule.
static bool contour_contains(Fixed px, Fixed py, const OutlineRecord* o) {
  const OutlinePoint* p = outline_points(o);
  int crossings = 0;
  for (SInt32 k = 0; k < o->point_count; ++k) {
    const OutlinePoint& a = p[k];
    const OutlinePoint& b = p[k + 1];
    if (a.y == b.y) continue;
    if (a.x < px && b.x < px) continue;
    Fixed lo = a.y < b.y ? a.y : b.y;
    Fixed hi = a.y < b.y ? b.y : a.y;
    // The end with the smaller y is left out and the other kept. For edges spanning y 0 to 10 and
    // 10 to 20, a point at y 10 meets only the first, so a shared vertex counts once.
    if (py < lo || py > hi || py == lo) continue;
    if (a.x > px && b.x > px) {
      ++crossings;
      continue;
    }
    const OutlinePoint& g = a.y > b.y ? a : b;  // end of greater y
    const OutlinePoint& s = a.y > b.y ? b : a;
    // Positive when the point lies left of the edge. For an edge from (5, 10) to (5, 0) and point
    // (3, 5) it is (-2)(-10) - 0 = 20; a point on the edge gives 0 and is not counted.
    const __int128 d =
        wide_fix_mul(SInt64(px) - g.x, SInt64(s.y) - g.y) - wide_fix_mul(SInt64(py) - g.y, SInt64(s.x) - g.x);
    if (d > 0) ++crossings;
  }
  return crossings & 1;
}

static bool tree_contains(Fixed px, Fixed py, OutlineRecord* o) {
  if (!contour_contains(px, py, o)) return false;
  // A point in a hole is outside, but one in a hole's own hole is inside again.
  for (OutlineRecord* h : OutlineRange{&o->holes})
    if (tree_contains(px, py, h)) return false;
  return true;
}

bool point_in_outline(Fixed px, Fixed py, OutlineRecord* o) {
  bool marked = mark_outline_if_unmarked(o);
  bool inside = tree_contains(px, py, o);
  restore_outline_mark(o, marked);
  return inside;
}

OutlineRecord* find_outline_at_point(Fixed px, Fixed py, ListHead* head) {
  for (OutlineRecord* o : OutlineRange{head})
    if ((o->flags & kOutlineSelected) && point_in_outline(px, py, o)) return o;
  return nullptr;
}

bool outline_is_clockwise(const OutlineRecord* o) {
  const OutlinePoint* p = outline_points(o);
  // Summing against the first y keeps the terms small. With y growing downward, the square (0,0),
  // (1,0), (1,1), (0,1) sums to -2, clockwise; zero area counts as clockwise too.
  double y0 = p[0].y / 65536.0;
  double s = 0;
  for (SInt32 k = 0; k < o->point_count; ++k)
    s += (p[k + 1].x / 65536.0 - p[k].x / 65536.0) * (p[k + 1].y / 65536.0 + p[k].y / 65536.0 - 2 * y0);
  return s <= 0;
}

void reverse_outline_points(OutlineRecord* o) {
  OutlinePoint* p = outline_points(o);
  // Starting from the closing slot keeps the contour closed: A B C D A becomes A D C B A.
  for (SInt32 i = 0, j = o->point_count; i < j; ++i, --j) {
    OutlinePoint t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
}

void reverse_outline_tree(OutlineRecord* o) {
  reverse_outline_points(o);
  for (OutlineRecord* h : OutlineRange{&o->holes}) reverse_outline_tree(h);
}

void orient_outline_tree(OutlineRecord* o, int wanted) {
  if (int(outline_is_clockwise(o)) != wanted) reverse_outline_points(o);
  for (OutlineRecord* h : OutlineRange{&o->holes}) orient_outline_tree(h, 1 - wanted);
}

void mark_outline_tree(OutlineRecord* o) {
  o->flags |= kOutlineBusy;
  for (OutlineRecord* h : OutlineRange{&o->holes}) mark_outline_tree(h);
}

void unmark_outline_tree(OutlineRecord* o) {
  o->flags &= UInt16(~kOutlineBusy);
  for (OutlineRecord* h : OutlineRange{&o->holes}) unmark_outline_tree(h);
}

bool mark_outline_if_unmarked(OutlineRecord* o) {
  // The top record's flag speaks for the whole tree. A result of true tells the caller that it set
  // the marks and must clear them.
  if (o->flags & kOutlineBusy) return false;
  mark_outline_tree(o);
  return true;
}

void restore_outline_mark(OutlineRecord* o, bool marked) {
  if (marked) unmark_outline_tree(o);
}

void mark_all_outlines(ListHead* head) {
  for (OutlineRecord* o : OutlineRange{head}) mark_outline_tree(o);
}

void unmark_all_outlines(ListHead* head) {
  for (OutlineRecord* o : OutlineRange{head}) unmark_outline_tree(o);
}

void mark_outline_list(ListHead* head, OutlineListMarks* set) {
  set->marked.clear();
  for (OutlineRecord* o : OutlineRange{head})
    if (mark_outline_if_unmarked(o)) set->marked.push_back(o);
}

void restore_outline_list_marks(ListHead*, const OutlineListMarks* set) {
  // Works from the saved pointers, not the list, so those outlines must still exist.
  for (OutlineRecord* o : set->marked) unmark_outline_tree(o);
}
