// Macintosh result codes; they are the program's error codes too.
#pragma once
#include "platform/base/mactypes.h"

enum : OSErr {
  noErr = 0,
  // File Manager
  dirFulErr = -33,
  dskFulErr = -34,
  nsvErr = -35,
  ioErr = -36,
  bdNamErr = -37,
  fnOpnErr = -38,
  eofErr = -39,
  posErr = -40,
  mFulErr = -41,
  tmfoErr = -42,
  fnfErr = -43,
  wPrErr = -44,
  fLckdErr = -45,
  vLckdErr = -46,
  fBsyErr = -47,
  dupFNErr = -48,
  opWrErr = -49,
  paramErr = -50,
  rfNumErr = -51,
  gfpErr = -52,
  volOffLinErr = -53,
  permErr = -54,
  nsDrvErr = -56,
  wrPermErr = -61,
  dirNFErr = -120,
  diffVolErr = -1303,   // files on different volumes (or folders, here)
  notAFileErr = -1302,  // a folder where a file was expected
  tmwdoErr = -121,  // too many working directories open
  // Device Manager
  controlErr = -17,
  statusErr = -18,
  openErr = -23,
  closErr = -24,
  unitEmptyErr = -22,
  badUnitErr = -21,
  notOpenErr = -28,
  // Memory Manager
  memROZErr = -99,
  memFullErr = -108,
  nilHandleErr = -109,
  memAdrErr = -110,
  memWZErr = -111,
  memPurErr = -112,
  memBCErr = -115,
  memLockedErr = -117,
  // Resource Manager
  resNotFound = -192,
  resFNotFound = -193,
  addResFailed = -194,
  rmvResFailed = -196,
  resAttrErr = -198,
  mapReadErr = -199,
  // Misc
  userCanceledErr = -128,
  gestaltUnknownErr = -5550,
  envNotPresent = -5500,
  envBadVers = -5501,
  envVersTooBig = -5502,
};
