/*
 * A message sink that a test keeps alive for its scope: construction installs it and destruction
 * uninstalls it; Show logs each message and takes an answer from the queue for questions, and
 * Progress logs lines. ScopedReporterMode saves the reporter mode on construction and puts it back
 * on destruction.
 */
#include "support/MessageRecorder.h"

namespace quorvel::test {

MessageRecorder::MessageRecorder(std::deque<bool> answers) : answers_(std::move(answers)) {
  InstallMessageSink(this);
}

MessageRecorder::~MessageRecorder() { InstallMessageSink(nullptr); }

int MessageRecorder::Show(const std::string& text, std::uint32_t style, const char* caption) {
  // A null caption is stored as an empty string.
  messages_.push_back({text, style, caption ? caption : ""});
  if (IsQuestionStyle(style)) {
    bool yes = false;
    if (!answers_.empty()) {
      yes = answers_.front();
      answers_.pop_front();
    }
    return yes ? kIdYes : kIdNo;
  }
  return kIdOk;
}

int MessageRecorder::Progress(const std::string& text, int) {
  progress_.push_back(text);
  // The layout flag is ignored and the result is always 1.
  return 1;
}

std::string MessageRecorder::Transcript() const {
  std::string all;
  for (const auto& m : messages_) {
    if (!all.empty()) all += "\n---\n";
    all += m.text;
  }
  return all;
}

ScopedReporterMode::ScopedReporterMode(ReporterMode mode) : saved_(GetReporterMode()) { SetReporterMode(mode); }

ScopedReporterMode::~ScopedReporterMode() { SetReporterMode(saved_); }

bool MessageRecorder::Saw(const std::string& fragment) const {
  for (const auto& m : messages_)
    if (m.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace quorvel::test
