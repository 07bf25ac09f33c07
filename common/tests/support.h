// Helpers for the suite's tests.
#pragma once

#include <functional>
#include <string>

// Decodes GBK bytes to UTF-8 with iconv(3); throws on an invalid sequence
// (without exceptions: aborts with a message).
std::string gbk_to_utf8(const std::string& gbk);

// Encodes UTF-8 text as GBK with iconv(3); throws where GBK has no character.
std::string utf8_to_gbk(const std::string& utf8);

// Runs `body` with standard output redirected and returns what it wrote;
// where there is no dup, what the report routines wrote (report_capture).
std::string capture_stdout(const std::function<void()>& body);

// The text a message written by this build and run means, as UTF-8.
std::string built_text_as_utf8(const char* built);

// Sets NUMERIC_THREADS for one scope (nullptr: unset), then puts it back
// as it was, also when a check throws.
class ThreadsEnv {
 public:
  explicit ThreadsEnv(const char* value);
  ~ThreadsEnv();
  ThreadsEnv(const ThreadsEnv&) = delete;
  ThreadsEnv& operator=(const ThreadsEnv&) = delete;

 private:
  std::string saved_;
  bool had_ = false;
};

// Runs `body` once for each thread setting the tests use: the calling
// thread alone ("1"), two and three workers, and unset (one per hardware
// thread); `body` gets a name of the setting for messages.
void for_each_thread_setting(const std::function<void(const std::string& setting)>& body);
