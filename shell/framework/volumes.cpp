/*
 * Flushes a volume and computes its free and total bytes from the volume's parameter block.
 */
#include "shell/framework/volumes.h"

#include "platform/files/files.h"

void flush_volume(SInt16 vRefNum) { (void)FlushVol(nullptr, vRefNum); }

static bool volume_info(SInt16 vRefNum, HParamBlockRec* pb) {
  pb->volumeParam.ioVRefNum = vRefNum;
  // Index 0 selects the volume by its reference number.
  pb->volumeParam.ioVolIndex = 0;
  return PBHGetVInfo(pb, false) == noErr;
}

SInt64 volume_free_bytes(SInt16 vRefNum) {
  HParamBlockRec pb;
  if (!volume_info(vRefNum, &pb)) return -1;
  // Widened before multiplying, so large volumes do not overflow 32 bits.
  return SInt64(pb.volumeParam.ioVFrBlk) * pb.volumeParam.ioVAlBlkSiz;
}

SInt64 volume_capacity_bytes(SInt16 vRefNum) {
  HParamBlockRec pb;
  if (!volume_info(vRefNum, &pb)) return 0;
  return SInt64(pb.volumeParam.ioVNmAlBlks) * pb.volumeParam.ioVAlBlkSiz;
}
