/*
 * Holds two facts for each opcode, both usable before a handler runs: a byte of need bits, looked
 * up by index, and the least length its record can have. Lengths include the 4-byte header, so an
 * opcode without payload has 4. The two are kept separately, so a new opcode has to be entered in
 * both.
 */
#include "session/playback_needs.h"

#include "session/recording/session_opcodes.h"

namespace {

// Short names keep the table in rows of ten. All but C include the picture bit, because a floater,
// selection, undo state or wet paint is looked for in a picture.
constexpr UInt8 P = kNeedsPicture;
constexpr UInt8 F = kNeedsPicture | kNeedsFloater;        // 0x06
constexpr UInt8 S = kNeedsPicture | kNeedsSelection;      // 0x0A
constexpr UInt8 N = kNeedsPicture | kNeedsNonRectangle;   // 0x12
constexpr UInt8 C = kNeedsClipboard;                      // 0x20
constexpr UInt8 PC = kNeedsPicture | kNeedsClipboard;     // 0x22
constexpr UInt8 U = kNeedsPicture | kNeedsUndo;           // 0x42
constexpr UInt8 W = kNeedsPicture | kNeedsWetPaint;       // 0x82

}  // namespace

// The position is the opcode, so an entry put in or left out shifts the needs of all later
// opcodes. Counting along the rows, opcode 27 holds N and opcode 65 holds W. A 0 asks for nothing,
// and opcode 40 is the one entry that needs the clipboard but no picture.
const UInt8 session_opcode_flags[kSessionOpcodeCount] = {
    0, P, P, P, 0, 0, 0, 0, 0, P,      //   0..9
    P, 0, 0, 0, P, P, P, P, P, 0,      //  10..19
    P, P, P, P, P, P, P, N, P, P,      //  20..29
    S, P, F, F, F, U, U, S, S, PC,     //  30..39
    C, S, 0, S, S, P, P, 0, P, S,      //  40..49
    P, 0, P, P, P, 0, P, P, P, P,      //  50..59
    P, P, P, P, P, W, P, P, P, P,      //  60..69
    P, P, S, P, P, P, P, P, F, P,      //  70..79
    0, 0, 0, 0, 0, 0, 0, P, P, F,      //  80..89
    P, F, F, F, F, F, F, F, F, F,      //  90..99
    F, F, 0, P, P,                     // 100..104
};

SInt32 minimum_record_length(SInt16 opcode) {
  switch (opcode) {
    case op_stroke_point: return 28;
    case op_variant: return 4 + 3 * 2;
    case op_slider_parameter: return 8;
    case op_switch_parameter: return 6;
    case op_color: return 8;
    case op_texture: return 4 + 2 * 2;
    case op_motion_blur: return 16;
    case op_start_time:
    case op_end_time: return 18;
    case op_artist_name: return 6;
    // Header 4, colour 4 and rectangle 8.
    case op_fill_rectangle: return 16;
    case op_apply_screen: return 42;
    case op_apply_surface_texture: return 12;
    case op_adjust_dye_concentration: return 30;
    case op_color_overlay: return 20;
    case op_new: return 30;
    case op_sharpen: return 16;
    case op_soften:
    case op_highpass: return 8;
    case op_posterize: return 6;
    case op_rectangle_selection: return 12;
    // Header 4, rectangle 8 and feather 4; the outline set that follows varies in size and is not
    // counted.
    case op_frisket_selection: return 16;
    case op_frisket_draw_mode:
    case op_frisket_display_mode: return 6;
    // Header 4, two single bytes and a rectangle of 8.
    case op_float_selection: return 14;
    // The shorter of the two forms, with two shorts; the rectangle form takes 12, so this must
    // stay at 8 for both to pass.
    case op_float_move: return 8;
    case op_drop_floating_selection: return 6;
    case op_fade: return 6;
    case op_new_tool: return 6;
    case op_distort: return 414;
    case op_rotate: return 8;
    case op_playback_session: return 6;
    case op_equalize: return 12;
    case op_paint_bucket_options: return 10;
    case op_paint_bucket_click: return 8;
    case op_packed_stroke_points: return 30;
    case op_playback_reference_rectangle: return 12;
    case op_open:
    case op_clone_open:
    case op_change_file: return 6;
    case op_blobs: return 16;
    case op_apply_marbling: return 32;
    case op_apply_lighting: return 22;
    case op_glass_distortion: return 16;
    case op_enforce_video_legal: return 6;
    case op_brightness_contrast: return 12;
    case op_stroke_playback: return 13;
    case op_auto_playback:
    case op_auto_clone: return 8;
    case op_grid_paper: return 41;
    case op_seed_fill_data: return 273;
    case op_set_clone_source: return 6;
    case op_plugin_filter: return 6 + 2 * 2;
    // Header 4 and two floats of 4 bytes.
    case op_scale_selection: return 12;
    case op_grain_position: return 10;
    case op_annotation: return 12;
    case op_paint_bucket_limit_rect: return 12;
    // An empty string still takes two bytes, its length and a pad, which with the header makes 6.
    case op_floating_select: return 6;
    // Header 4, three shorts and the two bytes of an empty name.
    case op_floating_name_and_options: return 12;
    case op_floating_feather:
    case op_floating_opacity: return 8;
    case op_floating_item_masking: return 6;
    case op_portfolio_change: return 6;
    case op_portfolio_place: return 10;
    case op_generate_mask: return 8;
    default:
      // Reached only by opcodes without a case above. Those from 79 to 85 give 0, as does a number
      // outside the known range; the rest are a bare header.
      if (opcode >= 79 && opcode <= 85) return 0;
      return (opcode >= 1 && opcode <= kLastSessionOpcode) ? 4 : 0;
  }
}
