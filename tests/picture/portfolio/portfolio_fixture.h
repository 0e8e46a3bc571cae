// A portfolio store made for a test in its scratch folder, which is made
// the default folder so the store's calls find the file by name, and
// floaters painted for it.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "picture/floater_library_globals.h"
#include "picture/portfolio_floaters.h"
#include "picture/portfolio_store.h"
#include "picture/tile_grid.h"
#include "platform/files/files.h"
#include "tests/picture/pool_fixture.h"


inline std::string python(const std::string& file, const std::string& code) {
  const std::string cmd = "/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); " + code +
                          "\" '" + file + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

inline void pname(const char* text, Str255 out) {
  out[0] = UInt8(std::strlen(text));
  std::memcpy(out + 1, text, out[0]);
}

class PortfolioStoreTest : public ProgramPoolTest<> {
 protected:
  void SetUp() override {
    make_pool(60);
    doc = open_picture(300, 300);
    ASSERT_NE(doc, nullptr);
    path = swap_dir + "/TEST.POR";
    Str255 n;
    SInt32 dir = 0;
    ASSERT_EQ(vx_path_to_location(path, &vref, &dir, name), noErr);
    ASSERT_EQ(vx_path_to_location(swap_dir, &vref, &dir, n), noErr);
    // The folder as the default one, so the store's calls find the file by name.
    Str255 host;
    pname(swap_dir.c_str(), host);
    ParamBlockRec pb{};
    pb.volumeParam.ioNamePtr = host;
    PBSetVol(&pb, false);
    WDPBRec wd{};
    PBHGetVol(&wd, false);
    vol = wd.ioVRefNum;
    ASSERT_TRUE(portfolio_create(name, vol));
  }
  void TearDown() override {
    portfolio_close(store);
    store = nullptr;
    ProgramPoolTest<>::TearDown();
  }
  PortfolioStore* open() {
    store = portfolio_open(name, vol);
    return store;
  }
  PictureRecord* floater(SInt16 h, SInt16 w, UInt32 seed, const char* n) {
    PictureRecord* f = new_floater_record(h, w);
    paint(&f->pixel_grid, w, h, seed);
    f->selection_rect = Rect{10, 20, SInt16(10 + h), SInt16(20 + w)};
    f->floater_opacity = 0xFFFF;
    pname(n, f->picture_name);
    return f;
  }
  std::string path;
  Str255 name;
  SInt16 vref = 0, vol = 0;
  PortfolioStore* store = nullptr;
  PictureRecord* doc = nullptr;
};
