// The page setup and print dialogs: Windows dialog boxes, the print dialog
// from the program's own template when its hook asks for one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/log.h"
#include "platform/kit/session.h"
#include "platform/print/print_internal.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "platform/win/winres.h"

namespace vxprint {
namespace {

enum : int {
  kPrinterText = 1088, kPaperText = 1089,
  kPortrait = 1056, kLandscape = 1057,                  // page setup
  kRangeAll = 1056, kRangeSelection = 1057, kRangePages = 1058,  // print
  kFromField = 1152, kToField = 1153, kCopiesField = 1154,
  kPrintToFile = 1040, kCollate = 1041, kSetupButton = 1024, kQualityCombo = 1136,
};

// The kit's own dialogs.
const char* const kKitTemplates = R"(
DIALOG PRINTSETUP 60 60 380 150
CAPTION "Print Setup"
LTEXT "Printer:" 65535 10 10 60 16
LTEXT "" 1088 74 10 210 16
LTEXT "Paper:" 65535 10 32 60 16
LTEXT "" 1089 74 32 210 16
LTEXT "Orientation" 65535 10 60 120 16
RADIOBUTTON "Po&rtrait" 1056 20 80 120 18
RADIOBUTTON "&Landscape" 1057 20 102 120 18
DEFPUSHBUTTON "OK" 1 292 10 80 24
PUSHBUTTON "Cancel" 2 292 40 80 24
END

DIALOG PRINT 60 60 380 200
CAPTION "Print"
LTEXT "Printer:" 65535 10 10 60 16
LTEXT "" 1088 74 10 210 16
LTEXT "Print Range" 65535 10 36 120 16
RADIOBUTTON "&All" 1056 20 56 100 18
RADIOBUTTON "S&election" 1057 20 78 100 18
RADIOBUTTON "&Pages" 1058 20 100 100 18
LTEXT "&From:" 65535 30 124 40 16
EDITTEXT 1152 72 122 40 20
LTEXT "&To:" 65535 120 124 30 16
EDITTEXT 1153 152 122 40 20
LTEXT "&Copies:" 65535 10 160 60 16
EDITTEXT 1154 72 158 40 20
CHECKBOX "Print to Fi&le" 1040 200 160 100 18
DEFPUSHBUTTON "OK" 1 292 10 80 24
PUSHBUTTON "Cancel" 2 292 40 80 24
PUSHBUTTON "&Setup..." 1024 292 70 80 24
END
)";

int g_instance_mark = 0;
HINSTANCE kit_instance() {
  static bool loaded = false;
  HINSTANCE h = reinterpret_cast<HINSTANCE>(&g_instance_mark);
  if (!loaded) {
    std::string why;
    loaded = vx_win_load_resource_text(h, kKitTemplates, &why);
    if (!loaded) vx_log("print", "the print dialogs cannot be made: " + why);
  }
  return h;
}

HWND owner_window() {
  HWND f = vx_kit_session_started() ? vx_kit_session().frame : nullptr;
  return f && IsWindow(f) ? f : nullptr;
}

std::string paper_text(const TPrint& r) {
  char buf[96];
  double w = double(r.rPaper.right - r.rPaper.left) / r.prInfo.iHRes;
  double h = double(r.rPaper.bottom - r.rPaper.top) / r.prInfo.iVRes;
  std::snprintf(buf, sizeof buf, "%.2f by %.2f inches, %d dpi", w, h, int(r.prInfo.iHRes));
  return buf;
}

std::string printer_text(const Printer& p) {
  return p.name + (p.postscript ? " (PostScript)" : " (raster)");
}

struct SetupState {
  THPrint record;
  bool landscape;
};
SetupState* g_setup = nullptr;

BOOL CALLBACK setup_proc(HWND dlg, UINT msg, WPARAM w, LPARAM) {
  SetupState& s = *g_setup;
  if (msg == WM_INITDIALOG) {
    SetDlgItemText(dlg, kPrinterText, printer_text(current_printer()).c_str());
    SetDlgItemText(dlg, kPaperText, paper_text(**s.record).c_str());
    CheckRadioButton(dlg, kPortrait, kLandscape, s.landscape ? kLandscape : kPortrait);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(w)) {
    case IDOK: EndDialog(dlg, 1); return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    case kPortrait:
    case kLandscape:
      s.landscape = LOWORD(w) == kLandscape;
      CheckRadioButton(dlg, kPortrait, kLandscape, LOWORD(w));
      return TRUE;
  }
  return FALSE;
}

struct JobState {
  PRINTDLG* pd;
  THPrint record;
};
JobState* g_jobdlg = nullptr;

int field_number(HWND dlg, int id, int fallback) {
  char buf[32] = {};
  GetDlgItemText(dlg, id, buf, sizeof buf);
  char* end = nullptr;
  long v = std::strtol(buf, &end, 10);
  return end != buf && v >= 1 && v <= 9999 ? int(v) : fallback;
}

BOOL CALLBACK job_proc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
  JobState& s = *g_jobdlg;
  PRINTDLG& pd = *s.pd;
  if (msg == WM_INITDIALOG) {
    SetDlgItemText(dlg, kPrinterText, printer_text(current_printer()).c_str());
    CheckRadioButton(dlg, kRangeAll, kRangePages, kRangeAll);
    SetDlgItemText(dlg, kFromField, std::to_string(pd.nFromPage).c_str());
    SetDlgItemText(dlg, kToField, std::to_string(pd.nToPage).c_str());
    SetDlgItemText(dlg, kCopiesField, std::to_string(pd.nCopies).c_str());
    // The quality the printer has: its resolution.
    const TPrint& r = **s.record;
    const std::string quality = std::to_string(r.prInfo.iHRes) + " dpi";
    SendDlgItemMessage(dlg, kQualityCombo, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dlg, kQualityCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(quality.c_str()));
    SendDlgItemMessage(dlg, kQualityCombo, CB_SETCURSEL, 0, 0);
  }
  // The program's hook sees every message first; a command it answers is its own.
  if ((pd.Flags & PD_ENABLEPRINTHOOK) && pd.lpfnPrintHook) {
    UINT took = pd.lpfnPrintHook(dlg, msg, w, msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(&pd) : l);
    if (took && msg == WM_COMMAND) return TRUE;
  }
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(w);
  switch (id) {
    case IDOK:
      pd.nCopies = WORD(std::min(field_number(dlg, kCopiesField, 1), 99));
      pd.nFromPage = WORD(field_number(dlg, kFromField, 1));
      pd.nToPage = WORD(std::max<int>(pd.nFromPage, field_number(dlg, kToField, pd.nFromPage)));
      pd.Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE);
      if (IsDlgButtonChecked(dlg, kRangeSelection)) pd.Flags |= PD_SELECTION;
      if (IsDlgButtonChecked(dlg, kRangePages)) pd.Flags |= PD_PAGENUMS;
      if (IsDlgButtonChecked(dlg, kPrintToFile)) pd.Flags |= PD_PRINTTOFILE;
      EndDialog(dlg, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    case kRangeAll:
    case kRangeSelection:
    case kRangePages: CheckRadioButton(dlg, kRangeAll, kRangePages, id); return TRUE;
    case kPrintToFile:
    case kCollate:
      CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) ? BST_UNCHECKED : BST_CHECKED);
      return TRUE;
    case kSetupButton: run_setup_dialog(s.record, dlg); return TRUE;
  }
  return FALSE;
}

}  // namespace

bool run_setup_dialog(THPrint record, HWND owner) {
  SetupState s{record, ((**record).printX[0] & 1) != 0};
  SetupState* outer = g_setup;
  g_setup = &s;
  int r = DialogBoxParam(kit_instance(), "PRINTSETUP", owner, setup_proc, 0);
  g_setup = outer;
  if (r != 1) return false;
  (**record).printX[0] = SInt16(((**record).printX[0] & ~1) | (s.landscape ? 1 : 0));
  PrValidate(record);
  return true;
}

}  // namespace vxprint

using namespace vxprint;

Boolean PrStlDialog(THPrint record) {
  if (!record || !*record) return false;
  PrValidate(record);
  return run_setup_dialog(record, owner_window());
}

Boolean PrJobDialog(THPrint record) {
  if (!record || !*record) return false;
  PrValidate(record);
  PRINTDLG pd;
  pd.hwndOwner = owner_window();
  pd.nCopies = WORD(std::max<SInt16>((**record).prJob.iCopies, 1));
  KitPrintDlgHook hook = vx_kit_session_started() ? vx_kit_session().printDlgHook : nullptr;
  if (hook) hook(pd.hwndOwner, kPrintHookBefore, 0, reinterpret_cast<LPARAM>(&pd));
  const bool own = (pd.Flags & PD_ENABLEPRINTTEMPLATE) && pd.lpPrintTemplateName;
  JobState s{&pd, record};
  JobState* outer = g_jobdlg;
  g_jobdlg = &s;
  int r = own ? DialogBoxParam(pd.hInstance, pd.lpPrintTemplateName, pd.hwndOwner, job_proc, 0)
              : DialogBoxParam(kit_instance(), "PRINT", pd.hwndOwner, job_proc, 0);
  g_jobdlg = outer;
  const bool confirmed = r == 1;
  if (hook) hook(pd.hwndOwner, kPrintHookAfter, confirmed ? 1 : 0, reinterpret_cast<LPARAM>(&pd));
  if (r < 0) PrSetError(kPrNoPrinter);
  if (!confirmed) return false;
  TPrJob& job = (**record).prJob;
  job.iCopies = SInt16(pd.nCopies);
  job.iFstPage = SInt16((pd.Flags & PD_PAGENUMS) ? pd.nFromPage : 1);
  job.iLstPage = SInt16((pd.Flags & PD_PAGENUMS) ? pd.nToPage : 9999);
  job.fFromUsr = 1;
  return true;
}
