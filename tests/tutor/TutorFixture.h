#pragma once
// A fresh engine whose standard streams are temporary files, whose terminal test answers from a
// set the test controls, and whose program exit is recorded instead of taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "tutor/Tutor.h"

namespace quorvel::test {

class TutorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    in_ = std::tmpfile();
    st.stdOut = out_;
    st.stdErr = err_;
    st.stdIn = in_;
    st.keyboardDevice = (dir.path() / "no-keyboard").string();
    st.hooks.exit = [this](int code) { exits.push_back(code); };
    st.hooks.isTerminal = [this](std::FILE* f) { return terminals.count(f) != 0; };
  }
  void TearDown() override {
    tutClose(st);
    for (std::FILE* f : {out_, err_, in_}) std::fclose(f);
  }

  std::string Path(const char* name) const { return (dir.path() / name).string(); }

  // Starts the engine on a script with these lines.
  int Start(const std::string& script, int verbosity = 0, bool logs = false) {
    WriteFileBytes(dir.path() / "script.txt", script);
    std::string inLog = logs ? Path("input.log") : "";
    std::string dbgLog = logs ? Path("debug.log") : "";
    return tutio(st, Path("script.txt").c_str(), "", inLog.c_str(), dbgLog.c_str(), verbosity);
  }

  // What the user will type once input has moved to the keyboard.
  void Keyboard(const std::string& text) {
    std::fputs(text.c_str(), in_);
    std::fflush(in_);
    std::rewind(in_);
  }

  static std::string All(std::FILE* f) {
    std::fflush(f);
    long end = std::ftell(f);
    std::string s(static_cast<std::size_t>(end), '\0');
    std::rewind(f);
    std::size_t n = std::fread(s.data(), 1, s.size(), f);
    s.resize(n);
    std::fseek(f, 0, SEEK_END);
    return s;
  }
  std::string Out() const { return All(out_); }
  std::string Err() const { return All(err_); }

  static int Occurrences(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
  }

  TempDir dir;
  TutorState st;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  std::FILE* in_ = nullptr;
  std::set<std::FILE*> terminals;
  std::vector<int> exits;
};

}  // namespace quorvel::test
