// Starting and finishing a recording, naming and cancelling, the look save
// with its own recorder state, and a recording read back by an outside
// reader of the resource file (fontTools).
#include <cstdio>
#include <fstream>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "brush/brush_recording.h"
#include "color/effect_recording.h"
#include "picture/picture_recording.h"
#include "session/session_name_dialog.h"
#include "session/session_recording.h"
#include "tests/session/recording/recording_fixture.h"

namespace {

// Runs the recorder against a scratch resource file: hooks such as record_cut append records to
// the open stream, and the stored chunks are then compared by name, id, size and opcode. Finishing
// a session asks for a name, so a test queues its answer with vx_drive_answer before calling
// finish_session_recording. Tests that use begin_stream and end_stream instead queue no answer. P
// casts a literal that already carries its count as an octal first byte, as in "\010WILD.PAP" for
// eight characters.
ConstStringPtr P(const char* s) { return reinterpret_cast<ConstStringPtr>(s); }

TEST_F(RecordingTest, ARecordingIsStoredAndNamedWithTheDefaultName) {
  start_session_recording();
  ASSERT_TRUE(session_recording);
  record_cut();
  record_new_tool(3);
  ASSERT_TRUE(vx_drive_answer("1"));  // Save, with the name offered
  finish_session_recording();
  EXPECT_FALSE(session_recording);
  EXPECT_FALSE(session_chunk_open());
  EXPECT_EQ(first_chunk_name(0), "Untitled");
  // The artist name and start time come from starting, the end time from finishing; the test
  // itself records just the two in the middle.
  EXPECT_EQ(opcodes_of(stream_bytes(0)), (std::vector<int>{op_artist_name, op_start_time, op_cut, op_new_tool, op_end_time}));
  record_cut();  // after finishing: nothing
  EXPECT_EQ(opcodes_of(stream_bytes(0)).size(), 5u);

  // A second session never replaces the first unasked.
  start_session_recording();
  record_copy();
  ASSERT_TRUE(vx_drive_answer("1"));
  finish_session_recording();
  EXPECT_EQ(first_chunk_name(0), "Untitled");
  // "Untitled" is taken by stream 0, which makes the offered name "Untitled 2" and leaves the
  // first stream as it was.
  EXPECT_EQ(first_chunk_name(1), "Untitled 2");
  EXPECT_EQ(opcodes_of(stream_bytes(1)), (std::vector<int>{op_artist_name, op_start_time, op_copy, op_end_time}));
}

TEST_F(RecordingTest, TheReferenceRectangleIsRecordedForARectangleSelection) {
  PictureRecord pic{};
  list_init(&pic.outlines);
  list_init(&pic.floaters);
  pic.marked = true;
  pic.selection_rect = {1, 2, 30, 40};
  current_picture = &pic;
  start_session_recording();
  ASSERT_TRUE(vx_drive_answer("1"));
  finish_session_recording();
  std::vector<UInt8> s = stream_bytes(0);
  // No hook is called between start and finish, which means the extra opcode comes from the marked
  // selection of current_picture alone.
  EXPECT_EQ(opcodes_of(s), (std::vector<int>{op_artist_name, op_start_time, op_playback_reference_rectangle, op_end_time}));
}

TEST_F(RecordingTest, NoChunkMemoryRecordsNothingAndFinishingNamesNothing) {
  add_resource(kSessionFirstChunkType, 0, 8, reinterpret_cast<ConstStringPtr>("\004Kept"));
  uint64_t budget = vx_heap_budget();
  // Leaves 1000 bytes above present use, far less than the 65536 of a full chunk, to make the
  // chunk's allocation fail.
  vx_heap_set_budget(vx_heap_used() + 1000);
  // Queued before the start, because the message comes up inside start_session_recording.
  ASSERT_TRUE(vx_drive_answer("1"));  // the out-of-memory message
  start_session_recording();
  // The budget goes back before the checks, which need memory of their own.
  vx_heap_set_budget(budget);
  EXPECT_FALSE(session_recording);
  EXPECT_TRUE(vx_log_contains("session", "message 11"));
  record_cut();
  finish_session_recording();
  // Finishing with no session open must not rename the chunk already stored under id 0; its 8
  // bytes stay as they were too.
  EXPECT_EQ(first_chunk_name(0), "Kept");
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_EQ(resource_bytes(kSessionFirstChunkType, 0).size(), 8u);
}

TEST_F(RecordingTest, ALookSavedDuringARecordingKeepsTheSessionGoing) {
  start_session_recording();
  record_cut();
  Str255 name;
  // A value no stream gets here, to show that save_brush_look really writes the id.
  SInt16 id = -99;
  // This answer goes to the look's name; the session's own name needs a second one before the
  // finish.
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_TRUE(save_brush_look(name, &id));
  EXPECT_EQ(id, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Untitled");
  EXPECT_FALSE(ids_of(kLookFirstChunkType).empty());
  // The session's own stream goes on where it was.
  ASSERT_TRUE(session_recording);
  record_copy();
  ASSERT_TRUE(vx_drive_answer("1"));
  finish_session_recording();
  EXPECT_EQ(opcodes_of(stream_bytes(0)),
            (std::vector<int>{op_artist_name, op_start_time, op_cut, op_copy, op_end_time}));
  // A session this short fits its first chunk. A next chunk here would mean that the look save had
  // disturbed where the session writes.
  EXPECT_TRUE(ids_of(kSessionNextChunkType).empty());
}

TEST_F(RecordingTest, AnOutsideReaderFindsTheChunksOfALongRecording) {
  start_session_recording();
  // About 144 KB of records: three chunks.
  for (int i = 0; i < 12000; ++i) record_apply_surface_texture(SInt16(i), 2, 3, 4);
  ASSERT_TRUE(vx_drive_answer("1"));
  finish_session_recording();
  std::vector<UInt8> stream = stream_bytes(0);
  // Guards the sizes below: with two full chunks of 65536 and a rest, stream.size() - 2 *
  // kSessionChunkSize cannot wrap below zero.
  ASSERT_GT(stream.size(), 2u * kSessionChunkSize);
  // The library is closed before the other process opens it, since CloseResFile writes pending
  // changes out. The stream was read into memory first, as it can't be fetched through this
  // reference afterwards.
  CloseResFile(ref_);
  ref_ = -1;
  session_library_file = -1;

  std::string dir = path_.substr(0, path_.rfind('/'));
  std::string out = dir + "/dump.bin";
  std::string script = dir + "/read.py";
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // script before it is run. The script lists the chunks by id, then joins the first chunk and its
  // followers in that order.
  std::ofstream(script) << "import sys\n"
                           "from fontTools.misc.macRes import ResourceReader\n"
                           "r = ResourceReader(sys.argv[1])\n"
                           "out = open(sys.argv[2], 'wb')\n"
                           "for t in ('RECS', 'RECC'):\n"
                           "    for res in sorted(r.get(t, []), key=lambda x: x.id):\n"
                           "        out.write(('%s %d %s %d\\n' % (t, res.id, res.name or '', len(res.data))).encode())\n"
                           "data = r.get('RECS')[0].data + b''.join(x.data for x in sorted(r.get('RECC'), key=lambda x: x.id))\n"
                           "open(sys.argv[2] + '.data', 'wb').write(data)\n";
  std::string cmd = "/usr/bin/python3 " + script + " " + path_ + " " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream listing(out);
  std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
  // Next chunks have no name, hence the two spaces after their ids. Their ids 1 and 2 follow on
  // from the first chunk's 0.
  EXPECT_EQ(text, "RECS 0 Untitled 65536\nRECC 1  65536\nRECC 2  " + std::to_string(stream.size() - 2 * kSessionChunkSize) + "\n");
  std::ifstream data(out + ".data", std::ios::binary);
  std::vector<UInt8> outside((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(outside == stream);
}

}  // namespace

namespace {

TEST_F(RecordingTest, DefaultLibraryNamesAreStoredInTheirPortableForm) {
  Str255 lib = "\014VELMORIX.BRS";
  begin_stream();
  record_variant(lib, P("\001B"), P("\001V"));
  record_texture(P("\010WILD.PAP"), P("\001P"));
  // Not a default library name, so it must come through unchanged, unlike WILD.PAP above.
  record_texture(P("\010MINE.PAP"), P("\001P"));
  record_portfolio_change(P("\014VELMORIX.POR"));
  end_stream();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(lib + 1), lib[0]), "VELMORIX.BRS");  // the caller's name is unchanged
  std::vector<UInt8> s = stream_bytes(0);
  std::string text(s.begin(), s.end());
  // The count byte is part of the search: \020 is 16, the length of the long name, which proves
  // that the count was rewritten along with the text.
  EXPECT_NE(text.find("\020Velmorix Brushes"), std::string::npos);
  EXPECT_NE(text.find("\013Wild Papers"), std::string::npos);
  EXPECT_NE(text.find("\010MINE.PAP"), std::string::npos);
  EXPECT_NE(text.find("\022Velmorix Portfolio"), std::string::npos);
  EXPECT_EQ(text.find("VELMORIX."), std::string::npos);
}

TEST_F(RecordingTest, NamesAreCutTo63CharactersAndStayUnique) {
  Str255 name;
  name[0] = 100;
  std::memset(name + 1, 'n', 100);
  // Starts as true, to show that the call itself clears it.
  bool replace = true;
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_EQ(ask_stream_name(kSessionStreamRecorded, name, &replace), kStreamNameChosen);
  EXPECT_EQ(name[0], 63);
  EXPECT_FALSE(replace);
  // Stores the cut name, which makes the next request for the same 63 characters collide with it.
  add_resource(kSessionFirstChunkType, 0, 4, name);
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_EQ(ask_stream_name(kSessionStreamRecorded, name, &replace), kStreamNameChosen);
  EXPECT_EQ(name[0], 63);
  EXPECT_FALSE(replace);
  // The suffix has to fit inside the limit: 61 characters are kept and " 2" takes places 62 and
  // 63.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 62), 2), " 2");
}

// A session of many kinds of records over several chunks reads back record
// for record: headers, payloads and skips, with positions told and sought.
TEST_F(RecordingTest, ARecordedSessionReadsBackRecordForRecord) {
  start_session_recording();
  std::vector<std::pair<int, int>> written;  // opcode, length
  // One round of five records takes 8 + 10 + 42 + 13 + 4 = 77 bytes, and 1200 rounds give 92400,
  // enough to run past one chunk of 65536. The lengths include the 4-byte header, as the bare undo
  // shows.
  for (int i = 0; i < 6000; ++i) {
    switch (i % 5) {
      case 0: record_color(1, UInt32(i)); written.push_back({op_color, 8}); break;
      case 1: record_open(P("\005a.rif")); written.push_back({op_open, 10}); break;
      // 42 is the header's 4, three colours in 12, two reals of 12 each and a final 2.
      case 2: record_apply_screen(1, 2, 3, i * 0.5, -1.0, 1); written.push_back({op_apply_screen, 42}); break;
      case 3: record_stroke_playback(i, -i, true); written.push_back({op_stroke_playback, 13}); break;
      case 4: record_undo(); written.push_back({op_undo, 4}); break;
    }
  }
  ASSERT_TRUE(vx_drive_answer("1"));
  finish_session_recording();
  ASSERT_GE(ids_of(kSessionNextChunkType).size(), 1u);

  Str255 name;
  ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, name));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Untitled");
  SessionRecordHeader h;
  Str255 artist;
  // After a header the payload must be read in full or skipped, or the next header read would
  // start in the middle of a record.
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  ASSERT_EQ(h.opcode, op_artist_name);
  ASSERT_EQ(read_session_pstring(artist), kSessionItemRead);
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  ASSERT_EQ(h.opcode, op_start_time);
  ASSERT_TRUE(skip_session_record(h));
  SessionStreamPosition mark = 0;
  double threshold = 0;
  for (size_t i = 0; i < written.size(); ++i) {
    ASSERT_EQ(read_session_header(&h), kSessionItemRead) << i;
    ASSERT_EQ(h.opcode, written[i].first) << i;
    ASSERT_EQ(h.length, written[i].second) << i;
    if (h.opcode == op_apply_screen) {
      UInt32 colours[3];
      ASSERT_EQ(read_session_item(colours, 12, kItemColors), kSessionItemRead);
      // The size is passed as 0 because kItemReal sets its own: 12 bytes in the stream, turned
      // into a double.
      ASSERT_EQ(read_session_item(&threshold, 0, kItemReal), kSessionItemRead);
      EXPECT_EQ(threshold, i * 0.5) << i;
      // 2002 % 5 is 2, which makes this an apply_screen record. The position taken lies between
      // its two thresholds, not at a header.
      if (i == 2002) mark = tell_session_stream();
      // With no destination the bytes are passed over: the second threshold's 12 and the last 2.
      ASSERT_EQ(read_session_item(nullptr, 14, kItemRaw), kSessionItemRead);
    } else {
      ASSERT_TRUE(skip_session_record(h));
    }
  }
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  EXPECT_EQ(h.opcode, op_end_time);
  ASSERT_TRUE(skip_session_record(h));
  // Running out of records gives its own result, which a player can tell from a record that was
  // read.
  EXPECT_EQ(read_session_header(&h), kSessionStreamEnded);

  // Back to the second threshold of record 2002.
  ASSERT_TRUE(seek_session_stream(mark));
  double second = 0;
  ASSERT_EQ(read_session_item(&second, 0, kItemReal), kSessionItemRead);
  EXPECT_EQ(second, -1.0);
  close_session_stream();
}

}  // namespace
