// Which stored form of a message a run writes, and the UTF-16 a Windows
// console is given.
#include "common/encoding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "common/report.h"
#include "common/tests/support.h"
#include "common/text.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

TEST(TextForm, ForCodeset) {
  const struct {
    const char* codeset;
    TextForm want;
  } cases[] = {
      // glibc's names, and the spellings other systems use.
      {"UTF-8", TextForm::utf8},
      {"utf-8", TextForm::utf8},
      {"UTF8", TextForm::utf8},
      {"utf8", TextForm::utf8},
      {"GBK", TextForm::gbk},
      {"GB18030", TextForm::gbk},
      {"GB2312", TextForm::gbk},
      // The C locale (glibc, macOS), other character sets: the reference bytes.
      {"ANSI_X3.4-1968", TextForm::gbk},
      {"US-ASCII", TextForm::gbk},
      {"ISO-8859-1", TextForm::gbk},
      {"UTF-16", TextForm::gbk},
      {"UTF-8x", TextForm::gbk},
      {"UTF-", TextForm::gbk},
      {"", TextForm::gbk},
      {nullptr, TextForm::gbk},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_form_for_codeset(c.codeset), c.want) << (c.codeset ? c.codeset : "null");
  }
}

#define MSG_SAMPLE ZH("节点%d：\n", "\xbd\xda\xb5\xe3%d\xa3\xba\n")

TEST(TextForm, MessagesFollowTheFormInForce) {
  set_text_form(TextForm::utf8);
  EXPECT_EQ(capture_stdout([] { report_printf(MSG_SAMPLE, 5); }), "节点5：\n");
  set_text_form(TextForm::gbk);
  const char* want = NUMERIC_UTF8_TEXT ? "节点5：\n"
                                       : "\xbd\xda\xb5\xe3"
                                         "5\xa3\xba\n";
  EXPECT_EQ(capture_stdout([] { report_printf(MSG_SAMPLE, 5); }), want);
}

TEST(TextForm, FileGetsTheReferenceBytesWhateverTheLocale) {
  setenv("LC_ALL", "C.UTF-8", 1);
  TextForm got = TextForm::utf8;
  capture_stdout([&] {
    report_init(ExponentRule::three_digit);
    got = text_form();
  });
  unsetenv("LC_ALL");
  EXPECT_EQ(got, TextForm::gbk);
}

// A pseudo-terminal in place of standard output: not on Windows, nor under
// WASI (no pty, no dup).
#if NUMERIC_HAVE_FORK_PTY && NUMERIC_HAVE_DUP
TEST(TextForm, TerminalGetsItsLocalesForm) {
  if (NUMERIC_UTF8_TEXT) GTEST_SKIP() << "the UTF-8 build writes UTF-8 everywhere";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  std::setlocale(LC_CTYPE, "C");
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  int saved = dup(STDOUT_FILENO);
  const struct {
    const char* lc_all;
    TextForm want;
  } cases[] = {{"C.UTF-8", TextForm::utf8}, {"C", TextForm::gbk}, {"POSIX", TextForm::gbk}};
  for (const auto& c : cases) {
    setenv("LC_ALL", c.lc_all, 1);
    dup2(slave, STDOUT_FILENO);
    choose_text_form();
    dup2(saved, STDOUT_FILENO);
    EXPECT_EQ(text_form(), c.want) << c.lc_all;
    // The user's locale was read, not kept: numbers and all else stay "C".
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C") << c.lc_all;
  }
  unsetenv("LC_ALL");
  close(saved), close(slave), close(master);
  set_text_form(TextForm::gbk);
}
#endif

TEST(ConsoleUnits, Decoding) {
  const struct {
    const char* what;
    std::string utf8;
    std::u16string want;
  } cases[] = {
      {"ASCII", "omega=1.18", u"omega=1.18"},
      {"line ends as text mode writes them", "a\nb\n\n", u"a\r\nb\r\n\r\n"},
      {"two bytes", "\xc3\xa9", u"\u00e9"},
      {"three bytes", "节点：", u"\u8282\u70b9\uff1a"},
      {"four bytes: a surrogate pair", "\xf0\x9f\x98\x80", u"\xd83d\xde00"},
      {"last scalar value", "\xf4\x8f\xbf\xbf", u"\xdbff\xdfff"},
      // Ill-formed input: one U+FFFD per maximal subpart.
      {"lone trail byte", "\x80x", u"\ufffdx"},
      {"lead bytes that never occur", "\xc0\xc1\xf5\xff", u"\ufffd\ufffd\ufffd\ufffd"},
      {"overlong three-byte form", "\xe0\x80\x80", u"\ufffd\ufffd\ufffd"},
      {"surrogate code point", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
      {"cut short by ASCII", "\xe8\x8a\n", u"\ufffd\r\n"},
      {"cut short at the end", "x\xf0\x9f\x98", u"x\ufffd"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(console_units(c.utf8), c.want) << c.what;
}

}  // namespace
