// The Brushes submenu and the library movers.
#include <cstring>

#include "brush/brush_library.h"
#include "brush/brush_library_state.h"
#include "brush/brush_palette.h"
#include "brush/brush_variant.h"
#include "brush/dab_table.h"
#include "brush/library_mover.h"
#include "brush/looks_commands.h"
#include "brush/paper_grain.h"
#include "brush/paper_palette.h"
#include "brush/variant_store.h"
#include "brush/variants_menu.h"
#include "picture/portfolio_commands.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/outline_commands.h"
#include "session/recording/session_library_files.h"
#include "shell/menu_commands.h"
#include "shell/framework/messages.h"

namespace {

// The buffer starts as a copy of the current brush's name, length byte included, and goes to the
// dialog to be edited. A false answer returns before anything is saved or renamed.
void save_brush_command() {
  Str255 name;
  std::memcpy(name, current_brush_name, size_t(current_brush_name[0]) + 1);
  if (!ask_variant_name(name)) return;
  save_brush(name);
  // save_brush gets the whole answer, but the current name keeps at most 63 characters: an answer
  // of 70 is cut to 63, and the length byte is set to match.
  const UInt8 n = name[0] > 63 ? 63 : name[0];
  std::memcpy(current_brush_name + 1, name + 1, n);
  current_brush_name[0] = n;
  show_brush_name();
}

// The name stored in the current variant's record in the brush library.
void current_variant_name(Str255 name) {
  // The name is emptied first, so each early return below leaves a valid empty string for the
  // caller to propose.
  name[0] = 0;
  // current_variant counts from 1 and variant_ids from 0, so 1..variant_count is the valid range
  // and variant 1 reads entry 0.
  if (variant_count <= 0 || current_variant < 1 || current_variant > variant_count || brush_library_file < 0) return;
  const SInt16 saved = CurResFile();
  UseResFile(brush_library_file);
  Handle h = Get1Resource(kVariantType, variant_ids[current_variant - 1]);
  // The previous resource file is restored before the handle is tested, so that no return below
  // can leave the brush library as the current file.
  UseResFile(saved);
  // A record shorter than the full size is refused, as reading its name could run past the end of
  // the block.
  if (!h || !*h || GetHandleSize(h) < kVariantRecordSize) return;
  Str63 stored;
  read_variant_name(reinterpret_cast<const uint8_t*>(*h), stored);
  std::memcpy(name, stored, size_t(stored[0]) + 1);
}

void save_variant_command() {
  // The limit is tested before the name is asked for, so the user does not type one in vain.
  if (variant_count >= kMaxVariants) {
    show_message(res::message::too_many_variants);
    return;
  }
  Str255 name;
  current_variant_name(name);
  if (!ask_item_name(name)) return;
  save_variant(name);
  build_variants_menu();
}

void delete_variant_command() {
  // The variant to delete is found by the text of its menu item. This relies on the menu listing
  // the variants in the order that current_variant counts them.
  if (variant_count < 1 || !variants_menu) return;
  Str255 text;
  GetItem(variants_menu, current_variant, text);
  delete_variant(text);
}

}  // namespace

void brushes_menu_command(SInt16 item) {
  switch (item) {
    case 1: save_brush_command(); break;
    case 2: save_variant_command(); break;
    case 3: delete_variant_command(); break;
    case 4: save_dab_table(); break;
    case 5: refresh_dab_table(); break;
    default: break;
  }
}

// After the mover returns, papers, brushes, looks and floaters refresh the list or palette that
// shows them, since the library may have changed. Friskets and sessions have no such step here.
void library_mover_command(SInt16 item) {
  switch (item) {
    case 1:
      run_library_mover(kMoverPapers, FOURCC("QVPG"), FOURCC("QVPP"), paper_library_file, paper_library_volume,
                        nullptr, 0);
      rebuild_paper_palette(false);
      break;
    case 2: {
      SInt16 file = -1, volume = 0;
      current_frisket_library(&file, &volume);
      run_library_mover(kMoverFriskets, FOURCC("QVKT"), FOURCC("QVPF"), file, volume, nullptr, 0);
      break;
    }
    case 3:
      run_library_mover(kMoverBrushes, FOURCC("PICT"), FOURCC("QVPB"), brush_library_file, brush_library_volume,
                        nullptr, 0);
      rebuild_brush_list();
      break;
    case 4:
      run_library_mover(kMoverLooks, FOURCC("BLKS"), FOURCC("QVBL"), looks_library_file, looks_library_volume,
                        nullptr, 0);
      refresh_looks_palette();
      break;
    case 5:
      run_library_mover(kMoverSessions, FOURCC("RECS"), FOURCC("QVSE"), session_library_file,
                        session_library_volume, nullptr, 0);
      break;
    case 6: {
      const PortfolioLibraryRef lib = current_portfolio_library();
      // Form 1 is passed as a store with file -1; any other form is passed as its file with a null
      // store. The mover therefore gets one source or the other, and the form tells it which.
      run_library_mover(kMoverFloaters, FOURCC("PICT"), FOURCC("PORT"), lib.form == 1 ? -1 : lib.file, lib.volume,
                        lib.form == 1 ? lib.store : nullptr, lib.form);
      redraw_portfolio_palette();
      break;
    }
    default: break;
  }
}
