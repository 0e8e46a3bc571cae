// The bristle model's table: a ring of bristles round the brush centre,
// each laying its own chain of dabs. Made once at start-up.
#pragma once
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

constexpr SInt16 kMaxBristles = 30;
constexpr Fixed kBristleFullTurn = 411776;  // 0x64880

// One bristle's state at a step of the stroke.
struct BristleState {
  StrokePoint point;
  Boolean in_contact;
  Fixed size;
  Fixed penetration;
  Fixed concentration;
  Fixed speed;
  UInt32 carried_colour;
};

struct BristleRecord {
  Boolean painting;      // laid dabs at its last step
  Boolean path_started;  // its dab path holds a valid residual
  float angle;           // place round the ring, 1/65,536 radian, 0 .. a full turn
  float residual;        // distance along its path to its next dab
  BristleState current;
  BristleState previous;
  UInt32 colour;         // its own colour for this stroke
};

// kMaxBristles records, or none when start-up could not make them.
extern BristleRecord* bristle_table;

// Start-up; false without memory (the model then stays off).
Boolean alloc_bristles();
// Bristle i of n at i / n of a full turn.
void spread_bristle_angles();
// How many bristles a stroke uses: multi_stroke_count within 2..30.
SInt16 bristle_count();
