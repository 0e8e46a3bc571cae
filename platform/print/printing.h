// The Print Manager and the Windows printing under it.
//
// The printer is the one the stand-in's WIN.INI names ([windows] device=NAME,...),
// set in WIN.INI's section of that name:
//   Kind=PostScript | Raster          (default PostScript)
//   Resolution=300 | 300x600          (dots per inch, horizontal x vertical)
//   Paper=Letter | A4 | Legal | WxH   (WxH in inches)
//   Orientation=Portrait | Landscape
//   Bands=Rows N | Columns N | Page | Empty   (raster: how the page is walked)
//   WholePageFirst=1                  (raster: a first band of the whole page taking no graphics)
//   NoGraphicsBand=K                  (raster: the K-th band, from 1, takes no graphics)
//   Spool=0 | 1                       (1: jobs are spooled, finished by PrPicFile)
//   FailAfterRows=N, FailError=E      (tests: PrError becomes E after N rows: hex lines of
//                                      PostScript, or PrError polls of a raster page)
// Jobs go to the spool folder (VELMORIX_SPOOL, else SPOOL in the stand-in's
// Windows root): a PostScript job as one file NAME-N.PS, a raster job as a
// PNG per page NAME-N-P.PNG. The PostScript file sets up each page in device
// dots (origin at the printable area's top left, y down) and the job's
// comment-192 text follows as it was given, ended by showpage.
#pragma once
#include <string>

#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/win/wintypes.h"

#pragma pack(push, 2)
struct TPrInfo {
  SInt16 iDev = 0;
  SInt16 iVRes = 0;
  SInt16 iHRes = 0;
  Rect rPage;
};
struct TPrStl {
  SInt16 wDev = 0;  // the device kind in the high byte
  SInt16 iPageV = 0;
  SInt16 iPageH = 0;
  SInt8 bPort = 0;
  SInt8 feed = 0;
};
struct TPrXInfo {
  SInt16 iRowBytes = 0, iBandV = 0, iBandH = 0, iDevBytes = 0, iBands = 0;
  SInt8 bPatScale = 0, bUlThick = 0, bUlOffset = 0, bUlShadow = 0, scan = 0, bXInfoX = 0;
};
struct TPrJob {
  SInt16 iFstPage = 0, iLstPage = 0, iCopies = 0;
  SInt8 bJDocLoop = 0;  // byte 68 of the record: 1 spooled
  SInt8 fFromUsr = 0;
  UInt32 pIdleProc = 0;
  UInt32 pFileName = 0;
  SInt16 iFileVol = 0;
  SInt8 bFileVers = 0, bJobX = 0;
};
// The 120-byte print record.
struct TPrint {
  SInt16 iPrVersion = 0;
  TPrInfo prInfo;
  Rect rPaper;
  TPrStl prStl;
  TPrInfo prInfoPT;
  TPrXInfo prXInfo;
  TPrJob prJob;
  SInt16 printX[19] = {};  // printX[0] bit 0: landscape (the stand-in's own)
};
#pragma pack(pop)
static_assert(sizeof(TPrint) == 120, "the print record is 120 bytes");
using TPPrint = TPrint*;
using THPrint = TPrint**;

constexpr SInt16 kPrintRecordVersion = 3;
constexpr UInt8 kPrDevPostScript = 3;  // high byte of prStl.wDev
constexpr UInt8 kPrDevRaster = 1;
constexpr SInt8 bDraftLoop = 0, bSpoolLoop = 1;
constexpr SInt16 iPrAbort = 128;
constexpr SInt16 kPrNoPrinter = -4101;  // the device cannot be had
constexpr SInt16 kPrDiskFull = -34;

struct TPrPort {
  GrafPort gPort;
  CQDProcs gProcs;
  SInt32 lGParam1 = 0, lGParam2 = 0, lGParam3 = 0, lGParam4 = 0;
  Boolean fOurPtr = false, fOurBits = false;
};
using TPPrPort = TPrPort*;
struct TPrStatus {
  SInt16 iTotPages = 0, iCurPage = 0, iTotCopies = 0, iCurCopy = 0, iTotBands = 0, iCurBand = 0;
  Boolean fPgDirty = false, fImaging = false;
  THPrint hPrint = nullptr;
  TPPrPort pPrPort = nullptr;
  PicHandle hPic = nullptr;
};

void PrOpen();
void PrClose();
SInt16 PrError();
void PrSetError(SInt16 error);
void PrintDefault(THPrint record);
// True when the record had to be changed to fit the printer.
Boolean PrValidate(THPrint record);
// The page setup (orientation) and job (copies, range, and the program's own
// controls) dialogs; true when confirmed.
Boolean PrStlDialog(THPrint record);
Boolean PrJobDialog(THPrint record);
TPPrPort PrOpenDoc(THPrint record, TPPrPort port, Ptr ioBuffer);
void PrCloseDoc(TPPrPort port);
void PrOpenPage(TPPrPort port, const Rect* pageFrame);
void PrClosePage(TPPrPort port);
void PrPicFile(THPrint record, TPPrPort port, Ptr ioBuffer, Ptr devBuffer, TPrStatus* status);

// PrGeneral blocks (fields native width).
struct TGnlData {
  SInt16 iOpCode = 0;
  SInt16 iError = 0;
  SInt32 lReserved = 0;
  THPrint hPrint = nullptr;
};
struct TGetRotnBlk {
  SInt16 iOpCode = 0;
  SInt16 iError = 0;
  SInt32 lReserved = 0;
  THPrint hPrint = nullptr;
  Boolean fLandscape = false;
  SInt8 bXtra = 0;
};
enum : SInt16 { draftBitsOp = 6, noDraftBitsOp = 7, getRotnOp = 8 };
constexpr SInt16 kPrGeneralOpNotImpl = -11;  // iError of an unknown opcode
void PrGeneral(Ptr data);

// The kit's printing extensions.
// The job's title (its spool file name).
void ASI_SETPRINTFILENAME(const char* name);
// Brings the printing status line to the front of the log's view; the
// stand-in has no abort window (the cancel key ends the job).
void ASI_ABORTTOTOP();
// Opens the page when `first` is true, else goes to the page's next band;
// answers PrError.
SInt16 ASI_PROPENPAGEBAND(TPPrPort port, Boolean first);
// The current band in page coordinates (empty at the page's end), and
// whether it takes graphics.
enum : SInt16 { kBandEmpty = 0, kBandNoGraphics = 1, kBandGraphics = 2 };
SInt16 ASI_BANDINFO(TPPrPort port, Rect* band);

// The Windows print dialog the job dialog shows: the kit passes this record
// to the program's print dialog hook (the session record's printDlgHook)
// before the dialog (message kPrintHookBefore) and after it
// (kPrintHookAfter, wParam 1 when it was confirmed).
using LPPRINTHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG);
  HWND hwndOwner = nullptr;
  HGLOBAL hDevMode = nullptr;
  HGLOBAL hDevNames = nullptr;
  HDC hDC = nullptr;
  DWORD Flags = 0;
  WORD nFromPage = 1, nToPage = 1, nMinPage = 1, nMaxPage = 1, nCopies = 1;
  HINSTANCE hInstance = nullptr;
  LPARAM lCustData = 0;
  LPPRINTHOOKPROC lpfnPrintHook = nullptr;
  LPPRINTHOOKPROC lpfnSetupHook = nullptr;
  LPCSTR lpPrintTemplateName = nullptr;
  LPCSTR lpSetupTemplateName = nullptr;
};
constexpr DWORD PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20,
                PD_PRINTSETUP = 0x40, PD_RETURNDEFAULT = 0x400, PD_ENABLEPRINTHOOK = 0x1000,
                PD_ENABLEPRINTTEMPLATE = 0x4000;
constexpr UINT kPrintHookBefore = 0, kPrintHookAfter = 1;

// Tests and the host: the spool folder and the last job's files.
std::string vx_print_spool_folder();
const std::string& vx_print_last_job_file();
void vx_print_reset();
