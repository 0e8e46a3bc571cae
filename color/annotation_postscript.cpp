/*
 * Turns a record's annotations into PostScript text, handing each finished line to the caller's
 * callback. It writes the record's own list first and then recurses into its floaters, so the
 * output runs depth first. The entry function sends the pen set-up for the top record alone and
 * borrows the document window's port while the lines are made.
 */
#include "color/annotation_postscript.h"

#include <cstdio>

#include "color/model/annotations.h"
#include "picture/annotation_tree.h"
#include "picture/picture_record.h"
#include "platform/quickdraw/ports.h"
#include "shell/framework/postscript_text.h"

namespace {

void write_record(PictureRecord* r, Point offset, PostScriptLineWriter put_line) {
  char line[160];
  // A null next marks a list head with no ring set up; otherwise the walk ends on coming back to
  // the head.
  if (r->annotations.next)
    for (ListHead* l = r->annotations.next; l != &r->annotations; l = l->next) {
      const auto* an = reinterpret_cast<const ColorAnnotation*>(l);
      const Point a{SInt16(an->a.v + offset.v), SInt16(an->a.h + offset.h)};
      const Point b{SInt16(an->b.v + offset.v), SInt16(an->b.h + offset.h)};
      std::snprintf(line, sizeof line, "newpath %d %d moveto\r", a.h, a.v);
      put_line(line);
      std::snprintf(line, sizeof line, "%d %d lineto stroke\r", b.h, b.v);
      put_line(line);
      const Rect box = annotation_label_box(a, b, annotation_label_width(an->label));
      std::snprintf(line, sizeof line, "%d %d moveto\r", box.left + 2, box.top + 9);
      put_line(line);
      char text[32];
      std::snprintf(text, sizeof text, "%.31s", an->label);
      // Escaping can at most double the text: 31 characters become 62, plus the terminator, within
      // these 64 bytes.
      char literal[2 * sizeof text];
      postscript_string_text(text, literal, sizeof literal);
      std::snprintf(line, sizeof line, "(%s) show\r", literal);
      put_line(line);
    }
  if (r->floaters.next)
    for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next) {
      PictureRecord* f = picture_of_link(l);
      // Each floater's offset is asked for afresh, not summed with the parent's.
      write_record(f, annotation_owner_offset(f), put_line);
    }
}

}  // namespace

void write_annotations_postscript(PictureRecord* top, PictureRecord* record, PostScriptLineWriter put_line) {
  if (!record || !put_line) return;
  if (record == top) {
    put_line("0 setgray\r");
    put_line("0.5 setlinewidth\r");
  }
  // Labels are measured as the document window shows them.
  GrafPtr saved;
  GetPort(&saved);
  if (top && top->window) SetPort(top->window);
  write_record(record, annotation_owner_offset(record), put_line);
  SetPort(saved);
}
