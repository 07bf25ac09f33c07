// Helpers for the suite's tests.
#pragma once

#include <functional>
#include <string>

// Decodes GBK bytes to UTF-8 with iconv(3); throws on an invalid sequence.
std::string gbk_to_utf8(const std::string& gbk);

// Encodes UTF-8 text as GBK with iconv(3); throws where GBK has no character.
std::string utf8_to_gbk(const std::string& utf8);

// Runs `body` with standard output redirected and returns what it wrote.
std::string capture_stdout(const std::function<void()>& body);

// The text a message written by this build and run means, as UTF-8.
std::string built_text_as_utf8(const char* built);

// Runs `body` with NUMERIC_THREADS set to `value` (nullptr: unset), then
// puts the variable back as it was.
void with_numeric_threads(const char* value, const std::function<void()>& body);

// Runs `body` once for each thread setting the tests use: the calling
// thread alone ("1"), two and three workers, and unset (one per hardware
// thread); `body` gets a name of the setting for messages.
void for_each_thread_setting(const std::function<void(const std::string& setting)>& body);

// True when the tests may pin exact digits (64-bit significand build).
bool exact_digits();

// Checks one message of the suite: its UTF-8 form equals the quoted text and
// its GBK bytes decode to it. Use with ZH_PAIRS defined before the message
// header, so that ZH(...) yields both forms.
void expect_message(const char* utf8, const char* gbk, const char* quoted);
