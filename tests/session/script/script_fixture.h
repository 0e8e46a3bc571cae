// Scripts written to the scratch folder and read into a session of the
// scratch library, and sessions written back as text.
#pragma once
#include <fstream>
#include <string>

#include "platform/files/files.h"
#include "platform/host/answers.h"
#include "session/script_reader.h"
#include "session/script_writer.h"
#include "tests/session/recording/recording_fixture.h"

class ScriptTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    dir_ = vx_scratch_dir();
    vx_files_set_default_folder(dir_);
  }
  void write_file(const std::string& leaf, const std::string& content) {
    std::ofstream(dir_ + "/" + leaf, std::ios::binary) << content;
  }
  std::string read_file(const std::string& leaf) {
    std::ifstream in(dir_ + "/" + leaf, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Imports the text into a new stream; answers the import's result, the
  // stream's id in *id. A failing script's alert is answered OK.
  bool import(const std::string& text, SInt16* id = nullptr, bool expect_alert = false) {
    write_file("script.txt", text);
    if (expect_alert) {
      HostAnswer ok;
      ok.kind = HostAnswerKind::Item;
      ok.item = 1;
      host_queue_answer(ok);
    }
    begin_stream();
    if (id) *id = session_recorder.first_id;
    const Boolean ok = read_session_script(reinterpret_cast<ConstStringPtr>("\012script.txt"), 0);
    end_stream();
    return ok;
  }
  // The records a hook (or several) write, as a stream of their own.
  template <class F>
  std::vector<UInt8> recorded(F hooks) {
    begin_stream();
    const SInt16 id = session_recorder.first_id;
    hooks();
    end_stream();
    return stream_bytes(id);
  }
  std::vector<UInt8> imported(const std::string& text) {
    SInt16 id = 0;
    EXPECT_TRUE(import(text, &id)) << text << " error " << last_script_error.code;
    return stream_bytes(id);
  }
  std::string exported(SInt16 id) {
    std::string text;
    EXPECT_EQ(export_session_script(id, kSessionStreamRecorded, &text), ScriptExportResult::kWritten);
    return text;
  }
  // The script a hook's records write.
  template <class F>
  std::string written(F hooks) {
    begin_stream();
    const SInt16 id = session_recorder.first_id;
    hooks();
    end_stream();
    return exported(id);
  }
  std::string dir_;
};
