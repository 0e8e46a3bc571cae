// The Type 1 reader on a URW font against FreeType reading the same file,
// and on small fonts t1asm assembles for what the URW fonts never use.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/base/log.h"
#include "resources/resource_ids.h"
#include "selection/bezier_flatten.h"
#include "selection/text_font.h"
#include "selection/type1_font.h"
#include "tests/selection/text/glyph_fixture.h"
#include "tests/support/scratch.h"

namespace {

// Puts one ENCV table in force for lookup_glyph_name and for fonts read afterwards. An ASSERT
// leaves only this helper, so a failed install does not stop the test that called it.
void install_encoding(SInt16 id) {
  Handle h = GetResource(FOURCC("ENCV"), id);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(install_type1_encoding(reinterpret_cast<const UInt8*>(*h), GetHandleSize(h)));
}

// Matrix entries are round(m x 2^32): 0.001 is a hair under a thousandth.
SInt16 whole(Fixed v) { return SInt16((v + 0x8000) >> 16); }

// Gives 0 when the font was read, otherwise the number of the message that says why not.
SInt16 read_font(const std::vector<UInt8>& bytes) { return read_type1_font(bytes.data(), SInt32(bytes.size())); }

// Runs a character's charstring at `size` pixels with the pen at the origin.
GlyphAdvance run_char(UInt8 code, ListHead* list, Fixed size = 31 << 16) {
  // The matrix belongs to the font last read, so a font must be loaded first. At the default 31
  // pixels, a matrix of 0.001 makes one unit 0.031 pixel.
  set_type1_transform(type1_font.matrix, 0, 0, size);
  GlyphAdvance a{};
  // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(text_glyph_outline(code, list, &a)) << int(code);
  return a;
}

// A PFB assembled by t1asm from the disassembled form.
std::vector<UInt8> assemble(const std::string& text) {
  const std::string dir = vx_scratch_dir();
  const std::string src = dir + "/font.txt", out = dir + "/font.pfb";
  FILE* f = std::fopen(src.c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  const std::string cmd = "t1asm -b " + src + " " + out + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return file_bytes(out);
}

// A tiny font: /a a square, /b an L made of div and sbw, /c a flex curve,
// /d a square drawn through a hint-replacement subroutine, /Aring seac of a
// and c. `header` may change lenIV.
std::string tiny_font(const std::string& private_extra, const std::string& type = "1") {
  return std::string("%!PS-AdobeFont-1.0: Tiny 001.000\n") +
         "/FontName /Tiny def\n/FontType " + type + " def\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n" +
         "/FontInfo 2 dict dup begin\n/FullName (Tiny Test) readonly def\nend readonly def\n" +
         "/Encoding StandardEncoding def\ncurrentdict end\ncurrentfile eexec\n"
         "dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n"
         "/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n" +
         private_extra +
         "/Subrs 5 array\n"
         "dup 0 {\n\t3 0 callothersubr\n\tpop\n\tpop\n\tsetcurrentpoint\n\treturn\n\t} NP\n"
         "dup 1 {\n\t0 1 callothersubr\n\treturn\n\t} NP\n"
         "dup 2 {\n\t0 2 callothersubr\n\treturn\n\t} NP\n"
         "dup 3 {\n\treturn\n\t} NP\n"
         "dup 4 {\n\t0 100 rlineto\n\treturn\n\t} NP\n"
         "ND\n2 index /CharStrings 5 dict dup begin\n"
         "/a {\n\t0 500 hsbw\n\t100 100 rmoveto\n\t300 0 rlineto\n\t0 300 rlineto\n\t-300 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/b {\n\t0 0 600 0 sbw\n\t100 0 rmoveto\n\t1000 10 div 0 rlineto\n\t0 300 rlineto\n\t-100 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/c {\n\t0 500 hsbw\n\t100 100 rmoveto\n\t1 callsubr\n\t100 0 rmoveto\n\t2 callsubr\n"
         "\t0 50 rmoveto\n\t2 callsubr\n\t50 0 rmoveto\n\t2 callsubr\n\t50 0 rmoveto\n\t2 callsubr\n"
         "\t50 0 rmoveto\n\t2 callsubr\n\t50 0 rmoveto\n\t2 callsubr\n\t0 -50 rmoveto\n\t2 callsubr\n"
         "\t50 300 100 0 callsubr\n\t0 200 rlineto\n\t-300 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/d {\n\t0 500 hsbw\n\t100 100 rmoveto\n\t300 0 rlineto\n\t4 1 3 callothersubr\n\tpop\n\tcallsubr\n"
         "\t-300 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/Aring {\n\t0 500 hsbw\n\t0 1000 0 97 99 seac\n\t} ND\n"
         "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n";
}

// Tests read their own fonts; the fixture supplies the flattening and the ordinary encoding, table
// 1, which has to be in place before a read. A test may install another table, since the next
// SetUp puts table 1 back.
class Type1Font : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    ASSERT_TRUE(prepare_flattening());
    install_encoding(1);
  }
  void TearDown() override {
    reset_type1_font();
    free_flattening();
    GlyphTest::TearDown();
  }
};

TEST_F(Type1Font, NamesHashIntoTheTablesTools) {
  // The hash rule: rotate left, then XOR with the byte times 31161.
  UInt32 h = 0x01234567;
  // The start value's top bit is clear, so the rotation just doubles it to 0x02468ACE; XOR with 65
  // x 31161 = 0x001EE7F9 gives 0x02586D37.
  h = ((h << 1) | (h >> 31)) ^ (UInt32('A') * 31161u);
  EXPECT_EQ(glyph_name_hash("A", 1), h);
  // Each name has two codes, its place in StandardEncoding and the character typed for it.
  // Adieresis is a known name with no standard code, which gives 0, while an unknown name gives -1
  // for both.
  struct Case {
    const char* name;
    SInt16 standard, character;
  } cases[] = {{"A", 65, 65}, {"quoteright", 39, 213}, {"Adieresis", 0, 128}, {"fi", 174, 222}, {"nonesuch", -1, -1}};
  for (const Case& c : cases) {
    // Starting from 0 makes sure that the -1 of an unknown name was written by the lookup.
    SInt16 s = 0, ch = 0;
    lookup_glyph_name(c.name, SInt32(std::strlen(c.name)), &s, &ch);
    EXPECT_EQ(s, c.standard) << c.name;
    EXPECT_EQ(ch, c.character) << c.name;
  }
}

TEST_F(Type1Font, UrwGlyphsMatchFreeTypeAt31Pixels) {
  ASSERT_EQ(read_font(file_bytes(kNimbusSans)), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(type1_font.full_name + 1), type1_font.full_name[0]),
            "Nimbus Sans");  // the file's /FullName
  EXPECT_DOUBLE_EQ(type1_font.matrix[0], 0.001);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(ft_, kNimbusSans, 0, &face), 0);
  // The space in the first string checks a glyph without contours: both sides must have none.
  for (const char* text : {"Hello o", "Bag8%&@", "Q?sSwW"}) {
    for (const char* c = text; *c; ++c) {
      free_outline_list(&list_);
      list_init(&list_);
      const GlyphAdvance a = run_char(UInt8(*c), &list_);
      // Unscaled loading gives font units and needs no pixel size set; 0.031 takes them to pixels,
      // so an advance of 500 units is 15.5. Type 1 advances keep their fraction, unlike the
      // whole-pixel TrueType ones.
      ASSERT_EQ(FT_Load_Char(face, FT_ULong(*c), FT_LOAD_NO_SCALE), 0);
      EXPECT_NEAR(a.advance_x / 65536.0, face->glyph->metrics.horiAdvance * 0.031, 1.0 / 64) << *c;
      std::vector<Contour> ours;
      collect_contours(&list_, 0, &ours);
      expect_contours_match(oracle_contours(face->glyph->outline, 0.031), ours, 1.0 / 64, std::string(1, *c));
    }
  }
  FT_Done_Face(face);
}

// fontTools' Type 1 reader: every point a glyph's pen moves, lines or curves
// end at, in font units, one contour a line ("x,y x,y ...").
std::vector<std::vector<OraclePoint>> fonttools_contours(const char* glyph) {
  // The shell gets the script in double quotes, so the script itself uses single quotes only.
  // args[-1] is the last point of a pen call, the end of a move, line or curve, so control points
  // are left out.
  const std::string cmd = std::string("/usr/bin/python3 -c \"") +
                          "from fontTools.t1Lib import T1Font\n"
                          "from fontTools.pens.recordingPen import RecordingPen\n"
                          "f = T1Font('" + kNimbusSans + "')\n"
                          "p = RecordingPen()\n"
                          "f.getGlyphSet()['" + glyph + "'].draw(p)\n"
                          "line = []\n"
                          "for op, args in p.value:\n"
                          "    if op in ('closePath', 'endPath'):\n"
                          "        print(' '.join(line)); line = []\n"
                          "    elif args: line.append('%d,%d' % args[-1])\n"
                          "\"";
  std::vector<std::vector<OraclePoint>> out;
  FILE* pipe = popen(cmd.c_str(), "r");
  // An empty result stands for failure, and the caller asserts against it before comparing.
  if (!pipe) return out;
  char buf[8192];
  // One line is one contour and has to fit in buf, for fgets would hand over a longer one in
  // pieces, each taken for a contour.
  while (std::fgets(buf, sizeof buf, pipe)) {
    std::vector<OraclePoint> pts;
    for (char* tok = std::strtok(buf, " \n"); tok; tok = std::strtok(nullptr, " \n")) {
      int x = 0, y = 0;
      // To pixels at run_char's default size, with y down: 500,700 becomes 15.5, -21.7.
      if (std::sscanf(tok, "%d,%d", &x, &y) == 2) pts.push_back({x * 0.031, -y * 0.031});
    }
    out.push_back(pts);
  }
  pclose(pipe);
  return out;
}

TEST_F(Type1Font, UrwGlyphsMatchFontToolsPointForPoint) {
  ASSERT_EQ(read_font(file_bytes(kNimbusSans)), 0);
  const struct {
    UInt8 code;
    const char* name;
  } glyphs[] = {{'H', "H"}, {'e', "e"}, {'o', "o"}, {'8', "eight"}, {'&', "ampersand"}, {'@', "at"}};
  for (const auto& g : glyphs) {
    free_outline_list(&list_);
    list_init(&list_);
    run_char(g.code, &list_);
    std::vector<Contour> ours;
    collect_contours(&list_, 0, &ours);
    const auto theirs = fonttools_contours(g.name);
    ASSERT_FALSE(theirs.empty()) << g.name;
    expect_contours_match(theirs, ours, 1.0 / 64, g.name);
  }
}

TEST_F(Type1Font, TheLetterOIsOneOutlineWithOneHole) {
  ASSERT_EQ(read_font(file_bytes(kNimbusSans)), 0);
  run_char('o', &list_);
  ASSERT_EQ(list_.next->next, &list_);
  OutlineRecord* o = outline_of(list_.next);
  ASSERT_FALSE(list_is_empty(&o->holes));
  OutlineRecord* hole = outline_of(o->holes.next);
  // The hole's next is the head of the holes list, so there is exactly one.
  EXPECT_EQ(hole->links.next, &o->holes);
  // Opposite directions, so a nonzero fill leaves the hole empty.
  EXPECT_NE(outline_is_clockwise(o), outline_is_clockwise(hole));
  EXPECT_GT(hole->left, o->left);
  EXPECT_LT(hole->right, o->right);
}

TEST_F(Type1Font, AssembledFontsUseFlexDivSbwHintReplacementAndSeac) {
  // lenIV is the number of lead bytes in each encrypted charstring: 4 when left out, none at 0,
  // while -1 means the charstrings are not encrypted. The glyphs must come out alike in all three
  // cases.
  for (const char* extra : {"", "/lenIV 0 def\n", "/lenIV -1 def\n"}) {
    SCOPED_TRACE(extra);
    ASSERT_EQ(read_font(assemble(tiny_font(extra))), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(type1_font.full_name + 1), type1_font.full_name[0]), "Tiny Test");
    // Returns the bounds of the last outline, which is the whole glyph for a to d, since each
    // draws a single contour. At one pixel a unit the bounds are in font units, with up negative.
    auto bounds = [&](UInt8 code, GlyphAdvance* a) {
      free_outline_list(&list_);
      list_init(&list_);
      set_type1_transform(type1_font.matrix, 0, 0, 1000 << 16);  // one pixel a unit
      *a = GlyphAdvance{};
      EXPECT_TRUE(text_glyph_outline(code, &list_, a));
      Rect r{0, 0, 0, 0};
      int n = 0;
      for (OutlineRecord* o : OutlineRange{&list_}) {
        ++n;
        r = Rect{whole(o->top), whole(o->left), whole(o->bottom), whole(o->right)};
      }
      EXPECT_GE(n, 1) << code;
      return r;
    };
    GlyphAdvance a{};
    Rect r = bounds('a', &a);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);
    // From (100, 100) the square goes 300 right and 300 up to (400, 400); with y down its upper
    // edge is -400.
    EXPECT_EQ(r.top, -400);
    EXPECT_EQ(r.bottom, -100);
    EXPECT_EQ(whole(a.advance_x), 500);
    r = bounds('b', &a);  // 1000 10 div is 100
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(whole(a.advance_x), 600);
    r = bounds('c', &a);  // flex: the two curves reach 400 across and 100 up
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);
    // The flex moves add up to 100 + 4 x 50 = 300 across and nothing up, which ends them at (400,
    // 100). The line of 200 that follows puts the top at 300.
    EXPECT_EQ(r.top, -300);
    // The pop after hint replacement must give back 4. Subroutine 3 only returns, so calling it
    // instead would leave out the rise from 100 to 200.
    r = bounds('d', &a);  // the right side drawn by subroutine 4
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.top, -200);
    // Aring (code 129 in Macintosh Roman): a with c moved by (1000, 0) after it.
    free_outline_list(&list_);
    list_init(&list_);
    set_type1_transform(type1_font.matrix, 0, 0, 1000 << 16);
    // seac names its parts by their standard codes, 97 for a and 99 for c. The base is drawn
    // first, and c's left edge of 100 plus the shift of 1000 makes 1100.
    ASSERT_TRUE(text_glyph_outline(129, &list_, &a));
    std::vector<OutlineRecord*> made;
    for (OutlineRecord* o : OutlineRange{&list_}) made.push_back(o);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(whole(made[0]->left), 100);
    EXPECT_EQ(whole(made[1]->left), 1100);
    // The next round starts from no font, and the table is installed again because that round's
    // read needs it.
    reset_type1_font();
    install_encoding(1);
  }
}

TEST_F(Type1Font, AFontWithoutSubroutinesLoadsByItsCharstrings) {
  std::string text = tiny_font("");
  const size_t from = text.find("/Subrs"), to = text.find("ND\n2 index /CharStrings");
  ASSERT_NE(from, std::string::npos);
  // The 3 takes the closing ND and its line end along, so the text goes straight on with the
  // charstrings.
  text.erase(from, to + 3 - from);
  ASSERT_EQ(read_font(assemble(text)), 0);
  GlyphAdvance a{};
  set_type1_transform(type1_font.matrix, 0, 0, 1000 << 16);
  ASSERT_TRUE(text_glyph_outline('a', &list_, &a));
  EXPECT_FALSE(list_is_empty(&list_));
  vx_log_clear();
  // A missing subroutine beeps, but the glyph is not given up: the call still returns true.
  ASSERT_TRUE(text_glyph_outline('d', &list_, &a));  // calls subroutine 4, which is not there
  EXPECT_TRUE(vx_log_contains("beep", ""));
}

TEST_F(Type1Font, HiresSectionsKeepTheFirstSubroutinesAndEndTheCharstrings) {
  std::string text = tiny_font("");
  // After the subroutines: the word hires, a second set of subroutines (kept
  // out), the charstring count on the line after "/CharStrings hires", and a
  // hires line before the last glyph, which is left out.
  const size_t charstrings = text.find("2 index /CharStrings 5 dict dup begin\n");
  ASSERT_NE(charstrings, std::string::npos);
  text.replace(charstrings, std::strlen("2 index /CharStrings 5 dict dup begin\n"),
               "hires\n/Subrs 5 array\ndup 4 {\n\t0 300 rlineto\n\treturn\n\t} NP\nND\n"
               "2 index /CharStrings hires\n5 dict dup begin\n");
  const size_t aring = text.find("/Aring {");
  ASSERT_NE(aring, std::string::npos);
  text.insert(aring, "hires\n");
  ASSERT_EQ(read_font(assemble(text)), 0);
  // This is the declared count, not the number kept: only four glyphs come before the hires line.
  EXPECT_EQ(type1_font.charstring_count, 5);
  EXPECT_TRUE(text_glyph_defined('a'));
  EXPECT_FALSE(text_glyph_defined(129)) << "Aring comes after the hires line";
  // d's right side is subroutine 4 of the first set: 100 up, not 300.
  GlyphAdvance a{};
  set_type1_transform(type1_font.matrix, 0, 0, 1000 << 16);
  ASSERT_TRUE(text_glyph_outline('d', &list_, &a));
  ASSERT_FALSE(list_is_empty(&list_));
  // The side rises from 100 to 200; the second set's 300 would have put the top at -400.
  EXPECT_EQ(whole(outline_of(list_.next)->top), -200);
}

TEST_F(Type1Font, TheLaterOfTwoNamesForOneCodeWinsWithABeep) {
  // A table of two names, a then b, both typed as 'a' (machine order, as read).
  std::vector<UInt8> table(4 + 2 * 18);
  // A table is 4 bytes with the count in the first two, then 18 bytes an entry, then the names. An
  // entry has its hash at 8, the name's offset at 12 and length at 14, the standard code at 16 and
  // the typed code at 17.
  const UInt16 count = 2;
  std::memcpy(table.data(), &count, 2);
  const char* names[] = {"a", "b"};
  for (int i = 0; i < 2; ++i) {
    UInt8* e = table.data() + 4 + i * 18;
    const UInt32 hash = glyph_name_hash(names[i], 1);
    // Each name takes two bytes in the pool, the letter and a zero, so the offsets are 0 and 2.
    const UInt16 offset = UInt16(2 * i), length = 1;
    // Copied bytewise because 18-byte entries leave fields unaligned: the second entry's hash lies
    // at byte 30.
    std::memcpy(e + 8, &hash, 4);
    std::memcpy(e + 12, &offset, 2);
    std::memcpy(e + 14, &length, 2);
    e[16] = UInt8(names[i][0]);
    e[17] = 'a';
  }
  table.insert(table.end(), {'a', 0, 'b', 0});
  ASSERT_TRUE(install_type1_encoding(table.data(), SInt32(table.size())));
  // Cleared after the install, so the beep must come from the read, when b meets a code that a
  // already has.
  vx_log_clear();
  ASSERT_EQ(read_font(assemble(tiny_font(""))), 0);
  EXPECT_TRUE(vx_log_contains("beep", ""));
  GlyphAdvance a{};
  set_type1_transform(type1_font.matrix, 0, 0, 1000 << 16);
  ASSERT_TRUE(text_glyph_outline('a', &list_, &a));
  // The widths tell the two glyphs apart: a advances 500 and b 600.
  EXPECT_EQ(whole(a.advance_x), 600) << "b's advance: the later name has the code";
}

TEST_F(Type1Font, DamagedFontsAreRefusedOrDropTheirGlyph) {
  // A wrong FontType has a message of its own, different from the one for a font cut short.
  EXPECT_EQ(read_font(assemble(tiny_font("", "3"))), res::message::not_a_type1_font);
  EXPECT_FALSE(type1_font.loaded);
  std::vector<UInt8> good = assemble(tiny_font(""));
  EXPECT_EQ(read_type1_font(good.data(), 6), res::message::font_unusable);  // the header alone
  // Every truncation and a flipped byte at every 97th place: refused or read, never a crash.
  for (size_t cut = 0; cut < good.size(); cut += 37) {
    // No result is compared here, as a shortened font may be refused or read. One that does load
    // must also run its glyphs, which takes the interpreter through whatever the cut left.
    read_type1_font(good.data(), SInt32(cut));
    if (type1_font.loaded)
      for (UInt8 c : {UInt8('a'), UInt8('b'), UInt8('c'), UInt8('d'), UInt8(129)}) {
        GlyphAdvance a{};
        set_type1_transform(type1_font.matrix, 0, 0, 31 << 16);
        text_glyph_outline(c, &list_, &a);
      }
  }
  for (size_t at = 0; at < good.size(); at += 97) {
    std::vector<UInt8> bad = good;
    // XOR with a nonzero value changes the byte whatever it was, and a new copy each time keeps
    // the damage to one byte.
    bad[at] ^= 0x5A;
    if (read_font(bad) == 0)
      for (UInt8 c : {UInt8('a'), UInt8('b'), UInt8('c'), UInt8('d'), UInt8(129)}) {
        GlyphAdvance a{};
        set_type1_transform(type1_font.matrix, 0, 0, 31 << 16);
        text_glyph_outline(c, &list_, &a);
      }
  }
}

TEST_F(Type1Font, TheSymbolFileNameAloneChoosesTheSymbolTable) {
  const std::string dir = vx_scratch_dir();
  const std::vector<UInt8> font = assemble(tiny_font(""));
  // The same font goes under two names that differ only in case, so the file system has to tell
  // them apart.
  for (const char* name : {"SY______.PFB", "sy______.pfb"}) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    std::fwrite(font.data(), 1, font.size(), f);
    std::fclose(f);
  }
  SInt16 volume = 0;
  SInt32 folder = 0;
  Str255 leaf;
  ASSERT_EQ(vx_path_to_location(dir + "/SY______.PFB", &volume, &folder, leaf), noErr);
  WDPBRec wd{};
  wd.ioVRefNum = volume;
  wd.ioWDDirID = folder;
  // PBOpenWD turns the volume and folder into one working directory number and returns it in
  // ioVRefNum, which is why that field is read again after the call.
  ASSERT_EQ(PBOpenWD(&wd, false), noErr);
  ASSERT_TRUE(load_type1_font(leaf, wd.ioVRefNum));
  EXPECT_TRUE(text_font_ready());
  EXPECT_FALSE(text_glyph_defined('a')) << "the symbol table has no glyph named a";
  // The same bytes under the lower-case name must get the ordinary table, although the load before
  // used the symbol one.
  ASSERT_TRUE(load_type1_font(reinterpret_cast<ConstStringPtr>("\x0Csy______.pfb"), wd.ioVRefNum));
  EXPECT_TRUE(text_glyph_defined('a'));
  // alpha is typed as a in table 2 and is absent from table 1, so one lookup shows which table is
  // in force.
  install_encoding(2);
  SInt16 s = 0, c = 0;
  lookup_glyph_name("alpha", 5, &s, &c);
  EXPECT_EQ(c, 'a');
  install_encoding(1);
  lookup_glyph_name("alpha", 5, &s, &c);
  EXPECT_EQ(c, -1);
}

}  // namespace

namespace {

// The checked-in tables are what the tool makes from fontTools' lists, and
// every name's hash is the reader's.
TEST(Type1Encodings, TheToolRemakesTheCheckedInTables) {
  const std::string out = vx_scratch_dir() + "/type1_encodings.r";
  const std::string cmd = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR + "/tools/make_type1_encodings.py " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::vector<UInt8> made = file_bytes(out);
  const std::vector<UInt8> kept = file_bytes(std::string(VX_SOURCE_DIR) + "/resources/velmorix/type1_encodings.r");
  // file_bytes gives an empty vector for a file it cannot open, so without this check two missing
  // files would compare equal.
  ASSERT_FALSE(made.empty());
  EXPECT_TRUE(made == kept) << "run tools/make_type1_encodings.py resources/velmorix/type1_encodings.r";
}

// Checks each stored entry against the reader: its hash must be the one computed from its name,
// and looking up that name must lead back to its two codes. Entries sharing a name but not their
// codes would fail.
TEST_F(Type1Font, EveryTableEntryIsFoundByItsName) {
  for (SInt16 id : {1, 2}) {
    Handle h = GetResource(FOURCC("ENCV"), id);
    ASSERT_NE(h, nullptr);
    const UInt8* b = reinterpret_cast<const UInt8*>(*h);
    UInt16 count = 0;
    std::memcpy(&count, b, 2);
    // On an empty table the loop below would pass with nothing checked. The count is copied
    // straight from the block, so the resource must already be in machine order.
    ASSERT_GT(count, 100);
    // The names start right after the entries: with a count of 2, at byte 4 + 2 x 18 = 40.
    const UInt8* pool = b + 4 + count * 18;
    ASSERT_TRUE(install_type1_encoding(b, GetHandleSize(h)));
    for (UInt16 i = 0; i < count; ++i) {
      const UInt8* e = b + 4 + i * 18;
      UInt32 hash = 0;
      UInt16 offset = 0, length = 0;
      std::memcpy(&hash, e + 8, 4);
      std::memcpy(&offset, e + 12, 2);
      std::memcpy(&length, e + 14, 2);
      const char* name = reinterpret_cast<const char*>(pool + offset);
      EXPECT_EQ(hash, glyph_name_hash(name, length)) << name;
      SInt16 s = 0, c = 0;
      lookup_glyph_name(name, length, &s, &c);
      EXPECT_EQ(c, e[17]) << name;
      EXPECT_EQ(s, e[16]) << name;
    }
  }
}

}  // namespace
