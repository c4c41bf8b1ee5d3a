#pragma once
// Captures every message and progress line while it lives, and answers questions from a list
// (Yes or No in order; No once the list runs out). A question is a style with the Yes/No buttons
// or the question icon (IsQuestionStyle); notices ("%!") take no answer.
#include <deque>
#include <string>
#include <vector>

#include "messages/MessageSink.h"
#include "messages/Messages.h"

namespace quorvel::test {

struct RecordedMessage {
  std::string text;
  std::uint32_t style;
  std::string caption;  // empty when the default caption was used
};

class MessageRecorder final : public MessageSink {
 public:
  explicit MessageRecorder(std::deque<bool> answers = {});
  ~MessageRecorder() override;
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  int Show(const std::string& text, std::uint32_t style, const char* caption) override;
  int Progress(const std::string& text, int layoutFlag) override;

  void Answer(bool yes) { answers_.push_back(yes); }
  const std::vector<RecordedMessage>& messages() const { return messages_; }
  const std::vector<std::string>& progress() const { return progress_; }
  // All message texts joined with "\n---\n", for readable assertion failures.
  std::string Transcript() const;
  bool Saw(const std::string& fragment) const;

 private:
  std::deque<bool> answers_;
  std::vector<RecordedMessage> messages_;
  std::vector<std::string> progress_;
};

// Sets the reporter's mode for one test and restores the earlier one (text mode adds the
// leading blank to every recorded message).
class ScopedReporterMode {
 public:
  explicit ScopedReporterMode(ReporterMode mode);
  ~ScopedReporterMode();
  ScopedReporterMode(const ScopedReporterMode&) = delete;
  ScopedReporterMode& operator=(const ScopedReporterMode&) = delete;

 private:
  ReporterMode saved_;
};

}  // namespace quorvel::test
