#include <cstdio>
#include <cstring>
#include <string>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/eps_outlines.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"

SInt16 eps_folder_volume = 0;

namespace {

const char* const kPrologue[] = {
    "/b {gsave fill grestore} bind def", "/c {curveto} bind def",       "/f {fill} bind def",
    "/h {closepath} bind def",           "/i {setflat} bind def",       "/J {setlinecap} bind def",
    "/j {setlinejoin} bind def",         "/k {setcmykcolor} bind def",  "/K {setcmykcolor} bind def",
    "/l {lineto} bind def",              "/m {moveto} bind def",        "/M {setmiterlimit} bind def",
    "/n {newpath} bind def",             "/q {} bind def",              "/Q {} bind def",
    "/S {stroke} bind def",              "/u {} bind def",              "/U {} bind def",
    "/w {setlinewidth} bind def",        "/W {setclip} bind def",
};

struct EpsWriter {
  std::string text;
  SInt16 rows;
  SInt16 depth = 0;

  void line(const std::string& s) { text += s + "\r\n"; }
  std::string pair(Fixed x, Fixed y, const char* op) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%8.3f %8.3f %s", x / 65536.0, (rows - 1) - y / 65536.0, op);
    return buf;
  }

  void contour(const OutlineRecord* o, bool reversed) {
    const OutlinePoint* p = outline_points(o);
    const SInt32 n = o->point_count;
    auto at = [&](SInt32 i) { return reversed ? p[n - i] : p[i]; };
    line(pair(at(0).x, at(0).y, "m"));
    for (SInt32 i = 0; i <= n; ++i) line(pair(at(i).x, at(i).y, "l"));
    line(" h");
  }

  void tree(OutlineRecord* o, bool parent_clockwise) {
    if (depth == 0) {
      line(std::string("0 0 0 ") + ((o->flags & kOutlineInverted) ? "0" : "1") + " k");
      line(" n");
    }
    const bool clockwise = o->point_count > 0 && outline_is_clockwise(o);
    // A hole turning the same way as its parent would be filled by a
    // non-zero fill: it goes the other way round.
    const bool reversed = depth > 0 && clockwise == parent_clockwise;
    if (o->point_count > 0 && o->points) contour(o, reversed);
    ++depth;
    for (OutlineRecord* hole : OutlineRange{&o->holes}) tree(hole, reversed ? !clockwise : clockwise);
    --depth;
    if (depth == 0) line("f");
  }
};

}  // namespace

std::string eps_outline_text(PictureRecord* pic) {
  EpsWriter w{{}, pic->height};
  bool any = false;
  Fixed left = 0, top = 0, right = 0, bottom = 0;
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
    if (!(o->flags & kOutlineSelected)) continue;
    if (!any) left = o->left, top = o->top, right = o->right, bottom = o->bottom;
    left = std::min(left, o->left), top = std::min(top, o->top);
    right = std::max(right, o->right), bottom = std::max(bottom, o->bottom);
    any = true;
  }
  const double h1 = pic->height - 1;
  char box[160];
  std::snprintf(box, sizeof box, "%%%%BoundingBox: %8.3f %8.3f %8.3f %8.3f", left / 65536.0, h1 - bottom / 65536.0,
                right / 65536.0, h1 - top / 65536.0);
  w.line("%!PS-Adobe-2.0 EPSF-1.2");
  w.line("%%Creator: Velmora by Tessmark Corporation");
  w.line("%%Title: Postscript text from Tessmark Velmora\xAA Version 2.0");
  w.line(box);
  w.line("%%TemplateBox: 0 0 612 792");
  for (const char* s : {"%%EndComments", "%%EndProlog", "% ", "%%BeginSetup", "%%EndSetup"}) w.line(s);
  for (const char* s : kPrologue) w.line(s);
  w.line("% start of Tessmark Velmora\xAA frisket data");
  w.line("2 M");
  for (OutlineRecord* o : OutlineRange{&pic->outlines})
    if (o->flags & kOutlineSelected) w.tree(o, false);
  w.line("% end of Tessmark Velmora\xAA frisket data");
  w.line("%%Trailer");
  return w.text;
}

bool write_eps_file(ConstStringPtr name, SInt16 volume, const std::string& text) {
  FSDelete(name, volume);
  if (Create(name, volume, FOURCC("QVE5"), FOURCC("EPSF")) != noErr) return false;
  SInt16 ref = 0;
  if (FSOpen(name, volume, &ref) != noErr) {
    FSDelete(name, volume);
    return false;
  }
  SInt32 count = SInt32(text.size());
  OSErr err = FSWrite(ref, &count, text.data());
  if (err == noErr && count != SInt32(text.size())) err = ioErr;
  if (FSClose(ref) != noErr && err == noErr) err = ioErr;
  if (err != noErr) {
    // No half-written file is left to be taken for an export.
    FSDelete(name, volume);
    return false;
  }
  FInfo info{};
  if (GetFInfo(name, volume, &info) == noErr) {
    info.fdType = FOURCC("EPSF");
    info.fdCreator = FOURCC("QVE5");
    SetFInfo(name, volume, &info);
  }
  return true;
}

void export_eps_outlines() {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  Str255 prompt, untitled;
  GetIndString(prompt, res::string_list::message, res::message::export_eps_prompt);
  GetIndString(untitled, res::string_list::message, res::message::untitled);
  char cprompt[256], cname[256], cdefault[256];
  std::memcpy(cprompt, prompt + 1, prompt[0]);
  cprompt[prompt[0]] = 0;
  std::memcpy(cdefault, untitled + 1, untitled[0]);
  cdefault[untitled[0]] = 0;
  if (!put_file_named(cprompt, cname, cdefault)) return;
  eps_folder_volume = last_file_volume;
  Str255 name;
  name[0] = UInt8(std::strlen(cname));
  std::memcpy(name + 1, cname, name[0]);
  show_watch_cursor();
  const bool ok = write_eps_file(name, eps_folder_volume, eps_outline_text(pic));
  show_arrow_cursor();
  if (!ok) show_message(res::message::file_not_written_disk_full);
}
