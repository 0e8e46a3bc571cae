#include "session/session_sources.h"

#include "picture/floater_library_globals.h"
#include "picture/picture_record.h"
#include "selection/model/outline.h"
#include "shell/framework/artist_name.h"
#include "shell/framework/strings.h"

void get_artist_name(StringPtr name) { copy_pstring(name, artist_name); }

bool has_rectangle_selection(const PictureRecord* picture) {
  // A rectangle or floater selection is active (marked); it is a plain
  // rectangle when it is not the current floater and no outline is selected.
  if (!picture || !picture->marked || picture->floater_selected) return false;
  if (!picture->outlines.next) return true;
  for (OutlineRecord* o : OutlineRange{const_cast<ListHead*>(&picture->outlines)})
    if (o->flags & kOutlineSelected) return false;
  return true;
}

// Empty while no portfolio is open (opening portfolio files is not built).
void get_floater_library_name(StringPtr name) { copy_pstring(name, floater_library_name); }
