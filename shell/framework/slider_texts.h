// The value texts the palettes' sliders show beside their tracks, each
// written as a length-prefixed string. Numbers are formatted the same way
// whatever the C library's locale, then the decimal point becomes the
// program's decimal separator.
#pragma once
#include "platform/base/mactypes.h"

// round(value x 100) then "%" (format_percent).
void slider_text_percent(Fixed value, StringPtr text);
// value / 65536 as "%4.2f" and "%4.1f".
void slider_text_two_decimals(Fixed value, StringPtr text);
void slider_text_one_decimal(Fixed value, StringPtr text);
// The value rounded, "%d".
void slider_text_integer(Fixed value, StringPtr text);
// An angle (16.16 radians) as whole degrees, "%3d", and the degree sign.
void slider_text_degrees(Fixed value, StringPtr text);
// The brush size palette's log sliders: 2 x exp(value) as "%3.1f", and
// exp(value) as "%4.2f".
void size_slider_text(Fixed value, StringPtr text);
void size_range_slider_text(Fixed value, StringPtr text);
// A size step (1.01 .. 2.0) as the percent it grows by.
void size_step_slider_text(Fixed value, StringPtr text);

// "%W.Pf" of v in the C locale's form, zero-terminated.
void format_fixed_point(double v, int width, int precision, char* out, int out_size);
