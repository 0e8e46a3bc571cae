/*
 * Turns one picture into a main EPS file and four ink plates, with write_eps_set driving the
 * order. Lines and image rows reach the files through the shared job pointer, which is set only
 * while write_eps_set runs. write_eps_image runs once for the plates and, when a composite is
 * wanted, again for the main file, with eps_source feeding the resampler and eps_sink taking its
 * rows. The TIFF preview follows on the main stream. The file header and strip tables go out as
 * placeholders and are patched after the flush, and the renames come last.
 */
#include "fileio/eps_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "color/model/colour_maths.h"
#include "color/model/row_resampler.h"
#include "color/model/separation_engine.h"
#include "fileio/document_files.h"
#include "fileio/format_writers.h"
#include "fileio/file_streams.h"
#include "fileio/postscript_page.h"
#include "fileio/postscript_text.h"
#include "fileio/print_links.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "platform/files/files.h"
#include "platform/kit/extended.h"
#include "platform/memory/memory.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"
#include "shell/framework/progress.h"
#include "shell/framework/volumes.h"

namespace ps = res::postscript;

// The dialog replaces this as a whole on OK and the export reads it as it goes. It must not change
// during an export: the comment lines, the image operator and the row writer each test hex_data
// separately and have to agree.
EpsOptions eps_options = {false, false, false, false, false, kScreenRound, false, false};

namespace {

constexpr int kFiles = 5;  // the main file, then plates 1 to 4
// kPreviewArea is compared with four bytes a pixel, so it allows about 128,000 preview pixels.
// kStripTarget counts RGB bytes, three a pixel.
constexpr SInt32 kHeaderBytes = 30, kPreviewArea = 512000, kStripTarget = 12000;
constexpr OSType kEpsType = FOURCC("EPSF"), kCreator = FOURCC("QVE5");

// The export's files and where lines go.
struct EpsJob {
  // stream[0] points at the shared main_file_stream and stream[1] to stream[4] at these plates, so
  // the writers can go by file number alone.
  FileStream plates[4];
  FileStream* stream[kFiles];
  SInt16 ref[kFiles];
  Str63 temp[kFiles], final_name[kFiles];
  SInt16 volume;
  SInt32 directory;
  // True from the moment a temporary file is open until the rename or the cleanup has dealt with
  // it.
  bool created[kFiles];
  bool composite_pass;
  bool failed;
};
// Points at the EpsJob on write_eps_set's stack. The writers below use it without a test, so it
// must be set before they are called.
EpsJob* job = nullptr;

// Destinations of a line: 0 main, 1 plate 1, 3 plate 2, 2 plate 3, 4 plate 4, 5 all plates, 6 everything.
void write_eps_line(const std::string& text, int destination) {
  std::string line = text + "\n";
  auto put = [&](int file) { stream_write(job->stream[file], line.data(), SInt32(line.size())); };
  // In the composite pass any destination is folded into the main file, so the finished plates
  // stay as they are.
  if (job->composite_pass) destination = 0;
  switch (destination) {
    case 0: put(0); break;
    case 1: put(1); break;
    case 3: put(2); break;
    case 2: put(3); break;
    case 4: put(4); break;
    case 5: for (int f = 1; f < kFiles; ++f) put(f); break;
    default: for (int f = 0; f < kFiles; ++f) put(f); break;
  }
}

void eps_item(int destination, SInt16 item, std::initializer_list<PsArg> args = {}) {
  write_eps_line(fill_postscript_item(item, args.begin(), int(args.size())), destination);
}

// Line writers each bound to one file, for the screen emitters.
int line_file = 0;
// Has the plain one-argument shape that emit_screen_resource takes as a callback, so the target
// file travels in line_file, which must be set first. It does not look at composite_pass.
void fixed_file_line(const char* text) {
  std::string line = std::string(text) + "\n";
  stream_write(job->stream[line_file], line.data(), SInt32(line.size()));
}

char plate_letter(int plate) { return "CMYK"[std::clamp(plate, 0, 3)]; }

void emit_screen_block(SInt16 id, char letter) {
  fixed_file_line(fill_postscript_item(ps::spot_begin, std::initializer_list<PsArg>{letter}.begin(), 1).c_str());
  emit_screen_resource(id, fixed_file_line);
  fixed_file_line(fill_postscript_item(ps::spot_end, nullptr, 0).c_str());
}

// A plate's screen: the pop-up's screen resource (the plate's own with item
// 4), the round dots when that is missing, then the frequency and angle.
void plate_screen(const ScreenTable& screens, int plate) {
  static const SInt16 ids[4] = {-1, -3, -2, 0};
  // The clamp keeps the index inside the table whatever the option holds: 0 acts as 1 and 9 as 4.
  const SInt16 kind = std::clamp<SInt16>(eps_options.screen_kind, 1, 4);
  SInt16 id = kind == kScreenPerInk ? SInt16(plate) : ids[kind - 1];
  char letter = kind == kScreenPerInk ? plate_letter(plate) : ' ';
  // The id and the letter fall back together, because the letter goes into both the screen block
  // and the frequency line and the two must match.
  if (!screen_resource_exists(id)) {
    id = -1;
    letter = ' ';
  }
  emit_screen_block(id, letter);
  // Frequencies held per centimetre become frequencies per inch: 60 gives 152.4.
  const double f = (screens.flags & kScreenPerCentimetre) ? 2.54 : 1.0;
  const PsArg args[] = {PsArg(screens.frequency[plate] * f), PsArg(double(screens.angle[plate])), PsArg(letter)};
  fixed_file_line(fill_postscript_item(ps::one_screen, args, 3).c_str());
}

// State of one image pass, the context of both callbacks. Plates use inks and plate_rows, grey
// packs its bytes into inks, and colour unpacks inks into bytes.
struct ImagePass {
  PictureRecord* picture;
  bool grey, separation;
  SInt32 out_width;
  UInt8* bytes;       // a converted row
  UInt8* plate_rows[4];
  UInt32* inks;
  // The next picture row to composite. It starts at 0 and moves by one a call, so eps_source
  // relies on being asked for rows in order from the top.
  SInt32 source_row;
  SInt32 rows;
};

void eps_source(void* context, UInt32* buffer) {
  auto& p = *static_cast<ImagePass*>(context);
  PictureRecord* pic = p.picture;
  composite_floaters_into_row(pic, p.source_row, 0, pic->width, buffer);
  if (eps_options.white_outside) {
    for (SInt32 i = 0; i < pic->width; ++i) {
      // A top byte of 255 becomes plain white, 0 leaves the pixel alone, and a value between sets
      // the blend weight. The factor 257 stretches 0 to 255 onto 0 to 65535, so 128 gives 65535 -
      // 32896 = 32639.
      const UInt32 m = buffer[i] >> 24;
      if (m == 255) buffer[i] = 0x00FFFFFFu;
      else if (m != 0) buffer[i] = blend_pixels(0x00FFFFFFu, buffer[i], UInt16(65535 - 257 * m));
    }
  }
  ++p.source_row;
  // Progress is a fraction of 65536: row 300 of 1200 gives 16384. The shift is done in 64 bits
  // because a row number of 32768 would overflow 32.
  update_progress(SInt32((int64_t(p.source_row) << 16) / std::max<SInt32>(1, pic->height)));
}

void write_bytes(FileStream* s, const UInt8* bytes, SInt32 count) {
  // This choice must match the image operator write_eps_image has put in the file, or the data
  // would be read in the wrong form.
  if (eps_options.hex_data) write_eps_hex_row(s, bytes, count);
  else stream_write(s, bytes, count);
}

// Turns one resampled row into file bytes. The input is const, so each branch copies it into
// p.inks and converts it there.
SInt16 eps_sink(void* context, const UInt32* buffer) {
  auto& p = *static_cast<ImagePass*>(context);
  const SInt32 n = p.out_width;
  if (p.separation) {
    std::copy(buffer, buffer + n, p.inks);
    rgb_to_inks(p.inks, p.inks, n);
    for (int k = 0; k < 4; ++k) {
      // Plate 1 takes the top byte and plate 4 the lowest. A plate is drawn as a grey image, where
      // 0 is black, so full ink 255 is written as 0 and no ink as 255.
      const int shift = 24 - 8 * k;
      for (SInt32 i = 0; i < n; ++i) p.plate_rows[k][i] = UInt8(255 - ((p.inks[i] >> shift) & 255));
      write_bytes(job->stream[k + 1], p.plate_rows[k], n);
    }
  } else if (p.grey) {
    std::copy(buffer, buffer + n, p.inks);
    luminance_row(p.inks, n);
    // luminance_row has packed n bytes at the front of inks, so just the first quarter of the
    // row's bytes is written.
    write_bytes(job->stream[0], reinterpret_cast<UInt8*>(p.inks), n);
  } else {
    std::copy(buffer, buffer + n, p.inks);
    rgb_to_inks(p.inks, p.inks, n);
    // The composite keeps the ink values uninverted, since CMYK image data counts ink upward.
    // Shifting fixes the order from top byte to lowest whatever the machine's own byte order.
    for (SInt32 i = 0; i < n; ++i) {
      p.bytes[i * 4] = UInt8(p.inks[i] >> 24);
      p.bytes[i * 4 + 1] = UInt8(p.inks[i] >> 16);
      p.bytes[i * 4 + 2] = UInt8(p.inks[i] >> 8);
      p.bytes[i * 4 + 3] = UInt8(p.inks[i]);
    }
    write_bytes(job->stream[0], p.bytes, n * 4);
  }
  return 0;
}

// Writes one image section: sizes, screens, scaling, the operator, the rows and the closing lines.
// With separation the common lines go to the four plates together, otherwise to the main file. The
// closing lines are written even after the rows failed or were cancelled; the caller then gives
// the export up.
SInt16 write_eps_image(PictureRecord* picture, SInt32 out_height, SInt32 out_width, SInt32 width_pt,
                       SInt32 height_pt, bool grey, bool separation, const ScreenTable& plate_screens) {
  const int all = separation ? 5 : 0;
  const bool colour = !grey && !separation;
  eps_item(all, ps::eps_image_begin);
  eps_item(all, ps::eps_columns, {int(out_width)});
  eps_item(all, ps::eps_rows, {int(out_height)});
  eps_item(all, ps::eps_width, {double(width_pt)});
  eps_item(all, ps::eps_height, {double(height_pt)});
  eps_item(all, ps::eps_row_bytes, {int(colour ? out_width * 4 : out_width)});
  if (!eps_options.no_screens) {
    if (separation) {
      for (int plate = 0; plate < 4; ++plate) {
        line_file = plate + 1;
        plate_screen(plate_screens, plate);
      }
    } else {
      line_file = 0;
      // The main file does not use plate_screens: it gets round dots with the fixed kColourScreens
      // table, of which a grey composite takes entry 3 alone.
      emit_screen_block(-1, ' ');
      const ScreenTable& t = kColourScreens;
      if (grey) {
        const PsArg a[] = {PsArg(double(t.frequency[3])), PsArg(double(t.angle[3])), PsArg(' ')};
        fixed_file_line(fill_postscript_item(ps::one_screen, a, 3).c_str());
      } else {
        eps_item(0, ps::colour_screens_cm,
                 {double(t.frequency[0]), double(t.angle[0]), ' ', double(t.frequency[1]), double(t.angle[1]), ' '});
        eps_item(0, ps::colour_screens_yk,
                 {double(t.frequency[2]), double(t.angle[2]), ' ', double(t.frequency[3]), double(t.angle[3])});
        eps_item(0, ps::eps_screens_set);
      }
    }
  }
  // Points per image pixel: 500 points over 1000 columns gives 0.5. The floor of 1 keeps an empty
  // size from dividing by zero.
  const double sx = double(width_pt) / std::max<SInt32>(1, out_width);
  const double sy = double(height_pt) / std::max<SInt32>(1, out_height);
  eps_item(all, ps::begin_block);
  eps_item(all, ps::eps_origin, {double(height_pt), sx, sy, 0.0});
  eps_item(all, ps::eps_scale, {-double(height_pt), sx, sy, 0.0});
  eps_item(all, ps::eps_image_note);
  const bool hex = eps_options.hex_data;
  eps_item(all, colour ? (hex ? ps::cmyk_image : ps::cmyk_image_binary) : (hex ? ps::grey_image : ps::grey_image_binary));
  eps_item(all, ps::place_proc);
  eps_item(all, ps::begin_block);
  eps_item(all, ps::eps_data_note);
  eps_item(all, ps::eps_draw);
  ImagePass pass{picture, grey, separation, out_width, nullptr, {}, nullptr, 0, out_height};
  pass.bytes = reinterpret_cast<UInt8*>(NewPtr(out_width * 4 + 64));
  pass.inks = reinterpret_cast<UInt32*>(NewPtr(out_width * 4 + 64));
  bool memory = pass.bytes && pass.inks;
  // The remaining buffers are requested even after one has failed; the failed ones stay null, and
  // the release code below skips those.
  for (auto& r : pass.plate_rows) {
    r = reinterpret_cast<UInt8*>(NewPtr(out_width + 64));
    memory = memory && r;
  }
  SInt16 result = 1;
  if (memory) {
    Str255 title;
    GetIndString(title, res::string_list::message,
                 separation ? res::message::separating_colors : res::message::making_composite);
    begin_progress(title);
    result = resample_rows(true, picture->height, picture->width, out_height, out_width, eps_source, &pass, eps_sink,
                           &pass, true);
    end_progress();
  }
  for (auto& r : pass.plate_rows)
    if (r) DisposePtr(reinterpret_cast<Ptr>(r));
  if (pass.bytes) DisposePtr(reinterpret_cast<Ptr>(pass.bytes));
  if (pass.inks) DisposePtr(reinterpret_cast<Ptr>(pass.inks));
  // These two lines close the two begin_block lines above and must stay in step with them.
  eps_item(all, ps::end_block);
  eps_item(all, ps::end_block);
  eps_item(all, ps::eps_image_end);
  return result;
}

// Stores the low byte first by shifting, so the result does not depend on the machine's byte
// order: 30 becomes 1E 00 00 00.
void put_le32(UInt8* p, UInt32 v) {
  for (int i = 0; i < 4; ++i) p[i] = UInt8(v >> (8 * i));
}
void put_le16(UInt8* p, UInt16 v) {
  p[0] = UInt8(v);
  p[1] = UInt8(v >> 8);
}

struct PreviewSink {
  FileStream* stream;
  SInt32 width, rows_per_strip, row, strip_start, tiff_start;
  std::vector<UInt32>* offsets;
  std::vector<UInt16>* counts;
  std::vector<UInt8> rgb;
};

SInt16 preview_row(void* context, const UInt32* buffer) {
  auto& s = *static_cast<PreviewSink*>(context);
  // With 12 rows a strip, strips open at rows 0, 12, 24 and so on. The offset is counted from the
  // TIFF's own first byte, not from the start of the EPS file, because that is how TIFF readers
  // take it.
  if (s.row % s.rows_per_strip == 0) {
    s.strip_start = stream_write_position(s.stream);
    s.offsets->push_back(UInt32(s.strip_start - s.tiff_start));
    s.counts->push_back(0);
  }
  for (SInt32 i = 0; i < s.width; ++i) {
    s.rgb[i * 3] = UInt8(buffer[i] >> 16);
    s.rgb[i * 3 + 1] = UInt8(buffer[i] >> 8);
    s.rgb[i * 3 + 2] = UInt8(buffer[i]);
  }
  stream_write(s.stream, s.rgb.data(), s.width * 3);
  // The count is renewed after each row, so a short last strip comes out right without a closing
  // step. eps_sizes keeps a strip within 65535 bytes, so the cast loses nothing.
  s.counts->back() = UInt16(stream_write_position(s.stream) - s.strip_start);
  ++s.row;
  return 0;
}

struct FlatSource {
  PictureRecord* picture;
  SInt32 row;
};
// Unlike eps_source, this does not apply white_outside and does not report progress.
void flat_source(void* context, UInt32* buffer) {
  auto& s = *static_cast<FlatSource*>(context);
  composite_floaters_into_row(s.picture, s.row++, 0, s.picture->width, buffer);
}

// The TIFF preview at the main stream's end; false when memory ran out.
bool write_preview(PictureRecord* picture, const EpsSizes& z, SInt32* tiff_offset, SInt32* tiff_length,
                   std::vector<UInt32>* offsets, std::vector<UInt16>* counts) {
  FileStream* s = job->stream[0];
  const SInt32 start = stream_write_position(s);
  *tiff_offset = start;
  const SInt32 S = z.strips;
  // The 152 bytes are an 8-byte header, a 2-byte entry count, 11 entries of 12 bytes, a 4-byte end
  // marker and, from 146, three 2-byte sample depths.
  UInt8 head[152] = {};
  head[0] = 'I';
  head[1] = 'I';
  put_le16(head + 2, 42);
  put_le32(head + 4, 8);
  put_le16(head + 8, 11);
  struct Entry {
    UInt16 tag, type;
    UInt32 count, value;
  };
  // Offsets take 4 bytes a strip and counts 2, so 35 strips put the counts at 292 and the first
  // pixels at 362.
  const UInt32 strip_offsets_at = 152, counts_at = 152 + 4 * UInt32(S);
  // TIFF wants the tags in ascending order. A single strip's offset fits the entry itself, which
  // then holds 158, the place of the pixels after 6 table bytes.
  const Entry entries[11] = {
      {254, 4, 1, 0},
      {256, 3, 1, UInt32(z.preview_width)},
      {257, 3, 1, UInt32(z.preview_height)},
      {258, 3, 3, 146},
      {259, 3, 1, 1},
      {262, 3, 1, 2},
      {273, 4, UInt32(S), S == 1 ? 152 + 6 : strip_offsets_at},
      {277, 3, 1, 3},
      {278, 4, 1, UInt32(z.rows_per_strip)},
      {279, 3, UInt32(S), counts_at},  // patched below when the counts fit the entry
      {284, 3, 1, 1},
  };
  for (int i = 0; i < 11; ++i) {
    UInt8* e = head + 10 + 12 * i;
    put_le16(e, entries[i].tag);
    put_le16(e + 2, entries[i].type);
    put_le32(e + 4, entries[i].count);
    if (entries[i].type == 3 && entries[i].count == 1) put_le16(e + 8, UInt16(entries[i].value));
    else put_le32(e + 8, entries[i].value);
  }
  put_le32(head + 10 + 12 * 11, 0);
  put_le16(head + 146, 8);
  put_le16(head + 148, 8);
  put_le16(head + 150, 8);
  stream_write(s, head, 152);
  // Zeros hold the tables' place, since their values are known only after the rows are written.
  std::vector<UInt8> tables(size_t(S) * 6, 0);
  stream_write(s, tables.data(), SInt32(tables.size()));
  PreviewSink sink{s, z.preview_width, z.rows_per_strip, 0, 0, start, offsets, counts, {}};
  sink.rgb.resize(size_t(z.preview_width) * 3 + 16);
  FlatSource source{picture, 0};
  const SInt16 r = resample_rows(true, picture->height, picture->width, z.preview_height, z.preview_width,
                                 flat_source, &source, preview_row, &sink, false);
  *tiff_length = stream_write_position(s) - start;
  return r == kResampleDone;
}

// Writes bytes at a file position (after the stream was flushed).
bool patch(SInt16 ref, SInt32 position, const void* bytes, SInt32 count) {
  if (SetFPos(ref, fsFromStart, position) != noErr) return false;
  // FSWrite puts the number of bytes written back into n, so a short write counts as a failure.
  SInt32 n = count;
  return FSWrite(ref, &n, bytes) == noErr && n == count;
}

void pstring_of(const std::string& s, Str63 out) {
  const size_t n = std::min<size_t>(s.size(), 63);
  out[0] = UInt8(n);
  std::memcpy(out + 1, s.data(), n);
}

std::string text_of(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Works out the five final names and opens the temporary files. On failure the message has been
// shown, and the files opened so far are left for close_and_delete.
bool create_files(PictureRecord* picture) {
  job->volume = picture->file_volume;
  job->directory = picture->file_directory;
  const std::string main_name = text_of(picture->file_name);
  static const SInt16 suffixes[4] = {res::file_name::cyan_suffix, res::file_name::magenta_suffix,
                                     res::file_name::yellow_suffix, res::file_name::black_suffix};
  for (int f = 0; f < kFiles; ++f) {
    if (f == 0) {
      pstring_of(main_name, job->final_name[0]);
    } else {
      Str255 suffix;
      GetIndString(suffix, res::string_list::file_name, suffixes[f - 1]);
      pstring_of(eps_plate_name(main_name, text_of(suffix)), job->final_name[f]);
    }
    // Temporary names beside the picture's own: nothing is replaced until all five are written.
    pstring_of("~VXEPS" + std::to_string(f) + ".TMP", job->temp[f]);
    (void)HDelete(job->volume, job->directory, job->temp[f]);
    if (HCreate(job->volume, job->directory, job->temp[f], kCreator, kEpsType) != noErr ||
        HOpen(job->volume, job->directory, job->temp[f], fsRdWrPerm, &job->ref[f]) != noErr) {
      show_message(res::message::file_not_written);
      return false;
    }
    job->created[f] = true;
  }
  return true;
}

// Files not marked created are skipped, so this also fits an export that stopped partway: if file
// 2 cannot be created, files 0 and 1 are closed and removed.
void close_and_delete() {
  for (int f = 0; f < kFiles; ++f) {
    if (!job->created[f]) continue;
    FSClose(job->ref[f]);
    HDelete(job->volume, job->directory, job->temp[f]);
    job->created[f] = false;
  }
}

bool put_in_place() {
  bool ok = true;
  for (int f = 0; f < kFiles; ++f) {
    // FSClose stands before ok in the test so that the remaining files are closed even after one
    // has failed.
    ok = FSClose(job->ref[f]) == noErr && ok;
  }
  if (!ok) return false;
  // The final names are touched only after all five files closed without error. An older file is
  // deleted first because a rename does not replace it.
  for (int f = 0; f < kFiles; ++f) {
    (void)HDelete(job->volume, job->directory, job->final_name[f]);
    if (HRename(job->volume, job->directory, job->temp[f], job->final_name[f]) != noErr) ok = false;
    job->created[f] = false;
  }
  return ok;
}

}  // namespace

std::string eps_plate_name(const std::string& main_name, const std::string& suffix) {
  // The cut goes by count, with no search for a dot: PHOTO.EPS keeps PHOTO, but PICTURE keeps PIC.
  const size_t keep = main_name.size() >= 4 ? main_name.size() - 4 : 0;
  return main_name.substr(0, keep) + suffix;
}

void write_eps_hex_row(FileStream* stream, const UInt8* bytes, SInt32 count) {
  std::string text;
  append_hex_lines(&text, bytes, count, "\r\n");
  stream_write(stream, text.data(), SInt32(text.size()));
}

// The weights add up to 100, so white stays 255 and pure green gives 59 * 255 / 100 = 150. Output
// byte i never lies beyond pixel i, so no unread pixel is overwritten.
void luminance_row(UInt32* pixels, SInt32 count) {
  auto* out = reinterpret_cast<UInt8*>(pixels);
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 p = pixels[i];  // read first: the bytes go over the pixels
    out[i] = UInt8((30 * ((p >> 16) & 255) + 59 * ((p >> 8) & 255) + 11 * (p & 255)) / 100);
  }
}

EpsSizes eps_sizes(SInt32 width, SInt32 height, double resolution, Boolean composite) {
  EpsSizes z{};
  // A resolution that is zero, negative or not finite counts as 72, one point a pixel.
  const double scale = 72.0 / (std::isfinite(resolution) && resolution > 0 ? resolution : 72.0);
  z.width_pt = SInt32(width * scale + 0.5);
  z.height_pt = SInt32(height * scale + 0.5);
  // The composite never has more pixels than the picture. At 144 the scale is 0.5 and 1001 columns
  // truncate to 500, while width_pt rounds to 501; at 36 the scale of 2 is held to 1.
  z.composite_width = composite ? SInt32(width * std::min(scale, 1.0)) : 0;
  z.composite_height = composite ? SInt32(height * std::min(scale, 1.0)) : 0;
  const double area = double(z.width_pt) * z.height_pt * 4;
  if (area > kPreviewArea) {
    // For 600 by 800 points the area is 1,920,000, t is about 0.516 and d is 193, which gives 311
    // by 415. Truncating d can leave the preview a little over the limit, here at 516,260, so the
    // limit is approximate.
    const double t = std::sqrt(kPreviewArea / area);
    const SInt32 d = SInt32(100 / t);
    z.preview_width = SInt32((int64_t(z.width_pt) * 100 + d - 1) / d);
    z.preview_height = SInt32((int64_t(z.height_pt) * 100 + d - 1) / d);
  } else {
    z.preview_width = z.width_pt;
    z.preview_height = z.height_pt;
  }
  // A strip's byte count is a 16-bit TIFF value: a row of RGB stays within it.
  constexpr SInt32 kWidestPreview = 65535 / 3;
  if (z.preview_width > kWidestPreview) {
    z.preview_height = SInt32(int64_t(z.preview_height) * kWidestPreview / z.preview_width);
    z.preview_width = kWidestPreview;
  }
  z.preview_width = std::max<SInt32>(z.preview_width, 1);
  z.preview_height = std::max<SInt32>(z.preview_height, 1);
  // At a width of 311 a row has 933 bytes, so 12 rows make a strip and 415 rows make 35 strips,
  // the last with 7 rows. A row longer than the target gets a strip to itself.
  z.rows_per_strip = std::max<SInt32>(1, kStripTarget / (3 * z.preview_width));
  z.strips = (z.preview_height + z.rows_per_strip - 1) / z.rows_per_strip;
  return z;
}

// On a false return screens may be partly filled, which is why write_eps_set passes a copy and
// takes it over only on true.
Boolean setup_plate_screens(ScreenTable* screens) {
  Str255 name;
  separation_setup_name(name);
  const SInt16 saved = CurResFile();
  // Get1NamedResource searches the current resource file alone, so the setup's file is made
  // current for the call and the earlier one is put back.
  UseResFile(separation_resource_file);
  Handle h = Get1NamedResource(FOURCC("QVEP"), name);
  UseResFile(saved);
  // The 100 bytes are 4 at the start, then four frequencies from 4 and four angles from 52, at 12
  // bytes each.
  if (!h || !*h || GetHandleSize(h) < 100) return false;
  const auto* bytes = reinterpret_cast<const UInt8*>(*h);
  UInt16 flags;
  std::memcpy(&flags, bytes, 2);
  screens->flags = (flags & 0x20) ? kScreenPerCentimetre : 0;
  for (int i = 0; i < 4; ++i) {
    const double f = machine_extended96_to_double(bytes + 4 + 12 * i);
    const double a = machine_extended96_to_double(bytes + 52 + 12 * i);
    // A setup without usable screens leaves them to the print options.
    if (!std::isfinite(f) || !std::isfinite(a) || f <= 0 || f > 10000) return false;
    screens->frequency[i] = float(f);
    screens->angle[i] = float(a);
  }
  return true;
}

SInt16 write_eps_file(PictureRecord* picture) {
  if (!run_eps_options_dialog()) return 1;
  return write_eps_set(picture);
}

// After create_files the steps go on only while ok holds, and failures fall through to the shared
// cleanup at the end instead of returning early.
SInt16 write_eps_set(PictureRecord* picture) {
  show_watch_cursor();
  const double resolution = picture->pixels_per_unit;
  const EpsSizes z = eps_sizes(picture->width, picture->height, resolution, eps_options.composite);
  Boolean loaded_here = false;
  if (!ensure_print_separation(&loaded_here)) {
    show_message(res::message::out_of_memory);
    return 1;
  }
  ScreenTable plate_screens = print_settings.screens;
  ScreenTable from_setup = plate_screens;
  if (!eps_options.screens_from_print && setup_plate_screens(&from_setup)) plate_screens = from_setup;
  EpsJob state{};
  job = &state;
  bool ok = create_files(picture);
  if (ok && !acquire_io_buffer(0)) {
    show_message(res::message::out_of_memory);
    ok = false;
  }
  if (ok && !alloc_floater_row_buffer(picture)) {
    show_message(res::message::out_of_memory);
    ok = false;
  }
  SInt32 tiff_offset = 0, tiff_length = 0;
  std::vector<UInt32> offsets;
  std::vector<UInt16> counts;
  if (ok) {
    state.stream[0] = &main_file_stream;
    for (int k = 0; k < 4; ++k) state.stream[k + 1] = &state.plates[k];
    for (int f = 0; f < kFiles; ++f) {
      *state.stream[f] = FileStream{};
      stream_bind_file(state.stream[f], state.ref[f], state.volume);
      stream_open_write(state.stream[f], SInt16(f), kFiles);
    }
    // Reserves the first 30 bytes so that the PostScript starts at offset 30. The lengths are
    // still unknown here; 0xFFFF in the last field means no checksum.
    UInt8 header[kHeaderBytes] = {0xC5, 0xD0, 0xD3, 0xC6};
    put_le32(header + 4, kHeaderBytes);
    put_le16(header + 28, 0xFFFF);
    stream_write(state.stream[0], header, kHeaderBytes);
    // The comments.
    const std::string name = text_of(picture->file_name);
    UInt32 now = 0;
    GetDateTime(&now);
    Str255 date, time;
    IUDateString(now, shortDate, date);
    IUTimeString(now, false, time);
    eps_item(6, ps::eps_first);
    eps_item(6, ps::eps_creator);
    eps_item(6, ps::eps_title, {name.c_str()});
    const std::string d = text_of(date), t = text_of(time);
    eps_item(6, ps::eps_date, {d.c_str(), t.c_str()});
    eps_item(6, ps::eps_bounds, {int(z.width_pt), int(z.height_pt)});
    if (!eps_options.no_language_level) eps_item(6, ps::eps_level);
    eps_item(0, ps::eps_main_colours);
    eps_item(1, ps::eps_cyan);
    eps_item(3, ps::eps_magenta);
    eps_item(2, ps::eps_yellow);
    eps_item(4, ps::eps_black);
    const SInt16 plate_lines[4] = {ps::eps_cyan_plate, ps::eps_magenta_plate, ps::eps_yellow_plate, ps::eps_black_plate};
    for (int k = 0; k < 4; ++k) eps_item(0, plate_lines[k], {text_of(state.final_name[k + 1]).c_str()});
    eps_item(6, ps::eps_orientation);
    if (eps_options.hex_data) {
      eps_item(6, ps::eps_clean_data);
    } else {
      // Without a composite the main file's PostScript carries no image rows, so it is declared
      // clean while the plates are declared binary.
      eps_item(0, eps_options.composite ? ps::eps_binary_data : ps::eps_clean_data);
      eps_item(5, ps::eps_binary_data);
    }
    eps_item(6, ps::eps_end_comments);
    cancel_requested = false;
    SInt16 r = write_eps_image(picture, picture->height, picture->width, z.width_pt, z.height_pt, false, true,
                               plate_screens);
    if (r == kResampleDone && eps_options.composite) {
      state.composite_pass = true;
      r = write_eps_image(picture, z.composite_height, z.composite_width, z.width_pt, z.height_pt,
                          eps_options.composite_grey, false, plate_screens);
      state.composite_pass = false;
    } else if (r == kResampleDone) {
      eps_item(0, ps::eps_no_composite);
    }
    bool write_error = false;
    // Buffered bytes can hide a write error until the flush, so the plates are flushed before
    // their errors are read. A write error is reported ahead of a cancel or a lack of memory.
    for (int k = 1; k < kFiles; ++k) {
      stream_flush(state.stream[k]);
      if (state.stream[k]->sticky_error != noErr) write_error = true;
    }
    if (write_error) {
      show_message(res::message::file_not_written_disk_full);
      ok = false;
    } else if (r == kResampleCancelled) {
      ok = false;
    } else if (r != kResampleDone) {
      show_message(res::message::out_of_memory);
      ok = false;
    }
    if (ok) {
      Str255 title;
      GetIndString(title, res::string_list::message, res::message::making_preview);
      begin_progress(title);
      ok = write_preview(picture, z, &tiff_offset, &tiff_length, &offsets, &counts);
      end_progress();
      if (!ok) show_message(res::message::out_of_memory);
    }
    if (ok) {
      // The flush must come before any patch, which moves the file mark: bytes still buffered
      // would land in the wrong place.
      stream_flush(state.stream[0]);
      const OSErr err = state.stream[0]->sticky_error;
      if (err != noErr) ok = false;
      // The strip tables, then the header, in place.
      std::vector<UInt8> table(offsets.size() * 6);
      for (size_t i = 0; i < offsets.size(); ++i) put_le32(table.data() + 4 * i, offsets[i]);
      for (size_t i = 0; i < counts.size(); ++i) put_le16(table.data() + 4 * offsets.size() + 2 * i, counts[i]);
      ok = ok && patch(state.ref[0], tiff_offset + 152, table.data(), SInt32(table.size()));
      // One or two 16-bit counts fit the entry's four bytes, so TIFF expects them there in place
      // of an offset. Index 9 is the strip count entry.
      if (ok && counts.size() <= 2) {
        UInt8 field[4] = {};
        for (size_t i = 0; i < counts.size(); ++i) put_le16(field + 2 * i, counts[i]);
        ok = patch(state.ref[0], tiff_offset + 10 + 12 * 9 + 8, field, 4);
      }
      UInt8 header[kHeaderBytes] = {0xC5, 0xD0, 0xD3, 0xC6};
      put_le32(header + 4, kHeaderBytes);
      // The PostScript runs from byte 30 up to the TIFF: with the TIFF at 50030 its length is
      // 50000.
      put_le32(header + 8, UInt32(tiff_offset - kHeaderBytes));
      put_le32(header + 20, UInt32(tiff_offset));
      put_le32(header + 24, UInt32(tiff_length));
      put_le16(header + 28, 0xFFFF);
      ok = ok && patch(state.ref[0], 0, header, kHeaderBytes);
      if (!ok) show_message(res::message::file_not_written_disk_full);
    }
  }
  free_floater_row_buffer();
  release_print_separation(loaded_here);
  if (ok) ok = put_in_place();
  if (!ok) close_and_delete();
  release_io_buffer();
  flush_volume(state.volume);
  // state ends with this call, so the pointer to it is cleared.
  job = nullptr;
  SetCursor(&qd.arrow);
  return ok ? 0 : 1;
}
