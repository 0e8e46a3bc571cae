// The print settings kept for the program's run, and the transfer table
// that shapes printed tones from their gamma and dot gain.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/print/printing.h"

// A halftone screen per ink (cyan, magenta, yellow, black): frequency in
// lines per inch (per centimetre with flag bit 0) and angle in degrees.
struct ScreenTable {
  UInt16 flags;
  float frequency[4];
  float angle[4];
};
constexpr UInt16 kScreenPerCentimetre = 0x0001;

enum : SInt16 { kPrintGdi = 1, kPrintColourPostScript = 2, kPrintSeparations = 3, kPrintGreyPostScript = 4 };
// Screen kinds of the pop-ups: round dots, squares, lines, one screen per ink.
enum : SInt16 { kScreenRound = 1, kScreenSquares = 2, kScreenLines = 3, kScreenPerInk = 4 };

struct PrintSettings {
  SInt16 method;
  SInt16 screen_kind;
  ScreenTable screens;
  float gamma;
  SInt16 dot_gain;  // percent
  THPrint record;   // made on first use
  Boolean fit_to_page;
};

extern PrintSettings print_settings;
extern Boolean print_greyscale;   // the print dialog's Print Grayscale
extern UInt8 transfer_table[256];
// The built-in screens: four inks for the colour composite.
extern const ScreenTable kColourScreens;

// The printed tone of ink x (0..1) gains 4a x (1 - x) with a = dot gain / 100;
// this answers the ink that prints as x.
double inverse_dot_gain(double x);
void build_transfer_table();
void apply_transfer_table(UInt8* bytes, SInt32 count);
// The device kind of the print record (kPrDevPostScript for PostScript), 0 without one.
UInt8 print_device_kind();
