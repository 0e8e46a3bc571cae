// Small pieces the selection and floater code shares.
#pragma once
#include <cstddef>

#include "platform/base/mactypes.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/qdtypes.h"
#include "picture/picture_recording.h"

struct PictureRecord;

// Sets the window selection rectangle from the selection rectangle.
void map_selection_to_window(PictureRecord* picture);
// Frisket display mode 2: the outlines are the active selection.
bool outlines_are_selection(const PictureRecord* picture);
// The record's name (length-prefixed) set from up to 255 bytes.
void set_picture_name(PictureRecord* record, const UInt8* text, size_t length);
// The name from string list 1's item with its one "%d" made the number.
void name_from_format(PictureRecord* record, SInt16 item, SInt16 number);
// The intersection of r with (0, 0, height, width); false when empty.
bool clip_to_record(const PictureRecord* record, Rect* r);
Rect grown_rect(const Rect& r, SInt16 by);
// Logs "selection: WHAT l,t to r,b" (drive scripts follow selections by it).
void log_selection_rect(const char* what, const Rect& r);
// Unions the annotation labels' window bounds into r when they are shown.
void join_annotation_labels(PictureRecord* picture, Rect* r);

// Clears session_recording for a scope, so that one command gives one record.
class RecordingPaused {
 public:
  RecordingPaused() : was_(session_recording) { session_recording = false; }
  ~RecordingPaused() { session_recording = was_; }
  RecordingPaused(const RecordingPaused&) = delete;
  RecordingPaused& operator=(const RecordingPaused&) = delete;
  Boolean was() const { return was_; }

 private:
  Boolean was_;
};

// A row buffer of 32-bit pixels from the heap (none when memory is short).
class PixelRow {
 public:
  explicit PixelRow(SInt32 pixels)
      : p_(pixels > 0 ? reinterpret_cast<UInt32*>(NewPtr(Size(pixels) * 4)) : nullptr) {}
  ~PixelRow() {
    if (p_) DisposePtr(reinterpret_cast<Ptr>(p_));
  }
  PixelRow(const PixelRow&) = delete;
  PixelRow& operator=(const PixelRow&) = delete;
  UInt32* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  UInt32* p_;
};

// The rectangle an outline selection floats: the selected outlines' bounds
// grown by the larger of the margin and the feather, joined with the
// rendered mask and clipped to the picture, and the feather limit that
// rectangle leaves. False when nothing is selected there.
struct FloatArea {
  Rect rect;
  Fixed feather_limit;
};
bool outline_float_area(PictureRecord* picture, FloatArea* out);
// The picture's rectangle into the floater's rows, whole 32-bit pixels
// (`row` holds the rectangle's width).
bool copy_rect_into_floater(PictureRecord* picture, PictureRecord* floater, const Rect& rect, UInt32* row);
// The picture's selected outlines copied into the floater, moved by (-left, -top).
void copy_selected_outlines_into(PictureRecord* picture, PictureRecord* floater, const Rect& rect);

// The marquee's reduction factor (whole picture pixels in reduced views)
// and the clamp of a picture point to the visible part of the picture.
SInt16 reduction_factor(const PictureRecord* picture);
void clamp_to_view(const PictureRecord* picture, Point* q, SInt16 f);
