// The thumbnail browser: a folder's picture files as a grid of cells, each
// with its thumbnail, name and pixel size, to pick one from.
#include "fileio/thumbnail_browser.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fileio/riff_file.h"
#include "fileio/size_probes.h"
#include "fileio/thumbnails.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/lists/lists.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/sort.h"

namespace {

constexpr SInt16 kCellWidth = 127, kCellHeight = 151;
constexpr SInt16 kButtonStrip = 30;
constexpr SInt16 kScrollBarWidth = 15;
constexpr SInt16 kListDefinition = 1004;
constexpr SInt16 kItemOk = 1, kItemCancel = 2, kItemGrid = 3, kItemDoubleClick = 20;
constexpr SInt16 kEntryHead = 12;  // type, width, height, four spare bytes
constexpr UInt32 kCellGrey = 0xC0C0C0;
constexpr UInt8 kEllipsis = 0xC9;

constexpr OSType kBrowsedTypes[] = {FOURCC("RIFF"), FOURCC("TIFF"), FOURCC("PICT"), FOURCC("8BIM"),
                                    FOURCC("8BPS"), FOURCC("PCX "), FOURCC("BMP "), FOURCC("TPIC")};

// A cell's data: the entry's head, then the length-prefixed name.
struct BrowserEntry {
  OSType type;
  SInt16 width, height;
};

struct BrowserState {
  DialogPtr dialog = nullptr;
  ListHandle list = nullptr;
  Rect view{}, frame{};
  SInt16 columns = 1;
  SInt16 files = 0;
  SInt16 preview = -1;
  SInt32 selection = -1;
  SInt16 descent = -1;
} browser;

bool browsed_type(OSType t) { return std::find(std::begin(kBrowsedTypes), std::end(kBrowsedTypes), t) != std::end(kBrowsedTypes); }

void put_entry(UInt8* at, const BrowserEntry& e) {
  std::memset(at, 0, kEntryHead);
  for (int i = 0; i < 4; ++i) at[i] = UInt8(e.type >> (24 - 8 * i));
  at[4] = UInt8(e.width >> 8), at[5] = UInt8(e.width);
  at[6] = UInt8(e.height >> 8), at[7] = UInt8(e.height);
}

BrowserEntry get_entry(const UInt8* at) {
  BrowserEntry e;
  e.type = OSType(at[0]) << 24 | OSType(at[1]) << 16 | OSType(at[2]) << 8 | at[3];
  e.width = SInt16(at[4] << 8 | at[5]);
  e.height = SInt16(at[6] << 8 | at[7]);
  return e;
}

// The type's size probe fills in the entry; a file that cannot be opened
// keeps a zero size.
void read_browser_entry(BrowserEntry* e, OSType type, ConstStringPtr name, SInt16 volume) {
  *e = BrowserEntry{type, 0, 0};
  SInt16 ref = 0;
  if (HOpen(volume, 0, name, fsRdPerm, &ref) != noErr) return;
  SInt16 h = 0, w = 0;
  FSSpec file{volume, 0, {}};
  std::memcpy(file.name, name, size_t(name[0]) + 1);
  switch (type) {
    case FOURCC("RIFF"):
      if (!read_riff_header_size(ref, &h, &w)) h = w = 0;
      break;
    case FOURCC("PICT"): read_pict_frame(ref, &h, &w); break;
    case FOURCC("TIFF"): read_tiff_size(ref, &h, &w); break;
    case FOURCC("8BIM"): probe_psd_file(ref, &file, true, &h, &w); break;
    case FOURCC("8BPS"): probe_psd_file(ref, &file, false, &h, &w); break;
    case FOURCC("BMP "): probe_bmp_size(ref, &h, &w); break;
    case FOURCC("PCX "): probe_pcx_size(ref, &h, &w); break;
    case FOURCC("TPIC"): probe_targa_size(ref, &h, &w); break;
    default: break;
  }
  FSClose(ref);
  e->height = h;
  e->width = w;
}

// Names in signed-byte order; a name that begins another sorts first.
const UInt8* sort_block = nullptr;
Boolean sort_browser_entries(const void* a, const void* b) {
  const UInt8* na = sort_block + *static_cast<const SInt32*>(a) + kEntryHead;
  const UInt8* nb = sort_block + *static_cast<const SInt32*>(b) + kEntryHead;
  for (int i = 1; i <= na[0] && i <= nb[0]; ++i)
    if (na[i] != nb[i]) return SInt8(na[i]) > SInt8(nb[i]);
  return na[0] > nb[0];
}

SInt16 kind_message(OSType type) {
  switch (type) {
    case FOURCC("RIFF"): return res::message::riff;
    case FOURCC("TIFF"): return res::message::tiff;
    case FOURCC("PICT"): return res::message::pict;
    case FOURCC("8BIM"): return res::message::photoshop;
    case FOURCC("8BPS"): return res::message::photoshop_format;
    case FOURCC("BMP "): return res::message::bmp;
    case FOURCC("PCX "): return res::message::pcx;
    default: return res::message::targa;
  }
}

// "%d x %d pixels, ..." with the height, the width and the kind's name.
void kind_line(const BrowserEntry& e, Str255 out) {
  Str255 format, kind;
  GetIndString(format, res::string_list::message, res::message::pixel_size_and_depth);
  GetIndString(kind, res::string_list::message, kind_message(e.type));
  std::string f(reinterpret_cast<const char*>(format + 1), format[0]);
  const std::string k(reinterpret_cast<const char*>(kind + 1), kind[0]);
  std::string text;
  int number = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 'd') {
      text += std::to_string(number++ == 0 ? e.height : e.width);
      ++i;
    } else if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 's') {
      text += k;
      ++i;
    } else {
      text += f[i];
    }
  }
  if (f.find("%s") == std::string::npos) text += " " + k;
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = UInt8(n);
  std::memcpy(out + 1, text.data(), n);
}

void draw_centred(ConstStringPtr s, SInt16 left, SInt16 right, SInt16 baseline) {
  MoveTo(SInt16(left + (right - left - StringWidth(s)) / 2), baseline);
  DrawString(s);
}

void draw_thumbnail_or_none(ConstStringPtr name, const Rect& box) {
  PicHandle pic = nullptr;
  if (browser.preview != -1) {
    const SInt16 saved = CurResFile();
    UseResFile(browser.preview);
    pic = reinterpret_cast<PicHandle>(Get1NamedResource(FOURCC("PICT"), name));
    UseResFile(saved);
  }
  if (pic != nullptr && *pic != nullptr) {
    Rect inner = box;
    InsetRect(&inner, 1, 1);
    const Rect at = fit_thumbnail(vx_picture_header(pic).picFrame, inner);
    DrawPicture(pic, &at);
    ReleaseResource(reinterpret_cast<Handle>(pic));
    return;
  }
  Str255 none;
  GetIndString(none, res::string_list::message, res::message::no_preview);
  draw_centred(none, box.left, box.right, SInt16((box.top + box.bottom) / 2 + 6));
}

void draw_browser_cell(const UInt8* data, SInt16 length, const Rect& cell, Boolean selected) {
  RGBColor grey{0xC0C0, 0xC0C0, 0xC0C0};
  if (length < kEntryHead + 1) {
    EraseRect(&cell);
    return;
  }
  (void)kCellGrey;
  RGBForeColor(&grey);
  PaintRect(&cell);
  ForeColor(blackColor);
  const Rect box{SInt16(cell.top + 3), SInt16(cell.left + 3), SInt16(cell.top + 3 + kThumbnailSide),
                 SInt16(cell.left + 3 + kThumbnailSide)};
  const Rect text{box.bottom, SInt16(cell.left + 3), SInt16(cell.bottom - 3), SInt16(cell.right - 3)};
  MoveTo(cell.left, SInt16(cell.bottom - 1));
  LineTo(cell.left, cell.top);
  LineTo(SInt16(cell.right - 1), cell.top);
  Str255 name;
  const UInt8 n = std::min<UInt8>(data[kEntryHead], UInt8(std::min<SInt32>(length - kEntryHead - 1, 255)));
  name[0] = n;
  std::memcpy(name + 1, data + kEntryHead + 1, n);
  draw_thumbnail_or_none(name, box);
  TextFont(3);
  TextSize(9);
  if (browser.descent < 0) {
    FontInfo fi;
    GetFontInfo(&fi);
    browser.descent = fi.descent;
  }
  const SInt16 width = SInt16(text.right - text.left);
  if (name[0] > 254) name[0] = 254;
  shorten_with_ellipsis(name, SInt16(width - 3), SInt16(width - 7));
  RgnHandle clip = NewRgn();
  GetClip(clip);
  ClipRect(&text);
  EraseRect(&text);
  const SInt16 kind_base = SInt16(text.bottom - browser.descent - 1);
  draw_centred(name, text.left, text.right, SInt16(kind_base - 12));
  Str255 kind;
  kind_line(get_entry(data), kind);
  draw_centred(kind, text.left, text.right, kind_base);
  SetClip(clip);
  DisposeRgn(clip);
  TextFont(0);
  TextSize(12);
  if (selected) {
    Rect f{SInt16(cell.top + 3), SInt16(cell.left + 3), SInt16(cell.bottom - 2), SInt16(cell.right - 2)};
    invert_frame_rect(&f);
  }
}

void selection_from_list() {
  Cell c{0, 0};
  browser.selection = LGetSelect(true, &c, browser.list) ? SInt32(c.v) * browser.columns + c.h : -1;
}

}  // namespace

void LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 offset, SInt16 length,
               ListHandle list) {
  if (message == lDrawMsg) {
    std::vector<UInt8> data(size_t(std::max<SInt16>(length, 0)) + 1);
    if (length > 0) std::memcpy(data.data(), *(**list).cells + offset, size_t(length));
    draw_browser_cell(data.data(), length, *cell_rect, selected);
  } else if (message == lHiliteMsg) {
    Rect f{SInt16(cell_rect->top + 3), SInt16(cell_rect->left + 3), SInt16(cell_rect->bottom - 2),
           SInt16(cell_rect->right - 2)};
    invert_frame_rect(&f);
  }
  (void)cell;
}

void DRAW_ITEM_PROC(WindowPtr window, SInt16 item) {
  if (item != kItemGrid || browser.list == nullptr) return;
  Rect f = browser.frame;
  FrameRect(&f);
  LUpdate(window->visRgn, browser.list);
}

Boolean DIALOGFILTER(DialogPtr dialog, EventRecord* event, SInt16* item) {
  switch (event->what) {
    case activateEvt:
      if (reinterpret_cast<DialogPtr>(event->message) == dialog && browser.list)
        LActivate((event->modifiers & activeFlag) != 0, browser.list);
      return false;
    case mouseDown: {
      Point pt = event->where;
      GrafPtr saved;
      GetPort(&saved);
      SetPort(dialog);
      GlobalToLocal(&pt);
      SetPort(saved);
      if (!PtInRect(pt, &browser.frame)) return false;
      SetPort(dialog);
      const Boolean twice = LClick(pt, event->modifiers, browser.list);
      SetPort(saved);
      selection_from_list();
      if (twice && browser.selection >= 0) {
        *item = kItemDoubleClick;
        return true;
      }
      *item = kItemGrid;
      return true;
    }
    case keyDown:
    case autoKey: {
      const char c = char(event->message & charCodeMask);
      if (c == 13 || c == 3) {
        // Without a cell there is nothing to pick: the key does nothing.
        if (browser.selection < 0) return true;
        *item = kItemOk;
        return true;
      }
      if (c == 27) {
        *item = kItemCancel;
        return true;
      }
      return false;
    }
    default: return false;
  }
}

Boolean browse_image_files(SInt16 folder_volume, StringPtr file_name) {
  if (file_name) file_name[0] = 0;
  browser = BrowserState{};
  const SInt16 saved_res = CurResFile();
  // Entries: the files of the browsed types, in catalog order.
  std::vector<UInt8> block;
  std::vector<SInt32> offsets;
  for (SInt16 index = 1;; ++index) {
    CInfoPBRec pb;
    Str255 name;
    name[0] = 0;
    pb.hFileInfo.ioNamePtr = name;
    pb.hFileInfo.ioVRefNum = folder_volume;
    pb.hFileInfo.ioDirID = 0;
    pb.hFileInfo.ioFDirIndex = index;
    if (PBGetCatInfo(&pb, false) != noErr) break;
    if (pb.hFileInfo.ioFlAttrib & 0x10) continue;  // a folder
    const OSType type = pb.hFileInfo.ioFlFndrInfo.fdType;
    if (!browsed_type(type)) continue;
    BrowserEntry e;
    read_browser_entry(&e, type, name, folder_volume);
    offsets.push_back(SInt32(block.size()));
    block.resize(block.size() + kEntryHead + 1 + name[0]);
    put_entry(&block[size_t(offsets.back())], e);
    std::memcpy(&block[size_t(offsets.back()) + kEntryHead], name, size_t(name[0]) + 1);
  }
  browser.files = SInt16(std::min<size_t>(offsets.size(), 32767));
  sort_block = block.data();
  sort_items(offsets.data(), browser.files, sizeof(SInt32), sort_browser_entries);
  sort_block = nullptr;

  // The dialog fills the screen below the menu bar, in whole cells.
  Rect work = qd.screenBits.bounds;
  work.top = SInt16(work.top + GetMBarHeight() + 40);
  InsetRect(&work, 8, 8);
  DialogPtr d = GetNewDialog(res::dialog::thumbnail_browser, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (d == nullptr) return false;
  browser.dialog = d;
  browser.columns = SInt16(std::max(1, (work.right - work.left - kScrollBarWidth) / kCellWidth));
  const SInt16 visible_rows = SInt16(std::max(1, (work.bottom - work.top - kButtonStrip) / kCellHeight));
  const SInt16 dw = SInt16(kScrollBarWidth + browser.columns * kCellWidth + 2);
  const SInt16 dh = SInt16(visible_rows * kCellHeight + kButtonStrip + 2);
  SizeWindow(d, dw, dh, false);
  MoveWindow(d, SInt16(work.left + std::max(0, (work.right - work.left - dw) / 2)),
             SInt16(work.top + std::max(0, (work.bottom - work.top - dh) / 2)), false);
  browser.preview = open_preview_file(folder_volume, 0);
  const SInt16 rows = SInt16(std::max<SInt32>((browser.files + browser.columns - 1) / browser.columns, visible_rows));
  SetPort(d);
  Rect view = d->portRect;
  InsetRect(&view, 1, 1);
  view.bottom = SInt16(view.bottom - kButtonStrip);
  view.right = SInt16(view.right - kScrollBarWidth);
  browser.view = view;
  browser.frame = view;
  browser.frame.right = SInt16(browser.frame.right + kScrollBarWidth);
  InsetRect(&browser.frame, -1, -1);
  install_list_definition(kListDefinition, LIST_PROC);
  const Rect bounds{0, 0, rows, browser.columns};
  ASI_LSETSELFLAGS(SInt16(lOnlyOne | lNoNilHilite));
  browser.list = LNew(&view, &bounds, Point{kCellHeight, kCellWidth}, kListDefinition, d, false, false, false, true);
  ASI_LSETSELFLAGS(0);
  if (browser.list == nullptr) {
    DisposeDialog(d);
    if (browser.preview != -1) CloseResFile(browser.preview);
    UseResFile(saved_res);
    browser = BrowserState{};
    return false;
  }
  (**browser.list).listFlags = lDoVAutoscroll;
  SInt16 type;
  Handle h;
  Rect r;
  GetDialogItem(d, kItemGrid, &type, &h, &r);
  SetDialogItem(d, kItemGrid, userItem, reinterpret_cast<Handle>(DRAW_ITEM_PROC), &browser.frame);
  // OK and Cancel keep their places relative to the bottom right.
  Rect ok;
  GetDialogItem(d, kItemOk, &type, &h, &ok);
  const SInt16 dx = SInt16(d->portRect.right - 10 - ok.right), dy = SInt16(d->portRect.bottom - 4 - ok.bottom);
  for (SInt16 item : {kItemOk, kItemCancel}) {
    GetDialogItem(d, item, &type, &h, &r);
    OffsetRect(&r, dx, dy);
    SetDialogItem(d, item, type, h, &r);
    MoveControl(reinterpret_cast<ControlHandle>(h), r.left, r.top);
  }
  for (SInt16 i = 0; i < browser.files; ++i) {
    const UInt8* e = &block[size_t(offsets[size_t(i)])];
    const Cell c{SInt16(i / browser.columns), SInt16(i % browser.columns)};
    LSetCell(e, SInt16(kEntryHead + 1 + e[kEntryHead]), c, browser.list);
  }
  block.clear();
  offsets.clear();
  GetDialogItem(d, kItemOk, &type, &h, &r);
  ControlHandle ok_button = reinterpret_cast<ControlHandle>(h);
  HiliteControl(ok_button, 255);
  LDoDraw(true, browser.list);
  ShowWindow(d);
  bool ok_on = false;
  SInt16 hit = 0;
  for (;;) {
    ModalDialog(DIALOGFILTER, &hit);
    if (browser.selection < 0 && ok_on) {
      HiliteControl(ok_button, 255);
      ok_on = false;
    } else if (browser.selection >= 0 && !ok_on) {
      HiliteControl(ok_button, 0);
      frame_default_button(d);
      ok_on = true;
    }
    if (hit == kItemOk || hit == kItemDoubleClick || hit == kItemCancel) break;
  }
  const bool chosen = hit != kItemCancel;
  if (chosen) {
    Cell c{0, 0};
    if (LGetSelect(true, &c, browser.list)) {
      UInt8 data[256];
      SInt16 length = 255;
      LGetCell(data, &length, c, browser.list);
      if (length >= kEntryHead + 1 && file_name) {
        const UInt8 n = std::min<UInt8>(data[kEntryHead], UInt8(length - kEntryHead - 1));
        file_name[0] = n;
        std::memcpy(file_name + 1, data + kEntryHead + 1, n);
      }
    }
  }
  LDispose(browser.list);
  DisposeDialog(d);
  if (browser.preview != -1) CloseResFile(browser.preview);
  UseResFile(saved_res);
  browser = BrowserState{};
  return chosen;
}
