// What each session opcode needs of the program before its record can be
// played, and the shortest record each opcode can be.
#pragma once
#include "platform/base/mactypes.h"

enum PlaybackNeed : UInt8 {
  kNeedsPicture = 0x02,       // without one playback stops
  kNeedsFloater = 0x04,       // the selection is a floater
  kNeedsSelection = 0x08,     // a selection of any kind
  kNeedsNonRectangle = 0x10,  // a selection that is not a plain rectangle
  kNeedsClipboard = 0x20,     // the internal clipboard floater
  kNeedsUndo = 0x40,          // an undo state
  kNeedsWetPaint = 0x80,      // wet paint in the picture's wet layer
};

constexpr int kSessionOpcodeCount = 105;  // opcodes 0..104

// One byte of PlaybackNeed bits per opcode 0..104.
extern const UInt8 session_opcode_flags[kSessionOpcodeCount];

// The shortest length a record of the opcode can have (its header and
// fixed payload); 0 for opcodes that have no handler.
SInt32 minimum_record_length(SInt16 opcode);
