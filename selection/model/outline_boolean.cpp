/*
 * Crosses two outline trees and builds the resulting contours. Each crossing becomes two partnered
 * nodes, one in the sorted work list of each contour it lies on. A trace then copies vertices
 * along one contour up to the next node and may switch there to the partner's contour, until it is
 * back at used nodes. outline_boolean sets the order: repeated points dropped, bounds updated,
 * trees reversed as the operation asks, crossings searched, results traced, then work lists
 * cleared and reversals undone. When nothing crosses, containment alone decides which trees are
 * kept. combine_outlines runs this for each selected outline of a list.
 */
#include "selection/model/outline_boolean.h"

#include <cmath>
#include <cstring>

#include "resources/resource_ids.h"
#include "shell/framework/memory_lending.h"
#include "platform/memory/memory.h"
#include "shell/framework/messages.h"

namespace {

// Bytes. When FreeMem falls under kLowHeap, kLend is the amount asked for in one loan.
constexpr SInt32 kLowHeap = 30000;
constexpr SInt32 kLend = 60000;

struct V {
  double x, y;
};

// Every 32-bit Fixed fits a double exactly, so equal points still subtract to exactly 0; the
// touching cases below depend on such exact zeros.
V vec(const OutlinePoint& p) { return {p.x / 65536.0, p.y / 65536.0}; }
V sub(V a, V b) { return {a.x - b.x, a.y - b.y}; }
double cross(V u, V v) { return u.x * v.y - v.x * u.y; }
Fixed to_fixed(double v) { return Fixed(v * 65536.0 + 0.5); }

// Parameter of q along s0->s1, on y for a vertical segment, else on x.
double param(V q, V s0, V s1) { return s0.x == s1.x ? (q.y - s0.y) / (s1.y - s0.y) : (q.x - s0.x) / (s1.x - s0.x); }

struct BooleanRun {
  // Set by add_pair; outline_boolean then traces instead of testing containment.
  bool found = false;
  bool failed = false;
};

// Makes sure the heap keeps room for the next allocation, borrowing tiles.
bool heap_room() {
  // The loan may fall short, so the answer comes from measuring again, not from what was asked
  // for.
  if (FreeMem() < kLowHeap) lend_memory(kLend);
  return FreeMem() >= kLowHeap;
}

// Insertion sort from the tail. contour_pair visits the segments of A in rising order, so a node
// of A often stops near the end at once. copy_between and trace need this order, since they take
// the next link as the next crossing along the contour.
void insert_node(IntersectionNode* n) {
  ListHead* head = &n->owner->work_list;
  ListHead* after = head->prev;
  // Ascending (segment, t); an equal node goes after the ones already there.
  while (after != head) {
    auto* e = reinterpret_cast<IntersectionNode*>(after);
    if (e->segment < n->segment || (e->segment == n->segment && e->t <= n->t)) break;
    after = after->prev;
  }
  list_insert_after(after, &n->links);
}

// Both nodes are allocated before either is linked, so a shortage leaves the work lists unchanged.
// Once linked, they belong to the lists until clear_outline_work_list disposes of them.
bool add_pair(BooleanRun& run, OutlineRecord* A, SInt32 i, OutlineRecord* B, SInt32 j, V at, double tA, double tB,
              SInt16 kindA, SInt16 kindB) {
  auto* na = reinterpret_cast<IntersectionNode*>(NewPtrClear(sizeof(IntersectionNode)));
  auto* nb = reinterpret_cast<IntersectionNode*>(NewPtrClear(sizeof(IntersectionNode)));
  if (!na || !nb) {
    if (na) DisposePtr(reinterpret_cast<Ptr>(na));
    if (nb) DisposePtr(reinterpret_cast<Ptr>(nb));
    return false;
  }
  // Rounded once for both ends, so the two contours meet in an identical point.
  Fixed x = to_fixed(at.x), y = to_fixed(at.y);
  *na = {{nullptr, nullptr}, x, y, to_fixed(tA), i, A, kindA, false, nb};
  *nb = {{nullptr, nullptr}, x, y, to_fixed(tB), j, B, kindB, false, na};
  insert_node(na);
  insert_node(nb);
  run.found = true;
  return true;
}

// Finds the kind of one end from how its own segment (s0, s1) passes the other contour (qo, o0,
// o1). In a plain crossing, 1 means it goes from the side where the cross product is negative to
// the positive one, and 0 the reverse. Traces start from 0 and 2; 1 and 3 are marked visited
// beforehand.
SInt16 classify(double ts, double to, double c0, double c1, V qo, V s0, V s1, V o0, V o1) {
  // The segment starts on the other one, so c0 is 0 and its far end has to tell the side.
  if (ts == 0 && to != 0) return c1 >= 0 ? 1 : 0;
  // Two vertices coincide. The answer is 0 when s1 points strictly into the angle between the
  // other contour's previous and next vertices. e1 tells whether that angle is under a half turn,
  // in which case both e2 and e3 must be positive; otherwise one of them is enough.
  if (ts == 0 && to == 0) {
    double e1 = cross(sub(qo, o0), sub(o1, o0));
    double e2 = cross(sub(qo, o0), sub(s1, o0));
    double e3 = cross(sub(s1, o0), sub(o1, o0));
    if (e1 > 0) return (e2 <= 0 || e3 <= 0) ? 1 : 0;
    if (e2 > 0 || e3 > 0) return 0;
    return e2 != 0 ? 1 : 3;
  }
  if (to == 0) {
    double f = cross(sub(qo, o0), sub(s0, o0));
    double g = cross(sub(o1, o0), sub(qo, o0));
    // Matters when f is 0: the other contour's previous vertex then lies on this segment's line,
    // and u against ts tells whether it is before or beyond the crossing.
    double u = param(qo, s0, s1);
    if (c0 > 0) {
      if (f > 0) return g <= 0 ? 1 : 0;
      if (f < 0) return 0;
      return u <= ts ? 0 : 3;
    }
    if (f < 0) return g <= 0 ? 1 : 0;
    if (f > 0) return 1;
    return u >= ts ? 3 : 1;
  }
  return c0 <= 0 ? 1 : 0;
}

// Half-open: a start on the line (e0 = 0) counts, an end on it (e1 = 0) does not. A contour
// passing through a vertex is thus met by the segment that leaves the vertex, not also by the one
// that arrives.
bool no_cross(double e0, double e1) { return (e0 < 0 && e1 <= 0) || (e0 > 0 && e1 >= 0); }

// Adds the pairs for one segment of each contour; false means memory ran short, while segments
// that do not meet answer true.
bool intersect_segments(BooleanRun& run, OutlineRecord* A, SInt32 i, OutlineRecord* B, SInt32 j) {
  const OutlinePoint* pa = outline_points(A);
  const OutlinePoint* pb = outline_points(B);
  V P0 = vec(pa[i]), P1 = vec(pa[i + 1]);
  V R0 = vec(pb[j]), R1 = vec(pb[j + 1]);
  // The vertex before each segment, needed when a crossing falls on a corner. Segment 0 takes the
  // last distinct vertex, not the closing copy.
  V Qa = vec(pa[i == 0 ? A->point_count - 1 : i - 1]);
  V Qb = vec(pb[j == 0 ? B->point_count - 1 : j - 1]);
  double c0 = cross(sub(R1, R0), sub(P0, R0)), c1 = cross(sub(R1, R0), sub(P1, R0));
  if (no_cross(c0, c1)) return true;
  double d0 = cross(sub(P1, P0), sub(R0, P0)), d1 = cross(sub(P1, P0), sub(R1, P0));
  if (no_cross(d0, d1)) return true;
  if (!heap_room()) return false;

  if (c0 == 0 && c1 == 0) {
    // Both segments lie on one line. tR0 and tR1 place B's ends along A, and a pair is made where
    // the start of one segment falls on the other. With tR0 = -1 and tR1 = 1, P0 lies at -1 / (-1
    // - 1) = 0.5 along B.
    double tR0 = param(R0, P0, P1), tR1 = param(R1, P0, P1);
    // For segments running opposite ways: A's end gets 3, and B's kind depends on the side from
    // which A arrives at P0.
    auto pairAtP0 = [&]() {
      SInt16 kb = cross(sub(P1, P0), sub(Qa, P0)) <= 0 ? 1 : 0;
      return add_pair(run, A, i, B, j, P0, 0, tR0 / (tR0 - tR1), 3, kb);
    };
    auto pairAtR0 = [&]() {
      SInt16 ka = cross(sub(R1, R0), sub(Qb, R0)) <= 0 ? 1 : 0;
      return add_pair(run, A, i, B, j, R0, tR0, 0, ka, 3);
    };
    if (tR0 < 0) {
      if (tR1 <= 0) return true;
      return add_pair(run, A, i, B, j, P0, 0, tR0 / (tR0 - tR1), 2, 2);
    }
    if (tR0 >= 1) {
      if (tR1 >= 0) return true;
      return pairAtP0();
    }
    if (tR1 > tR0) return add_pair(run, A, i, B, j, R0, tR0, 0, 2, 2);
    // B starts on A and runs back past P0, so both starts need a pair.
    if (tR1 < 0 && !pairAtP0()) return false;
    return pairAtR0();
  }

  // The side values are proportional to the distances from the line. With A from (0,0) to (2,0)
  // and B from (1,-1) to (1,1), c0 = 2 and c1 = -2 give tA = 0.5, a crossing at (1,0), and kinds 0
  // for A and 1 for B. The divisors are not 0, because no_cross has passed both pairs of values.
  double tA = c0 / (c0 - c1), tB = d0 / (d0 - d1);
  V at = {P0.x + tA * (P1.x - P0.x), P0.y + tA * (P1.y - P0.y)};
  SInt16 ka = classify(tA, tB, c0, c1, Qb, P0, P1, R0, R1);
  SInt16 kb = classify(tB, tA, d0, d1, Qa, R0, R1, P0, P1);
  return add_pair(run, A, i, B, j, at, tA, tB, ka, kb);
}

// Boxes that merely touch count as overlapping, since contours may meet along an edge or at a
// corner.
bool boxes_overlap(Fixed l1, Fixed t1, Fixed r1, Fixed b1, Fixed l2, Fixed t2, Fixed r2, Fixed b2) {
  return !(l1 > r2 || r1 < l2 || t1 > b2 || b1 < t2);
}

bool overlap(const OutlineRecord* a, const OutlineRecord* b) {
  return boxes_overlap(a->left, a->top, a->right, a->bottom, b->left, b->top, b->right, b->bottom);
}

bool contour_pair(BooleanRun& run, OutlineRecord* A, OutlineRecord* B) {
  const OutlinePoint* pa = outline_points(A);
  const OutlinePoint* pb = outline_points(B);
  for (SInt32 i = 0; i < A->point_count; ++i) {
    Fixed l = std::min(pa[i].x, pa[i + 1].x), r = std::max(pa[i].x, pa[i + 1].x);
    Fixed t = std::min(pa[i].y, pa[i + 1].y), b = std::max(pa[i].y, pa[i + 1].y);
    if (!boxes_overlap(l, t, r, b, B->left, B->top, B->right, B->bottom)) continue;
    for (SInt32 j = 0; j < B->point_count; ++j) {
      Fixed l2 = std::min(pb[j].x, pb[j + 1].x), r2 = std::max(pb[j].x, pb[j + 1].x);
      Fixed t2 = std::min(pb[j].y, pb[j + 1].y), b2 = std::max(pb[j].y, pb[j + 1].y);
      if (!boxes_overlap(l2, t2, r2, b2, l, t, r, b)) continue;
      if (!intersect_segments(run, A, i, B, j)) return false;
      // Segment pointers may not move (the point handles are not resized here).
      pa = outline_points(A);
      pb = outline_points(B);
    }
  }
  return true;
}

// Holes lie within their contour, so when the boxes are apart the whole subtree is skipped.
bool search_b(BooleanRun& run, OutlineRecord* A, OutlineRecord* B) {
  if (!overlap(A, B)) return true;
  if (!contour_pair(run, A, B)) return false;
  for (OutlineRecord* h : OutlineRange{&B->holes})
    if (!search_b(run, A, h)) return false;
  return true;
}

// Each hole of A starts again at the top of B's tree, as it may cross B itself or a contour nested
// in it.
bool search_a(BooleanRun& run, OutlineRecord* A, OutlineRecord* B) {
  if (!overlap(A, B)) return true;
  if (!search_b(run, A, B)) return false;
  for (OutlineRecord* h : OutlineRange{&A->holes})
    if (!search_a(run, h, B)) return false;
  return true;
}

// Takes each work-list head out of its ring so the nodes ring by themselves,
// and marks the nodes the traces never start from.
void detach_work_lists(OutlineRecord* o) {
  ListHead* head = &o->work_list;
  if (head->next != head) {
    ListHead* first = head->next;
    ListHead* last = head->prev;
    // The head keeps its own pointers to the first and last node, so the ring can still be entered
    // through it. No insert_node may follow.
    first->prev = last;
    last->next = first;
    ListHead* n = first;
    do {
      auto* node = reinterpret_cast<IntersectionNode*>(n);
      if (node->kind == 1 || node->kind == 3) node->visited = true;
      n = n->next;
    } while (n != first);
  }
  for (OutlineRecord* h : OutlineRange{&o->holes}) detach_work_lists(h);
}

IntersectionNode* first_unvisited(OutlineRecord* o) {
  ListHead* head = &o->work_list;
  if (head->next != head) {
    ListHead* first = head->next;
    ListHead* n = first;
    do {
      auto* node = reinterpret_cast<IntersectionNode*>(n);
      if (!node->visited) return node;
      n = n->next;
    } while (n != first && n != head);
  }
  for (OutlineRecord* h : OutlineRange{&o->holes})
    if (IntersectionNode* f = first_unvisited(h)) return f;
  return nullptr;
}

// Grows a result's point handle, borrowing tile memory as it must.
bool grow_points(OutlineRecord* o, SInt32 points) {
  Size want = Size(points) * Size(sizeof(OutlinePoint));
  // Growth in bytes; a shrinking or unchanged handle skips the memory checks.
  Size d = want - GetHandleSize(o->points);
  if (d > 0) {
    if (FreeMem() - d < 64000) lend_memory(d);
    if (FreeMem() - d < 32000) return false;
  }
  for (;;) {
    SetHandleSize(o->points, want);
    if (MemError() == noErr) return true;
    if (lend_memory(kLend) <= 0) return false;
  }
}

bool append_point(OutlineRecord* o, Fixed x, Fixed y) {
  if (!grow_points(o, o->point_count + 2)) return false;
  OutlinePoint* p = outline_points(o);
  p[o->point_count] = {x, y};
  // Written after the new vertex on purpose: for the first vertex, p[0] is the point just stored.
  p[o->point_count + 1] = p[0];
  o->point_count += 1;
  return true;
}

// Copies the contour's vertices between node p and the next node q.
bool copy_between(OutlineRecord* r, const IntersectionNode* p, const IntersectionNode* q) {
  const OutlineRecord* c = p->owner;
  SInt32 a = p->segment, b = q->segment;
  SInt32 n = c->point_count;
  auto copy_range = [&](SInt32 from, SInt32 to) {  // inclusive
    for (SInt32 k = from; k <= to; ++k) {
      // Copied out first, because append_point may move memory.
      OutlinePoint pt = outline_points(c)[k];
      if (!append_point(r, pt.x, pt.y)) return false;
    }
    return true;
  };
  if (b == a && p->t == q->t) return true;
  if (b == a && p->t < q->t) return true;
  // With q->t at 0 the node sits on vertex b, whose point the trace adds itself. From segment 2 to
  // segment 5, vertices 3 to 5 are copied when t is above 0, else 3 and 4.
  SInt32 last = q->t > 0 ? b : b - 1;
  // The stretch passes the closing point: with n = 8, a = 6 and b = 1 it copies 7, then 0 and 1.
  if (b < a || (b == a && q->t < p->t)) return copy_range(a + 1, n - 1) && copy_range(0, last);
  return copy_range(a + 1, last);
}

void insert_result(ListHead* list, OutlineRecord* r);

bool trace(BooleanRun& run, OutlineRecord* a, OutlineRecord* b, ListHead* result) {
  detach_work_lists(a);
  detach_work_lists(b);
  for (;;) {
    IntersectionNode* start = first_unvisited(a);
    if (!start) start = first_unvisited(b);
    if (!start) return true;
    if (FreeMem() < kLowHeap) lend_memory(kLend);
    OutlineRecord* r = new_outline(0);
    if (!r) return false;
    // Listed while still growing, so that a failure leaves it where outline_boolean frees it.
    append_outline(result, r);
    IntersectionNode* n = start;
    for (;;) {
      // Normally the trace changes contour here. If the partner is used up it stays on this one,
      // and if both are used the contour is closed.
      IntersectionNode* p = n->partner;
      if (p->visited) {
        if (n->visited) break;
        p = n;
      }
      if (!p->visited && !append_point(r, p->x, p->y)) return false;
      p->visited = true;
      // Kind 2 marks stretches that run along each other the same way; one pass uses up both ends.
      if (p->kind == 2) p->partner->visited = true;
      auto* next = reinterpret_cast<IntersectionNode*>(p->links.next);
      if (!copy_between(r, p, next)) return false;
      n = next;
    }
    list_unlink(&r->links);
    if (r->point_count > 2)
      insert_result(result, r);
    else
      free_outline_tree(r);
  }
}

// Places r by testing one vertex: inside a listed contour it becomes a hole of that one, otherwise
// it takes in the listed contours that lie inside it. Trees are oriented again after their nesting
// changes.
void insert_result(ListHead* list, OutlineRecord* r) {
  orient_outline_tree(r, 0);
  update_outline_bounds(r);
  const OutlinePoint r0 = outline_points(r)[0];
  bool tookHole = false;
  for (ListHead* n = list->next; n != list;) {
    // Read before n may move into r's holes, which changes its links.
    ListHead* following = n->next;
    OutlineRecord* x = outline_of(n);
    if (point_in_outline(r0.x, r0.y, x)) {
      list_insert_after(&x->holes, &r->links);
      orient_outline_tree(x, 0);
      return;
    }
    const OutlinePoint x0 = outline_points(x)[0];
    if (point_in_outline(x0.x, x0.y, r)) {
      list_unlink(n);
      list_insert_after(&r->holes, n);
      tookHole = true;
    }
    n = following;
  }
  if (tookHole) orient_outline_tree(r, 0);
  append_outline(list, r);
}

// Drops repeated consecutive vertices, which would make zero-length segments.
void drop_repeated_points(OutlineRecord* o) {
  // Compacts in place, comparing with the last point kept. A, A, B, C, A becomes A, B, C, A, and
  // the loop after it drops the last A, which equals the first.
  OutlinePoint* p = outline_points(o);
  SInt32 n = o->point_count, w = 0;
  for (SInt32 k = 0; k < n; ++k) {
    if (w > 0 && p[k].x == p[w - 1].x && p[k].y == p[w - 1].y) continue;
    p[w++] = p[k];
  }
  while (w > 1 && p[w - 1].x == p[0].x && p[w - 1].y == p[0].y) --w;
  if (w != n) {
    p[w] = p[0];
    o->point_count = w;
    SetHandleSize(o->points, Size(w + 1) * Size(sizeof(OutlinePoint)));
  }
  for (OutlineRecord* h : OutlineRange{&o->holes}) drop_repeated_points(h);
}

}  // namespace

// Handles both forms of the list: the walk ends at the head, or at the first node when the head
// was detached. Resetting the head matters, as it would otherwise point at disposed nodes.
void clear_outline_work_list(OutlineRecord* o) {
  ListHead* head = &o->work_list;
  ListHead* first = head->next;
  if (first != head) {
    ListHead* n = first;
    do {
      ListHead* next = n->next;
      DisposePtr(reinterpret_cast<Ptr>(n));
      n = next;
    } while (n != head && n != first);
  }
  list_init(head);
  for (OutlineRecord* h : OutlineRange{&o->holes}) clear_outline_work_list(h);
}

bool outline_boolean(int op, OutlineRecord* a, OutlineRecord* b, ListHead* result, bool* crossed) {
  // Reversing a tree makes the parts outside it count instead of those inside: b for a minus b,
  // both for a union.
  bool reverseA = op == 2 || op == 3;
  bool reverseB = op == 1 || op == 3;
  drop_repeated_points(a);
  drop_repeated_points(b);
  update_outline_bounds(a);
  update_outline_bounds(b);
  bool markedA = mark_outline_if_unmarked(a);
  bool markedB = mark_outline_if_unmarked(b);
  // Must come before the search, because nodes store segment numbers and fractions in the reversed
  // order.
  if (reverseA) reverse_outline_tree(a);
  if (reverseB) reverse_outline_tree(b);

  BooleanRun run;
  bool ok = search_a(run, a, b);
  if (ok && run.found) {
    ok = trace(run, a, b, result);
  } else if (ok) {
    const OutlinePoint a0 = outline_points(a)[0];
    const OutlinePoint b0 = outline_points(b)[0];
    bool aInB = point_in_outline(a0.x, a0.y, b);
    bool bInA = point_in_outline(b0.x, b0.y, a);
    // For b wholly inside a: op 1 keeps both, and insert_result makes b a hole of a; op 3 keeps a
    // alone; an intersection keeps b alone.
    bool keepA = reverseB ? !aInB : aInB;
    bool keepB = reverseA ? !bInA : bInA;
    if (keepA) {
      OutlineRecord* c = copy_outline_tree(a);
      if (c)
        insert_result(result, c);
      else
        ok = false;
    }
    if (ok && keepB) {
      OutlineRecord* c = copy_outline_tree(b);
      if (c)
        insert_result(result, c);
      else
        ok = false;
    }
  }
  // Runs on success and failure alike, before the points are turned back.
  clear_outline_work_list(a);
  clear_outline_work_list(b);
  if (reverseA) reverse_outline_tree(a);
  if (reverseB) reverse_outline_tree(b);
  restore_outline_mark(a, markedA);
  restore_outline_mark(b, markedB);
  if (crossed) *crossed = run.found;
  if (!ok) {
    free_outline_list(result);
    show_message(res::message::out_of_memory);
  }
  return ok;
}

bool combine_outlines(ListHead* list, OutlineRecord* added, int mode, ListHead* dst) {
  free_outline_list(dst);
  if (mode != 1 && mode != 2) return true;
  ListHead temp;
  list_init(&temp);
  if (mode == 2) {
    for (OutlineRecord* s : OutlineRange{list}) {
      if (!(s->flags & kOutlineSelected)) continue;
      // Both trees are brought to the same orientation before each boolean, which derives its
      // reversals from it.
      orient_outline_tree(s, 0);
      orient_outline_tree(added, 0);
      if (!outline_boolean(1, s, added, &temp, nullptr)) {
        free_outline_list(&temp);
        return false;
      }
      while (!list_is_empty(&temp)) {
        ListHead* n = temp.next;
        list_unlink(n);
        outline_of(n)->flags |= kOutlineSelected;
        list_insert_after(dst->prev, n);
      }
    }
    return true;
  }
  // c gathers the union: it starts as a copy of the added outline and is replaced by the result
  // whenever a selected outline crosses it.
  OutlineRecord* c = copy_outline_tree(added);
  if (!c) return false;  // the caller reports the shortage
  for (OutlineRecord* s : OutlineRange{list}) {
    if (!(s->flags & kOutlineSelected)) continue;
    orient_outline_tree(s, 0);
    orient_outline_tree(c, 0);
    bool crossed = false;
    if (!outline_boolean(3, s, c, &temp, &crossed)) {
      free_outline_list(&temp);
      free_outline_tree(c);
      return false;
    }
    // No contours met, so the union is discarded, s is copied over as it is, and c goes on
    // unchanged.
    if (!crossed) {
      free_outline_list(&temp);
      OutlineRecord* keep = copy_outline_tree(s);
      if (!keep) {
        free_outline_tree(c);
        return false;
      }
      keep->flags |= kOutlineSelected;
      append_outline(dst, keep);
    } else if (!list_is_empty(&temp)) {
      free_outline_tree(c);
      ListHead* first = temp.next;
      list_unlink(first);
      c = outline_of(first);
      free_outline_list(&temp);
    }
  }
  // c goes in last; with nothing selected, dst holds just the copy of the added outline.
  c->flags |= kOutlineSelected;
  append_outline(dst, c);
  return true;
}
