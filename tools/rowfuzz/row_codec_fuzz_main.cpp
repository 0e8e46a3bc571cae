// Fuzzes the row-record decoder of the native picture file. The input is
// the row size (2 bytes), a Huffman decode table as the file stores it (a
// 2-byte entry count, then 4 bytes an entry) and one record. The row and
// the record sit in blocks of their exact size, so any access past either
// is caught; a row that decodes is coded again, stored and run-length,
// and must decode back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fileio/huffman_code.h"
#include "fileio/row_codec.h"
#include "platform/base/bigendian.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  SInt32 row_bytes = SInt32(get_be16(data) % 4097);
  SInt32 entries = SInt32(get_be16(data + 2) % 512);
  size_t at = 4;
  if (size - at < size_t(entries) * 4) return 0;
  static HuffmanDecodeTable table;
  table = HuffmanDecodeTable{};
  for (SInt32 i = 0; i < entries; i++, at += 4) {
    table.links[i][0] = get_be16(data + at);
    table.links[i][1] = get_be16(data + at + 2);
  }
  table.entries = entries;
  if (entries > 0) fold_huffman_leaf_entries(&table);
  std::vector<UInt8> record(data + at, data + size);
  std::vector<UInt8> row(size_t(row_bytes > 0 ? row_bytes : 1));
  SInt16 got = decode_row_record(record.data(), SInt32(record.size()), row_bytes, &table, row.data());
  if (got != kRowDecoded) return 0;
  if (row_bytes < 1) std::abort();
  SInt32 limit = row_record_limit(row_bytes);
  std::vector<UInt8> again(size_t(limit + kRowRecordHeader));
  std::vector<UInt8> back(static_cast<size_t>(row_bytes));
  SInt32 n = encode_stored_record(row.data(), row_bytes, again.data());
  if (n < kRowRecordHeader || decode_row_record(again.data(), n, row_bytes, &table, back.data()) != kRowDecoded ||
      back != row)
    std::abort();
  n = encode_run_length_record(row.data(), row_bytes, limit, again.data());
  if (n > 0) {
    std::fill(back.begin(), back.end(), 0);
    if (decode_row_record(again.data(), n, row_bytes, &table, back.data()) != kRowDecoded || back != row)
      std::abort();
  }
  return 0;
}
