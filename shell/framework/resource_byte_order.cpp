#include "shell/framework/resource_byte_order.h"

#include <algorithm>
#include <cstdint>

#include "shell/framework/own_record_layouts.h"
#include "shell/framework/record_fields.h"

const OSType own_resource_type_list[kOwnResourceTypeCount + 1] = {
    FOURCC("nrct"), FOURCC("SLDS"), FOURCC("QVKT"), FOURCC("QVVG"), FOURCC("QVPG"), FOURCC("PLOC"),
    FOURCC("PTRP"), FOURCC("NEWP"), FOURCC("PGIN"), FOURCC("DTAB"), FOURCC("ARPL"), FOURCC("PBDF"),
    FOURCC("RECS"), FOURCC("RECC"), FOURCC("BIWR"), FOURCC("ENCV"), FOURCC("SCRE"), FOURCC("QHUF"),
    FOURCC("QENC"), FOURCC("BSDP"), FOURCC("PST2"), FOURCC("LITP"), FOURCC("LITE"), FOURCC("BLKS"),
    FOURCC("BLKC"), FOURCC("BIWP"), FOURCC("QVEP"), FOURCC("QVMX"), FOURCC("SVSF"), FOURCC("ANNO"),
    FOURCC("FLOT"), FOURCC("FLO2"), FOURCC("IPAR"), FOURCC("ITEM"), FOURCC("PCOL"), 0,
};

SInt16 own_resource_type_index(OSType type) {
  if (type == 0) return -1;
  for (SInt16 i = 0; own_resource_type_list[i] != 0; ++i)
    if (own_resource_type_list[i] == type) return i;
  return -1;
}

namespace {

// The order a block comes in: file order when converting from file, machine
// order when converting to file. A count inside the record is read in it,
// before the conversion.
ByteOrder input_order(SInt16 direction) {
  return direction == kSwapFromFile ? ByteOrder::kStored : ByteOrder::kMachine;
}

// 'ENCV': the count of 18-byte entries, capped by the entries that start
// inside the record (their fields are converted as far as they fit).
void swap_encv_entries(SInt16 direction, uint8_t* p, SInt32 size) {
  const int64_t n = field_value(kEncvCount, input_order(direction), p, size);
  swap_group_items(kEncvEntries, p, size, std::min<int64_t>(n, whole_items(kEncvEntries, size) + 1));
}

// 'QVMX': n x n x n cells of four words, capped by the whole cells that fit.
void swap_colour_cube_cells(SInt16 direction, uint8_t* p, SInt32 size) {
  const int64_t n = field_value(kCubeSize, input_order(direction), p, size);
  swap_group_items(kCubeCells, p, size, std::min<int64_t>(n * n * n, whole_items(kCubeCells, size)));
}

}  // namespace

SInt16 swap_app_resource(SInt16 direction, SInt16 index, SInt32 size, void* data) {
  if (!data || size <= 0 || index < 0 || index >= kOwnResourceTypeCount) return 1;
  const OSType type = own_resource_type_list[index];
  uint8_t* p = static_cast<uint8_t*>(data);
  if (type == FOURCC("ENCV")) swap_encv_entries(direction, p, size);
  if (type == FOURCC("QVMX")) swap_colour_cube_cells(direction, p, size);
  swap_fields(own_record_layout(type), p, size);
  return 1;
}

SInt16 MYAPPBYTESWAP(SInt16 direction, SInt16 index, SInt32 size, void* data) {
  return swap_app_resource(direction, index, size, data);
}
