#include "fileio/huffman_code.h"

#include <algorithm>
#include <cstring>

#include "platform/memory/memory.h"

HuffmanNode* huffman_nodes = nullptr;
HuffmanDecodeTable* huffman_decode_table = nullptr;

Boolean alloc_huffman_buffers() {
  if (huffman_nodes == nullptr) huffman_nodes = reinterpret_cast<HuffmanNode*>(NewPtrClear(sizeof(HuffmanNode) * kHuffmanNodes));
  if (huffman_decode_table == nullptr)
    huffman_decode_table = reinterpret_cast<HuffmanDecodeTable*>(NewPtrClear(sizeof(HuffmanDecodeTable)));
  return huffman_nodes != nullptr && huffman_decode_table != nullptr;
}

// The unused node with the smallest count; a later node must be strictly
// smaller to win, so the lowest number takes a tie.
static SInt16 smallest_unused(HuffmanNode* nodes, SInt16 count, UInt32 sentinel) {
  SInt16 best = -1;
  UInt32 best_count = sentinel;
  for (SInt16 i = 0; i < count; i++) {
    if (nodes[i].flags & kNodeUsed) continue;
    if (nodes[i].count < best_count) {
      best = i;
      best_count = nodes[i].count;
    }
  }
  if (best >= 0) nodes[best].flags |= kNodeUsed;
  return best;
}

SInt16 build_huffman_tree(HuffmanNode* nodes, const UInt32 histogram[256], SInt16* node_count) {
  UInt64 total = 0;
  for (int i = 0; i < 256; i++) {
    HuffmanNode& n = nodes[i];
    n = HuffmanNode{UInt8(i), kNodeLeaf, 0, -1, -1, 0, histogram[i]};
    if (histogram[i] == 0) n.flags |= kNodeUsed | kNodeNeverOccurs;
    total += histogram[i];
  }
  // Counts are kept below 2^31 by the caller, so the sentinel fits.
  UInt32 sentinel = UInt32(std::min<UInt64>(total + 1, 0xFFFFFFFFu));
  SInt16 count = 256;
  SInt16 root = -1;
  for (;;) {
    SInt16 a = smallest_unused(nodes, count, sentinel);
    if (a < 0) break;
    SInt16 b = smallest_unused(nodes, count, sentinel);
    if (b < 0) {
      root = a;
      break;
    }
    HuffmanNode& n = nodes[count];
    n = HuffmanNode{0, 0, 0, b, a, 0, nodes[a].count + nodes[b].count};
    count++;
  }
  *node_count = count;
  return root;
}

UInt64 assign_huffman_codes(HuffmanNode* nodes, SInt16 root, HuffmanCodeTable* codes) {
  std::memset(codes, 0, sizeof(*codes));
  UInt64 total_bits = 0;
  if (root < 0) return 0;
  struct Item {
    SInt16 node;
    UInt32 bits;
    UInt8 length;
  };
  Item stack[kHuffmanNodes];
  SInt32 top = 0;
  stack[top++] = {root, 0, 0};
  while (top > 0) {
    Item it = stack[--top];
    HuffmanNode& n = nodes[it.node];
    if (n.flags & kNodeLeaf) {
      n.code_bits = it.bits;
      n.flags = UInt8((n.flags & ~kNodeLengthMask) | (it.length & kNodeLengthMask));
      codes->bits[n.value] = it.bits;
      codes->length[n.value] = it.length;
      total_bits += UInt64(it.length) * n.count;
      continue;
    }
    // Lengths past 31 do not fit the node's field; the caller refuses them.
    UInt8 len = UInt8(std::min<int>(it.length + 1, 32));
    stack[top++] = {n.second_child, (it.bits << 1) | 1u, len};
    stack[top++] = {n.first_child, it.bits << 1, len};
  }
  return total_bits;
}

SInt32 build_huffman_decode_table(HuffmanNode* nodes, SInt16 root, HuffmanDecodeTable* table) {
  table->entries = 0;
  table->lookup_ready = false;
  if (root < 0 || (nodes[root].flags & kNodeLeaf)) return 0;
  // Number the internal nodes in pre-order: node, first subtree, second.
  SInt16 order[kHuffmanNodes];
  SInt16 stack[kHuffmanNodes];
  SInt32 top = 0;
  SInt16 next = 0;
  stack[top++] = root;
  while (top > 0) {
    SInt16 id = stack[--top];
    HuffmanNode& n = nodes[id];
    order[next] = id;
    n.number = next++;
    if (!(nodes[n.second_child].flags & kNodeLeaf)) stack[top++] = n.second_child;
    if (!(nodes[n.first_child].flags & kNodeLeaf)) stack[top++] = n.first_child;
  }
  auto link = [&](SInt16 child) -> UInt16 {
    const HuffmanNode& c = nodes[child];
    return (c.flags & kNodeLeaf) ? UInt16(0x8000 | c.value) : UInt16(4 * c.number);
  };
  for (SInt16 k = 0; k < next; k++) {
    const HuffmanNode& n = nodes[order[k]];
    table->links[k][0] = link(n.first_child);
    table->links[k][1] = link(n.second_child);
  }
  table->entries = next;
  return next;
}

SInt32 build_huffman_code(const UInt32 histogram[256], HuffmanCodeTable* codes, HuffmanDecodeTable* table) {
  UInt32 counts[256];
  int occurring = 0;
  UInt64 total = 0;
  for (int i = 0; i < 256; i++) {
    counts[i] = histogram[i];
    if (counts[i]) occurring++;
    total += counts[i];
  }
  // One value alone would make the root a leaf and leave no table: give it
  // a partner so every record decodes through a one-entry table.
  if (occurring == 1) {
    for (int i = 0; i < 256; i++)
      if (counts[i] == 0) {
        counts[i] = 1;
        break;
      }
  }
  // Keep the sentinel within 32 bits.
  while (total >= 0x7FFFFFFFu) {
    total = 0;
    for (auto& c : counts) {
      if (c) c = (c >> 1) | 1u;
      total += c;
    }
  }
  if (!alloc_huffman_buffers()) return -1;
  HuffmanNode* nodes = huffman_nodes;
  for (;;) {
    SInt16 node_count = 0;
    SInt16 root = build_huffman_tree(nodes, counts, &node_count);
    assign_huffman_codes(nodes, root, codes);
    int longest = 0;
    for (int i = 0; i < 256; i++) longest = std::max<int>(longest, codes->length[i]);
    if (longest <= kLongestHuffmanCode) return build_huffman_decode_table(nodes, root, table);
    // Flatten the statistics and build again: halving every count (keeping
    // each at least 1) shortens the deepest codes.
    for (auto& c : counts)
      if (c) c = (c >> 1) | 1u;
  }
}

void fold_huffman_leaf_entries(HuffmanDecodeTable* table) {
  const SInt32 n = table->entries;
  auto fold = [&](UInt16& link) {
    if (link & 0x8000) return;
    SInt32 target = link >> 2;
    if ((link & 3) || target >= n) return;  // refused when decoding
    if (table->links[target][0] == 0xFFFF) link = UInt16(0x8000 | (table->links[target][1] & 0xFF));
  };
  for (SInt32 i = 0; i < n; i++) {
    if (table->links[i][0] & 0x8000) continue;
    fold(table->links[i][0]);
    fold(table->links[i][1]);
  }
}
