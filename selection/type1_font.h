// The Type 1 font reader: one PFB font at a time, its private part decrypted,
// its subroutines and charstrings indexed by the program's glyph-name table
// ('ENCV'), and a glyph's charstring run into glyph outlines.
#pragma once
#include "platform/base/mactypes.h"
#include "selection/glyph_outline_builder.h"

struct Type1FontState {
  Handle private_block;   // every binary segment in file order, decrypted
  SInt32 private_size;
  SInt16 len_iv;          // leading random bytes per charstring; -1: none, not encrypted
  double matrix[6];
  SInt32* subrs;          // offsets into the private block, 0: not defined
  SInt32 subr_count;
  SInt32* standard_codes;   // 256 offsets by standard code
  SInt32* character_codes;  // 256 offsets by character code
  SInt32 charstring_count;
  Str255 full_name;
  Boolean loaded;
};
extern Type1FontState type1_font;

// The glyph-name table: 'ENCV' bytes as read (in machine order: count,
// reserved word, 18-byte entries, name pool). False when they do not hold a
// whole table.
bool install_type1_encoding(const UInt8* bytes, SInt32 size);
void release_type1_encoding();
// Both -1 when the name is not in the table.
void lookup_glyph_name(const char* name, SInt32 length, SInt16* standard_code, SInt16* character_code);
UInt32 glyph_name_hash(const char* name, SInt32 length);

// Reads a PFB image with the table installed: 0 when the font is loaded,
// otherwise the number of the message that tells why (the font is dropped).
SInt16 read_type1_font(const UInt8* data, SInt32 size);
// Loads a PFB file (the table 'ENCV' 2 for "SY______.PFB", else 1); shows the
// message of a failure. On success the font is the text font.
bool load_type1_font(ConstStringPtr name, SInt16 volume);
void reset_type1_font();
// The point-size dialog's Type 1 choice: a 'LWFN' file from the folder last used.
bool choose_type1_font();

// Runs the charstring at `offset` of the private block into the list.
void run_type1_charstring(SInt32 offset, ListHead* list, GlyphAdvance* advance);
