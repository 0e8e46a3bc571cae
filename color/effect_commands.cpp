#include "color/effect_commands.h"

#include "platform/base/pending.h"



void run_resize(SInt16) { VX_PENDING("effect: resize"); }

void run_generate_mask(SInt16) { VX_PENDING("effect: generate mask"); }





void run_printable_colors(SInt16) { VX_PENDING("effect: printable colors"); }

void run_video_legal_colors(SInt16) { VX_PENDING("effect: video legal colors"); }





void run_color_overlay(SInt16) { VX_PENDING("effect: color overlay"); }

void run_dye_concentration(SInt16) { VX_PENDING("effect: dye concentration"); }


void run_color_screen(SInt16) { VX_PENDING("effect: color screen"); }

void run_sharpen(SInt16) { VX_PENDING("effect: sharpen"); }

void run_soften(SInt16) { VX_PENDING("effect: soften"); }

void run_motion_blur(SInt16) { VX_PENDING("effect: motion blur"); }


void run_marbling(SInt16) { VX_PENDING("effect: marbling"); }

void run_blobs(SInt16) { VX_PENDING("effect: blobs"); }

void run_highpass(SInt16) { VX_PENDING("effect: highpass"); }

Boolean run_point_table_clone(double, double, SInt16, Rect* dirty) {
  VX_PENDING("point-table clone effect");
  if (dirty) *dirty = Rect{0, 0, 0, 0};
  return false;
}
