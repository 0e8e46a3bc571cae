// The session library: its order, sizes, deletion, the Play Session entry
// point, key play and a library that cannot be opened.
#include "color/model/painting_colours.h"
#include "platform/events/events.h"
#include "session/session_library.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

using B = StreamBytes;

// Stores small sessions in a library and checks how they are listed, measured, deleted and
// started, by command or by key. The stored sessions are made of markers, records that set the
// primary colour when played, so the colour afterwards shows which session ran and how far. The
// fixture therefore sets the colour to zero before each test, and tests that expect nothing to
// play look for that zero.
class Library : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    ASSERT_TRUE(open_white(60, 60));
    primary_color = 0;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const SessionEntry& e : list_sessions())
      out.emplace_back(reinterpret_cast<const char*>(e.name + 1), e.name[0]);
    return out;
  }
  static void post_key(char c) {
    EventRecord key{};
    key.what = keyDown;
    // The cast keeps a character above 127 from being sign-extended into the upper bytes of the
    // message.
    key.message = UInt8(c);
    vx_post_event_record(key);
  }
};

TEST_F(Library, NamesSortAsSignedBytes) {
  for (const char* n : {"b", "B", "ab", "\xC4pfel", "abc"}) store(B().marker(1), n);
  // As a signed byte 0xC4 is -60, so it comes before 'B' (66), 'a' (97) and 'b' (98). Where one
  // name begins another, the shorter comes first.
  EXPECT_EQ(names(), (std::vector<std::string>{"\xC4pfel", "B", "ab", "abc", "b"}));
  const unsigned char b[] = "\001b", B2[] = "\001B", ab[] = "\002ab";
  EXPECT_TRUE(session_name_greater(b, B2));
  EXPECT_TRUE(session_name_greater(b, ab));
  EXPECT_FALSE(session_name_greater(ab, ab));
}

TEST_F(Library, SizeAndDeleteCoverTheChunksUpToTheFirstMissingId) {
  // 70,000 bytes of colours: a first chunk and one continuation.
  StreamBytes big;
  // Each marker takes 8 bytes, so 8750 of them make the 70,000.
  for (int i = 0; i < 8750; ++i) big.marker(UInt32(i));
  const SInt16 id = store(big, "Big");
  const SInt16 next = store(B().marker(2), "Next");
  // The big session takes two resource ids, its own and the one after it, so the next session
  // starts at id + 2.
  ASSERT_EQ(next, id + 2);
  EXPECT_EQ(get_session_size(id), 70000);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(primary_color, 8749u);

  const unsigned char name[] = "\003Big";
  delete_session(name);
  UseResFile(library_);
  // With loading off, the lookups show whether a resource exists without reading its data. It has
  // to be on again before the sessions are listed.
  SetResLoad(false);
  EXPECT_EQ(Get1Resource(kSessionFirstChunkType, id), nullptr);
  EXPECT_EQ(Get1Resource(kSessionNextChunkType, SInt16(id + 1)), nullptr);
  EXPECT_NE(Get1Resource(kSessionFirstChunkType, next), nullptr);  // the next session stays
  SetResLoad(true);
  EXPECT_EQ(names(), std::vector<std::string>{"Next"});
}

TEST_F(Library, TheRecordingUnderWayIsNeverListed) {
  store(B().marker(3), "Kept");
  start_recording();
  StreamBytes filler;
  for (int i = 0; i < 8200; ++i) filler.marker(UInt32(i));  // its first chunk is stored
  append_session_bytes(filler.bytes.data(), SInt32(filler.bytes.size()));
  ASSERT_TRUE(session_recorder.first_stored);
  EXPECT_EQ(names(), std::vector<std::string>{"Kept"});
  // The recording is dropped by hand, since it is not finished and must not run on into the next
  // test.
  drop_session_chunk();
  session_recording = false;
}

TEST_F(Library, OneSessionPlaysWithoutTheManagerAndNoneNothing) {
  play_session_command();
  EXPECT_FALSE(logged("playing session"));
  store(B().marker(0x00565656), "Only");
  play_session_command();
  EXPECT_EQ(primary_color, 0x00565656u);
  EXPECT_FALSE(logged("dialog 57"));
}

TEST_F(Library, AKeyPlaysTheSessionWhoseNameEndsInABackslashAndIt) {
  store(B().marker(0x00010101), "Morning\\b");
  store(B().marker(0x00020202), "Evening\\A");
  post_key('a');
  play_session_by_key();
  // The key 'a' finds the name ending in a capital A, so case does not count.
  EXPECT_EQ(primary_color, 0x00020202u);
  primary_color = 0;
  post_key('z');
  vx_log_clear();
  play_session_by_key();
  EXPECT_EQ(primary_color, 0u);
  EXPECT_TRUE(logged("beep"));
  // No key within two seconds: a beep, nothing played.
  vx_log_clear();
  play_session_by_key();
  EXPECT_EQ(primary_color, 0u);
  EXPECT_TRUE(logged("beep"));
}

TEST_F(Library, ALibraryThatCannotBeOpenedKeepsThePreviousOne) {
  // The length byte is octal: 013 is 11, the number of characters in the name.
  const unsigned char missing[] = "\013MISSING.SSK";
  vx_log_clear();
  EXPECT_FALSE(open_session_library(missing, 0));
  EXPECT_TRUE(logged("session: message 174"));
  EXPECT_EQ(session_library_file, library_);
}

}  // namespace
