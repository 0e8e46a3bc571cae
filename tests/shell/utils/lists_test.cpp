/*
 * Exercises two circular doubly linked lists whose head is itself a link record: one joined by
 * plain pointers, the other by Handles. Nodes keep their links as the first field, so a link
 * pointer can be cast back to its node. An empty list has its head pointing to itself both ways,
 * and walks stop on returning to the head.
 */
#include <gtest/gtest.h>

#include "platform/memory/memory.h"
#include "shell/framework/lists.h"

namespace {
struct Node {
  ListHead links;
  int value;
};

ListHead* L(Node& n) { return &n.links; }
int value_of(ListHead* p) { return reinterpret_cast<Node*>(p)->value; }

std::vector<int> forward(ListHead* head) {
  std::vector<int> v;
  for (ListHead* p = head->next; p != head; p = p->next) v.push_back(value_of(p));
  return v;
}
// Walking the prev links separately catches an insert or unlink that repaired just one direction.
std::vector<int> backward(ListHead* head) {
  std::vector<int> v;
  for (ListHead* p = head->prev; p != head; p = p->prev) v.push_back(value_of(p));
  return v;
}

TEST(Lists, AppendInsertUnlink) {
  ListHead head;
  list_init(&head);
  EXPECT_TRUE(list_is_empty(&head));
  EXPECT_EQ(list_count(&head), 0);
  Node a{{}, 1}, b{{}, 2}, c{{}, 3}, d{{}, 4};
  // The head's prev is the last node, or the head itself when the list is empty, so inserting
  // after it appends in both cases.
  list_insert_after(head.prev, L(a));  // append
  list_insert_after(head.prev, L(b));
  EXPECT_EQ(list_count(&head), 2);
  EXPECT_EQ(head.prev, L(b));  // the appended node is the last one
  list_insert_after(&head, L(c));  // put first
  list_insert_after(L(a), L(d));   // in the middle
  EXPECT_EQ(forward(&head), (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(backward(&head), (std::vector<int>{2, 4, 1, 3}));
  list_unlink(L(a));
  EXPECT_EQ(forward(&head), (std::vector<int>{3, 4, 2}));
  EXPECT_EQ(backward(&head), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(list_count(&head), 3);
}

TEST(Lists, UnlinkOfTheOnlyNodeEmptiesTheList) {
  ListHead head;
  list_init(&head);
  Node a{{}, 1};
  list_insert_after(&head, L(a));
  EXPECT_FALSE(list_is_empty(&head));
  list_unlink(L(a));
  EXPECT_TRUE(list_is_empty(&head));
  EXPECT_EQ(head.prev, &head);
  // The node's own links are left as they were.
  EXPECT_EQ(a.links.next, &head);
  EXPECT_EQ(a.links.prev, &head);
}

struct HNode {
  HandleListHead links;
  int value;
};

TEST(HandleLists, LinksThroughTheHandlesRecords) {
  Handle head = NewHandleClear(sizeof(HandleListHead));
  ASSERT_NE(head, nullptr);
  handle_list_init(head);
  EXPECT_EQ(handle_list_links(head)->next, head);
  EXPECT_EQ(handle_list_links(head)->prev, head);
  Handle n[3];
  for (int i = 0; i < 3; ++i) {
    n[i] = NewHandleClear(sizeof(HNode));
    ASSERT_NE(n[i], nullptr);
    // The links hold Handles, not record addresses, so the Handle is dereferenced again whenever
    // the record is needed.
    reinterpret_cast<HNode*>(*n[i])->value = i + 1;
    handle_list_insert(handle_list_links(head)->prev, n[i]);  // append
  }
  std::vector<int> seen;
  for (Handle p = handle_list_links(head)->next; p != head; p = handle_list_links(p)->next)
    seen.push_back(reinterpret_cast<HNode*>(*p)->value);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  handle_list_unlink(n[1]);
  EXPECT_EQ(handle_list_links(n[0])->next, n[2]);
  EXPECT_EQ(handle_list_links(n[2])->prev, n[0]);
  handle_list_unlink(n[0]);
  handle_list_unlink(n[2]);
  EXPECT_EQ(handle_list_links(head)->next, head);
  EXPECT_EQ(handle_list_links(head)->prev, head);
  // The records are all unlinked by now, so disposing of them leaves the head with no link to a
  // freed Handle.
  for (Handle h : n) DisposeHandle(h);
  DisposeHandle(head);
}
}  // namespace
