#include "session/script_commands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/osutils/fixmath.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/lists.h"

namespace {

using K = ScriptFieldKind;
constexpr double kNo = 0, kAny = -1;  // minimum 0, maximum -1: no range check
constexpr double kCoord = 32767;

ScriptField S(const char* kw, double lo = kNo, double hi = kAny) { return {K::Short, kw, lo, hi, "%d", -2}; }
ScriptField L(const char* kw) { return {K::Long, kw, kNo, kAny, "%d", -2}; }
ScriptField FX(const char* kw, double lo, double hi, const char* f) { return {K::Fixed, kw, lo, hi, f, -2}; }
ScriptField FL(const char* kw, double lo, double hi, const char* f) { return {K::Float, kw, lo, hi, f, -2}; }
ScriptField EX(const char* kw, double lo, double hi, const char* f) { return {K::Extended, kw, lo, hi, f, -2}; }
ScriptField RGB(const char* kws = "red green blue") { return {K::Colour, kws, 0, 255, "%d", -2}; }
ScriptField RECT() { return {K::Rect, nullptr, -kCoord, kCoord, "%d", -2}; }
ScriptField TXT() { return {K::Text, nullptr, kNo, kAny, "%s", -2}; }
ScriptField F8(const char* kw) { return {K::Flag8, kw, kNo, kAny, "", -2}; }
ScriptField F16(const char* kw) { return {K::Flag16, kw, kNo, kAny, "", -2}; }
ScriptField W(const char* kw) { return {K::Word, kw, kNo, kAny, "", -1}; }
ScriptField CH(const char* kws) { return {K::Choice, kws, kNo, kAny, "", -2}; }
ScriptField LN(const char* kw) { return {K::Line, kw, kNo, kAny, "", -1}; }
ScriptField at(ScriptField f, SInt8 slot) {
  f.slot = slot;
  return f;
}

ScriptCommand cmd(SInt16 code, const char* kw, std::vector<ScriptField> fields = {}, bool end = true,
                  SInt16 opcode = -1, SInt16 subcode = 0) {
  SInt8 next = 0;
  for (auto& f : fields)
    if (f.slot == -2) f.slot = next++;
  return {code, kw, ScriptForm::Fields, opcode < 0 ? code : opcode, subcode, end, SliderUnit::Plain, std::move(fields)};
}
ScriptCommand special(SInt16 code, const char* kw, ScriptForm form, bool end = true) {
  return {code, kw, form, code, 0, end, SliderUnit::Plain, {}};
}
ScriptCommand slider(SInt16 code, const char* kw, SInt16 id, SliderUnit unit) {
  return {code, kw, ScriptForm::Slider, op_slider_parameter, id, true, unit, {}};
}
ScriptCommand swtch(SInt16 code, const char* kw, SInt16 id, ScriptForm form) {
  return {code, kw, form, op_switch_parameter, id, form != ScriptForm::Build, SliderUnit::Plain, {}};
}

std::vector<ScriptCommand> build_commands() {
  using P = SliderUnit;
  using F = ScriptForm;
  const double pi_ish = 3.1425926535897934;
  std::vector<ScriptCommand> t = {
      cmd(1, "stroke_start", {}, false),
      special(2, "pnt", F::StrokePoint),
      cmd(3, "stroke_end", {}, false),
      cmd(4, "variant", {TXT(), TXT(), TXT()}),
      cmd(7, "color", {RGB()}, true, op_color, 1),
      cmd(8, "texture", {TXT(), TXT()}),
      cmd(9, "motion_blur", {FL("radius", 1, 100, "%10.5f"), FL("angle", 0, pi_ish, "%10.5f"),
                             FL("thinness", 0.0099, 1, "%10.5f")}),
      cmd(10, "enforce_printables", {}, false),
      special(11, "start_time", F::TimeStamp),
      special(12, "end_time", F::TimeStamp),
      cmd(13, "artist_name", {TXT()}),
      cmd(15, "apply_screen",
          {at(S("using", 1, 7), 5), at(EX("threshold1", kNo, kAny, "%8.5f"), 3),
           at(EX("threshold2", kNo, kAny, "%8.5f"), 4), at(RGB("red1 green1 blue1"), 0),
           at(RGB("red2 green2 blue2"), 1), at(RGB("red3 green3 blue3"), 2)}),
      cmd(16, "apply_surface_texture", {S("amount"), S("light_direction"), S("using", 1, 8), F16("shiny")}),
      cmd(17, "adjust_dye_concentration",
          {EX("maximum", kNo, kAny, "%8.5f"), EX("minimum", kNo, kAny, "%8.5f"), S("using", 1, 8)}),
      cmd(18, "color_overlay", {EX("opacity", 0, 1, "%8.5f"), S("using", 1, 5), S("model", 0, 1)}),
      cmd(19, "new",
          {S("width", 1, 32767), S("height", 1, 32767), EX("resolution", 1, 10000, "%10.5f"),
           S("width_unit", 1, 7), S("height_unit", 1, 7), S("resolution_unit", 1, 2), W("paper_color"), RGB()}),
      cmd(20, "sharpen", {FL("radius", 1, 100, "%10.5f"), FL("highlight", 0, 1, "%10.5f"), FL("shadow", 0, 1, "%10.5f")}),
      cmd(21, "soften", {FL("radius", 0.0999, 200, "%10.5f")}),
      cmd(22, "highpass", {FL("radius", 1, 100, "%10.5f")}),
      cmd(23, "posterize", {S("levels", 1, 255)}),
      cmd(24, "negative"),
      cmd(25, "rectangle_selection", {RECT()}),
      special(26, "frisket_selection", F::Frisket),
      cmd(27, "clear_friskets"),
      cmd(28, "frisket_draw_mode", {S(nullptr, 0, 2)}),
      cmd(29, "frisket_display_mode", {S(nullptr, 0, 2)}),
      cmd(30, "deselect"),
      cmd(31, "float_selection", {at(RECT(), 2), at(F8("rectangular"), 0), at(F8("option"), 1)}),
      cmd(32, "float_move", {RECT()}),
      cmd(33, "delete_floating_selection"),
      cmd(34, "drop_floating_selection", {F16("masked")}),
      cmd(35, "undo"),
      cmd(36, "fade", {S(nullptr, 0, 100)}),
      cmd(37, "cut"),
      cmd(38, "copy"),
      cmd(39, "paste"),
      cmd(40, "paste_into_new_picture"),
      cmd(41, "clear"),
      cmd(42, "new_tool", {S(nullptr, 0, 10)}),
      special(43, "distort", F::Distort),
      cmd(44, "rotate", {FL(nullptr, -360, 360, "%6.2f")}),
      cmd(45, "flip_vertical"),
      cmd(46, "flip_horizontal"),
      cmd(47, "playback_session", {TXT()}),
      cmd(48, "fill"),
      cmd(49, "delete"),
      cmd(50, "equalize",
          {at(S("black_point", 0, 255), 1), at(S("white_point", 0, 255), 2), at(S("gamma", 0, 300), 3),
           at(S("gamma_width", 50, 300), 4), at(F16("entire_image"), 0)}),
      cmd(51, "paint_bucket_options", {S("what", 0, 20), S("with", 0, 20), S("direction", 0, 8)}),
      cmd(52, "paint_bucket_click", {S("x"), S("y")}),
      cmd(54, "playback_reference_rectangle", {RECT()}),
      cmd(55, "open", {TXT()}),
      cmd(56, "clone_open", {TXT()}),
      cmd(57, "close"),
      cmd(58, "clone"),
      cmd(59, "change_file", {TXT()}),
      cmd(60, "blobs",
          {S("n", 1, 30000), FL("min_size", 0.0999, 1000, "%10.5f"), FL("max_size", 0.0999, 1000, "%10.5f"),
           S("subsample", 1, 30000)},
          false),
      cmd(61, "apply_marbling",
          {at(FX("spacing", 0.001, 1, "%10.5f"), 0), at(FX("offset", 0, 1, "%10.5f"), 1),
           at(FX("pull", 0, 10, "%10.5f"), 3), at(FX("waviness", 0, 10, "%10.5f"), 4),
           at(FX("wavelength", 0, 1, "%10.5f"), 5), at(FX("phase", 0, 1, "%10.5f"), 6), at(S("quality", 1, 4), 7),
           at(CH("horizontal vertical"), 2)},
          false),
      special(62, "apply_lighting", F::Lighting),
      cmd(63, "glass_distortion",
          {FL("scale", 0.0999, 10000, "%10.5f"), S("using", 1, 6), FL("normalize", kNo, kAny, "%10.5f"),
           S("nsamples", 1, 20)}),
      special(64, "wet_paint", F::WetPaint),
      cmd(65, "dry"),
      cmd(66, "enforce_video_legal", {S("system", 1, 2)}),
      cmd(67, "brightness_contrast", {FX("brightness", kNo, kAny, "%7.5f"), FX("contrast", kNo, kAny, "%7.5f")}),
      cmd(68, "stroke_record"),
      cmd(69, "stroke_start_playback"),
      cmd(70, "stroke_stop_playback"),
      cmd(71, "stroke_playback", {FX("x", kNo, kAny, "%10.5f"), FX("y", kNo, kAny, "%10.5f"), F8("centered")}),
      cmd(72, "auto_playback", {L(nullptr)}),
      cmd(73, "auto_clone", {L(nullptr)}),
      cmd(74, "grid_paper",
          {at(S("kind", 0, 10), 7), W("offset"), at(FL("x", kNo, kAny, "%8.3f"), 0), at(FL("y", kNo, kAny, "%8.3f"), 1),
           W("spacing"), at(FL("x", 0, 100000, "%8.3f"), 2), at(FL("y", 0, 100000, "%8.3f"), 3),
           at(FL("thickness", 0, 10000, "%8.3f"), 4), W("units"), at(S("x", 0, 10), 8), at(S("y", 0, 10), 9),
           at(S("thickness", 0, 10), 10), at(F8("transparent"), 11), LN("grid_paper2"), W("color"), at(RGB(), 5),
           W("background_color"), at(RGB(), 6)},
          false),
      {75, "seed_fill_data", F::SeedFill, op_seed_fill_data, 0, false, P::Plain,
       {W("hue"), at(S("min", 0, 255), 0), at(S("max", 0, 255), 1), at(F8("wraps"), 6), W("saturation"),
        at(S("min", 0, 255), 2), at(S("max", 0, 255), 3), W("value"), at(S("min", 0, 255), 4),
        at(S("max", 0, 255), 5)}},
      cmd(76, "set_clone_source", {TXT()}),
      special(77, "plugin_filter", F::PluginData),
      cmd(78, "scale_selection", {FL("xfactor", 0.0999, 1000, "%7.2f"), FL("yfactor", 0.0999, 1000, "%7.2f")}),
      cmd(86, "grain_position", {S("oper", 0, 2), S("row", 0, 30000), S("column", 0, 30000)}),
      cmd(87, "annotation", {W("source"), S("x"), S("y"), W("dest"), S("x"), S("y")}),
      cmd(88, "paint_bucket_limit_rect", {RECT()}),
      cmd(89, "drop_command"),
      cmd(90, "floating_select", {TXT()}),
      cmd(91, "floating_name_and_options",
          {at(TXT(), 3), at(S("top", -kCoord, kCoord), 0), at(S("left", -kCoord, kCoord), 1),
           at(S("algorithm", 0, 5), 2)}),
      cmd(92, "floating_open_group", {}, true, op_floating_open_group, 1),
      cmd(93, "floating_group_items", {}, true, op_floating_group_items, 1),
      cmd(94, "floating_bring_to_front", {}, true, op_floating_bring_to_front, 1),
      cmd(95, "floating_forward_one", {}, true, op_floating_forward_one, 1),
      cmd(96, "floating_duplicate_selection"),
      cmd(97, "floating_feather", {FX(nullptr, 0, 50, "%10.5f")}),
      cmd(98, "floating_opacity", {FX(nullptr, 0, 1, "%10.5f")}),
      cmd(99, "floating_item_masking", {S(nullptr, 1, 3)}, true, op_floating_item_masking, 1),
      cmd(100, "drop_all"),
      cmd(101, "floating_restore_frisket"),
      cmd(102, "portfolio_change", {TXT()}),
      cmd(103, "portfolio_place",
          {at(TXT(), 2), at(S("x", -kCoord, kCoord), 0), at(S("y", -kCoord, kCoord), 1)}),
      cmd(104, "generate_mask", {S(nullptr, 1, 6), F16("inverted")}),
      slider(120, "penetration_slider", 1, P::Percent),
      slider(121, "concentration_slider", 2, P::Percent),
      slider(122, "scale_slider", 7, P::Plain),
      slider(123, "jitter_slider", 8, P::Plain),
      slider(124, "advance_slider", 9, P::Plain),
      slider(125, "min_advance_slider", 10, P::Plain),
      slider(126, "n_multi_slider", 11, P::Plain),
      slider(127, "resaturation_slider", 12, P::Percent),
      slider(128, "bleed_slider", 13, P::Percent),
      slider(129, "clone_jitter_amount_slider", 14, P::Plain),
      slider(130, "clone_jitter_time_slider", 15, P::Plain),
      slider(131, "wet_fringe_slider", 16, P::Plain),
      slider(132, "size_slider", 25, P::Plain),
      slider(133, "plus_or_minus_size_slider", 26, P::Plain),
      slider(134, "percent_of_size_slider", 27, P::Plain),
      slider(135, "base_angle_slider", 28, P::Degrees),
      slider(136, "delta_angle_slider", 29, P::Degrees),
      slider(137, "angle_delta_slider", 30, P::Degrees),
      slider(138, "thinness_slider", 31, P::Percent),
      slider(139, "value_variability_slider", 34, P::Percent),
      slider(140, "hue_variability_slider", 35, P::Percent),
      slider(141, "saturation_variability_slider", 36, P::Percent),
      slider(142, "contact_slider", 41, P::Degrees),
      slider(143, "bristle_scale_slider", 42, P::Percent),
      slider(144, "turn_angle_slider", 43, P::Degrees),
      slider(145, "post_diffuse_slider", 49, P::Plain),
      slider(146, "mask_threshold_slider", 50, P::Percent),
      swtch(160, "method", 3, F::Number),
      swtch(161, "grain_inverted", 4, F::Switch),
      swtch(162, "multiple_bristles", 17, F::Switch),
      swtch(163, "use_clone_color", 18, F::Switch),
      swtch(164, "expression_palette_radius", 19, F::Number),
      swtch(165, "expression_palette_jitter", 20, F::Number),
      swtch(166, "expression_palette_penetration", 21, F::Number),
      swtch(167, "expression_palette_concentration", 22, F::Number),
      swtch(168, "expression_palette_color", 23, F::Number),
      swtch(169, "expression_palette_angle", 24, F::Number),
      swtch(170, "brush_tip", 32, F::Number),
      swtch(171, "build", 33, F::Build),
      swtch(172, "new_brush_model", 37, F::Switch),
      swtch(173, "spread_bristles", 38, F::Switch),
      swtch(174, "edge_soften", 39, F::Switch),
      swtch(175, "random_grain", 45, F::Switch),
      swtch(176, "random_cloning", 46, F::Switch),
      swtch(177, "expression_palette_resaturation", 47, F::Number),
      swtch(178, "expression_palette_bleed", 48, F::Number),
      swtch(179, "delay", 51, F::Number),
      cmd(200, "background_color", {RGB()}, true, op_color, 0),
      cmd(212, "floating_close_group", {}, true, op_floating_open_group, 0),
      cmd(213, "floating_ungroup_items", {}, true, op_floating_group_items, 0),
      cmd(214, "floating_send_to_back", {}, true, op_floating_bring_to_front, 0),
      cmd(215, "floating_backward_one", {}, true, op_floating_forward_one, 0),
      cmd(216, "floating_background_masking", {S(nullptr, 1, 3)}, true, op_floating_item_masking, 0),
      cmd(217, "float_move_delta", {S("x", -kCoord, kCoord), S("y", -kCoord, kCoord)}, true, op_float_move),
  };
  return t;
}

// Opcodes whose record carries a sub-code that picks the line.
bool subcode_selects(SInt16 opcode) {
  switch (opcode) {
    case op_color:
    case op_floating_open_group:
    case op_floating_group_items:
    case op_floating_bring_to_front:
    case op_floating_forward_one:
    case op_floating_item_masking: return true;
    default: return false;
  }
}

constexpr int kBuckets = 47;
struct KeywordEntry {
  ListHead links;
  UInt16 hash;
  SInt16 code;
  char text[1];
};
ListHead* keyword_buckets = nullptr;

}  // namespace

const std::vector<ScriptCommand>& script_commands() {
  static const std::vector<ScriptCommand> table = build_commands();
  return table;
}

const ScriptCommand* script_command_by_code(SInt16 code) {
  for (const auto& c : script_commands())
    if (c.code == code) return &c;
  return nullptr;
}

const ScriptCommand* script_command_for_record(SInt16 opcode, SInt16 subcode, SInt32 length) {
  if (opcode == op_float_move) return script_command_by_code(length == 8 ? 217 : 32);
  for (const auto& c : script_commands()) {
    if (c.opcode != opcode || (c.code > 104 && c.code < 200)) continue;
    if (subcode_selects(opcode) && (c.subcode != 0) != (subcode != 0)) continue;
    return &c;
  }
  return nullptr;
}

const ScriptCommand* script_parameter_command(SInt16 opcode, SInt16 parameter_id) {
  for (const auto& c : script_commands())
    if (c.opcode == opcode && c.code >= 120 && c.code < 200 && c.subcode == parameter_id) return &c;
  return nullptr;
}

UInt16 hash_keyword(const char* text) {
  UInt16 h = 0;
  for (const char* p = text; *p; ++p) {
    h = UInt16((h << 3) | (h >> 13));
    h = UInt16(h + UInt16(SInt16(SInt8(*p))));
  }
  return UInt16(h & 0x7FFF);
}

void free_command_keywords() {
  if (!keyword_buckets) return;
  for (int b = 0; b < kBuckets; ++b) {
    ListHead* head = &keyword_buckets[b];
    while (head->next != head) {
      ListHead* node = head->next;
      list_unlink(node);
      ::operator delete(node);
    }
  }
  delete[] keyword_buckets;
  keyword_buckets = nullptr;
}

Boolean load_command_keywords() {
  free_command_keywords();
  keyword_buckets = new (std::nothrow) ListHead[kBuckets];
  if (!keyword_buckets) return false;
  for (int b = 0; b < kBuckets; ++b) list_init(&keyword_buckets[b]);
  for (SInt16 i = 1; i > 0; ++i) {
    Str255 item;
    GetIndString(item, res::string_list::script_keyword, i);
    if (item[0] == 0) break;
    char text[256];
    std::memcpy(text, item + 1, item[0]);
    text[item[0]] = 0;
    if (text[0] == '(') continue;
    SInt16 code = i;
    const char* word = text;
    if (text[0] == '[') {
      int n = 0;
      if (std::sscanf(text + 1, "%d", &n) != 1) continue;
      const char* close = std::strchr(text, ']');
      if (!close) continue;
      code = SInt16(n);
      word = close + 1;
    }
    const size_t len = std::strlen(word);
    auto* e = static_cast<KeywordEntry*>(::operator new(sizeof(KeywordEntry) + len, std::nothrow));
    if (!e) {
      free_command_keywords();
      return false;
    }
    std::memcpy(e->text, word, len + 1);
    e->code = code;
    e->hash = hash_keyword(word);
    list_insert_after(keyword_buckets[e->hash % kBuckets].prev, &e->links);
  }
  return true;
}

Boolean lookup_command_keyword(const char* word, SInt16* code) {
  if (!keyword_buckets) return false;
  const UInt16 h = hash_keyword(word);
  ListHead* head = &keyword_buckets[h % kBuckets];
  for (ListHead* n = head->next; n != head; n = n->next) {
    auto* e = reinterpret_cast<KeywordEntry*>(n);
    if (e->hash == h && std::strcmp(e->text, word) == 0) {
      *code = e->code;
      return true;
    }
  }
  return false;
}

namespace {
Fixed degrees_per_radian() { return FixDiv(11796480, 205888); }
}  // namespace

Fixed percent_to_fixed(SInt32 percent) { return Fixed(double(percent) / 100.0 * 65536.0 + 0.5); }
SInt32 fixed_to_percent(Fixed value) { return SInt32(UInt32(value) * 100u + 32768u) >> 16; }
Fixed degrees_to_fixed(SInt32 degrees) { return FixDiv(Fixed(UInt32(degrees) << 16), degrees_per_radian()); }
SInt32 fixed_to_degrees(Fixed value) {
  const Fixed d = FixMul(value, degrees_per_radian());
  return SInt32(UInt32(d) + 32768u) >> 16;
}

// Half away from zero, so negative values come back from their printed form.
Boolean real_to_fixed(double value, Fixed* out) {
  const double f = std::trunc(value * 65536.0 + (value < 0 ? -0.5 : 0.5));
  if (!(f >= -2147483648.0 && f <= 2147483647.0)) return false;
  *out = Fixed(f);
  return true;
}
