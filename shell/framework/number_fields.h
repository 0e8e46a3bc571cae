// Numbers in dialog text fields: reading with range checks (and the
// messages that explain a refusal), writing with the locale's decimal
// separator.
#pragma once
#include "platform/base/mactypes.h"

// A refused field shows res::message::not_a_whole_number, not_a_number or
// number_out_of_range.
// With min > max there is no range check and a refused text shows nothing.
// A refused field leaves *value unchanged and answers false.
bool get_int_field(Handle item, SInt16* value, SInt16 min, SInt16 max);
bool get_real_field(Handle item, double* value, double min, double max);

void set_int_field(Handle item, SInt16 value);
void set_real_field(Handle item, double value);  // one decimal
void set_real_field_digits(Handle item, double value, SInt16 digits);
// kind 1: a whole number; any other kind: a real without trailing zeros
// (at least one decimal stays).
void set_number_field(Handle item, double value, SInt16 kind);

// Removes leading blanks in place (zero-terminated).
void trim_leading_blanks(char* s);

// The field's number for live estimates: texts that do not begin with a
// digit (or a point and a digit) count as 0.
double parse_dialog_number(Handle item);
