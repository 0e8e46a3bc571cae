/*
 * Gives a number of effect commands a body that passes the effect's name to VX_PENDING and ignores
 * its arguments. Only run_point_table_clone hands anything back.
 */
#include "color/effect_commands.h"

#include "platform/base/pending.h"



void run_resize(SInt16) { VX_PENDING("effect: resize"); }












void run_color_overlay(SInt16) { VX_PENDING("effect: color overlay"); }

void run_dye_concentration(SInt16) { VX_PENDING("effect: dye concentration"); }

void run_lighting(SInt16) { VX_PENDING("effect: lighting"); }

void run_color_screen(SInt16) { VX_PENDING("effect: color screen"); }

void run_sharpen(SInt16) { VX_PENDING("effect: sharpen"); }

void run_soften(SInt16) { VX_PENDING("effect: soften"); }

void run_motion_blur(SInt16) { VX_PENDING("effect: motion blur"); }

void run_glass_distortion(SInt16) { VX_PENDING("effect: glass distortion"); }

void run_marbling(SInt16) { VX_PENDING("effect: marbling"); }

void run_blobs(SInt16) { VX_PENDING("effect: blobs"); }

void run_highpass(SInt16) { VX_PENDING("effect: highpass"); }

Boolean run_point_table_clone(double, double, SInt16, Rect* dirty) {
  VX_PENDING("point-table clone effect");
  // The caller may pass null; otherwise the rectangle is emptied to agree with the false result,
  // so it never keeps an old value.
  if (dirty) *dirty = Rect{0, 0, 0, 0};
  return false;
}
