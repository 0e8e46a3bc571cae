// The 96-bit extended real of the 68881 coprocessor: a sign and 15-bit
// exponent word (bias 16383), a zero word and a 64-bit mantissa whose integer
// bit is explicit. Records keep these in separation setups and colour cubes;
// the program computes with double, so they are converted explicitly.
#pragma once

// File order: the 12 bytes big-endian, as stored.
double extended96_to_double(const void* file_bytes);
void double_to_extended96(double value, void* file_bytes);

// Machine order: the 12 bytes as ASI_BYTESWAP881 leaves them after reading
// (file order reversed as a whole).
double machine_extended96_to_double(const void* machine_bytes);
void double_to_machine_extended96(double value, void* machine_bytes);

// The same in long double, which keeps all 64 mantissa bits where it is the
// 80-bit format (separation tables are computed in it). Infinities and NaNs
// come through as such.
long double machine_extended96_to_long_double(const void* machine_bytes);
void long_double_to_machine_extended96(long double value, void* machine_bytes);
