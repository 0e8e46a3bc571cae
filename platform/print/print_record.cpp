// The Print Manager's record, its errors and PrGeneral.
#include <algorithm>
#include <cstring>

#include "platform/base/log.h"
#include "platform/kit/session.h"
#include "platform/print/print_internal.h"

namespace vxprint {
namespace {
SInt16 g_error = 0;
int g_open = 0;
long g_rows = 0;
}  // namespace

void set_error(SInt16 error) {
  g_error = error;
  vx_kit_write_global<SInt16>(kGlobPrintErr, error);
}

void count_row() {
  Printer p = current_printer();
  ++g_rows;
  if (p.fail_after_rows >= 0 && g_rows > p.fail_after_rows && g_error == 0) {
    vx_log("print", "error " + std::to_string(p.fail_error) + " after " + std::to_string(p.fail_after_rows) + " rows");
    set_error(p.fail_error);
  }
}

void reset_rows() { g_rows = 0; }

}  // namespace vxprint

using namespace vxprint;

void PrOpen() {
  ++g_open;
  set_error(0);
  reset_rows();
}

void PrClose() {
  if (g_open > 0) --g_open;
  drop_unfinished_job();
}

// A raster page's rows are counted by the program's checks after each strip.
SInt16 PrError() {
  if (raster_page_open()) count_row();
  return g_error;
}

void PrSetError(SInt16 error) { set_error(error); }

namespace {

void fill_record(TPrint& r, const Printer& p, bool landscape) {
  r.iPrVersion = kPrintRecordVersion;
  const SInt16 dev = SInt16((p.postscript ? kPrDevPostScript : kPrDevRaster) << 8);
  r.prInfo.iDev = dev;
  r.prInfo.iHRes = p.hres;
  r.prInfo.iVRes = p.vres;
  printer_rects(p, landscape, &r.rPaper, &r.prInfo.rPage);
  r.prInfoPT = r.prInfo;
  r.prStl.wDev = dev;
  r.prStl.iPageV = SInt16((landscape ? p.paper_width : p.paper_height) * 120);  // 1/120 inch
  r.prStl.iPageH = SInt16((landscape ? p.paper_height : p.paper_width) * 120);
  r.prXInfo.iBandV = p.bands == BandKind::Columns ? r.prInfo.rPage.bottom : p.band_size;
  r.prXInfo.iBandH = p.bands == BandKind::Columns ? p.band_size : r.prInfo.rPage.right;
  r.prXInfo.iRowBytes = SInt16(std::min(32000, r.prInfo.rPage.right * 4));
  r.printX[0] = SInt16(landscape ? 1 : 0);
}

}  // namespace

void PrintDefault(THPrint record) {
  if (!record || !*record) return;
  Printer p = current_printer();
  TPrint fresh;
  fill_record(fresh, p, p.landscape);
  fresh.prJob.iFstPage = 1;
  fresh.prJob.iLstPage = 9999;
  fresh.prJob.iCopies = 1;
  fresh.prJob.bJDocLoop = p.spool ? bSpoolLoop : bDraftLoop;
  **record = fresh;
  set_error(0);
}

Boolean PrValidate(THPrint record) {
  if (!record || !*record) return true;
  TPrint& r = **record;
  Printer p = current_printer();
  TPrint want = r;
  if (r.iPrVersion != kPrintRecordVersion) {
    PrintDefault(record);
    return true;
  }
  fill_record(want, p, (r.printX[0] & 1) != 0);
  bool changed = std::memcmp(&want, &r, sizeof r) != 0;
  if (changed) r = want;
  return changed;
}

void PrGeneral(Ptr data) {
  if (!data) return;
  auto* block = reinterpret_cast<TGnlData*>(data);
  switch (block->iOpCode) {
    case draftBitsOp:
    case noDraftBitsOp:
      // Bitmaps reach the page at the device's resolution either way.
      block->iError = 0;
      break;
    case getRotnOp: {
      auto* rotn = reinterpret_cast<TGetRotnBlk*>(data);
      rotn->fLandscape = rotn->hPrint && *rotn->hPrint && ((**rotn->hPrint).printX[0] & 1) != 0;
      rotn->iError = 0;
      break;
    }
    default: block->iError = kPrGeneralOpNotImpl; break;
  }
}
