#include "docs/gen/drift.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A short page in English, its faithful Chinese twin, and the twin with
// one thing changed: each case names what the comparison must say.
const std::string english = R"(# demo: partial sums

[All pages](README.md) · [中文](zh-CN/demo.md)

**In short:** 999,999 terms leave only <!-- truth right_min word -->four<!-- /truth --> of the sixteen digits right, for $x = 0$ and $\sqrt 2$.

```math
\psi(x) = \sum_{k=1}^{\infty} \frac{1}{k(k+x)}
```

<!-- report: demo -->
```text
x=0.000000000000000E+000,y=1.644933066847771E+000
```

| $x$ | printed | right digits |
|---|---|---|
| 0 | <!-- truth y1.printed sig16 -->1.644933066847771<!-- /truth --> | 6 |
| 0.5 | 1.2 | 5 |

The error is $`1 - N\,(\psi(x) - S_N)`$, one double per sum.

![error against N](figures/demo_error.svg)

- G. H. Golub, *Matrix Computations*, 4th ed.,
  2013.
)";

const std::string chinese = R"(# demo：部分和

[全部页面](README.md) · [English](../demo.md)

**要点：** 对 $\sqrt 2$ 和 $x = 0$，999999 项之后，16 位数字中只有 <!-- truth right_min int -->4<!-- /truth --> 位正确。

```math
\psi(x) = \sum_{k=1}^{\infty} \frac{1}{k(k+x)}
```

<!-- report: demo -->
```text
x=0.000000000000000E+000,y=1.644933066847771E+000
```

| $x$ | 打印值 | 有效数字 |
|---|---|---|
| 0 | <!-- truth y1.printed sig16 -->1.644933066847771<!-- /truth --> | 6 |
| 0.5 | 1.2 | 5 |

误差为 $`1 - N\,(\psi(x) -   S_N)`$，每个和用一个双精度数。

![误差与 N](../figures/demo_error.svg)

- G. H. Golub, *Matrix Computations*, 4th ed., 2013.
)";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos)
    ADD_FAILURE() << "no " << from;
  else
    text.replace(at, from.size(), to);
  return text;
}

struct Case {
  const char* what;
  std::string translation;
  const char* said;  // a part of the first difference; nullptr: none
  std::size_t lines = 1;
};

TEST(Drift, EachChangeOfTheTranslationIsNamed) {
  const Case cases[] = {
      {"the faithful twin", chinese, nullptr},
      {"a count in digits that the original has in words", replaced(chinese, "16 位", "15 位"),
       "block 3 (line 5 / 5): numbers; only in the original: 16; only in the translation: 15"},
      {"a number dropped", replaced(chinese, "999999 项", "许多项"), "numbers; only in the original: 999999"},
      {"an inline formula changed", replaced(chinese, "$x = 0$", "$x = 1$"),
       "inline formulas; only in the original: x = 0; only in the translation: x = 1"},
      {"a display formula changed", replaced(chinese, "{k(k+x)}", "{k(k+1)}"),
       "block 4 (line 7 / 7): the display formula differs"},
      {"the report changed", replaced(chinese, "E+000,y=1.6", "E+000,y=1.7"), "the fenced block differs"},
      {"a table cell's number changed", replaced(chinese, "| 0.5 | 1.2 | 5 |", "| 0.5 | 1.2 | 4 |"),
       "block 7 (line 16 / 16) cell 9: numbers; only in the original: 5; only in the translation: 4"},
      {"a table row dropped", replaced(chinese, "| 0.5 | 1.2 | 5 |\n", ""),
       "block 7 (line 16 / 16): the table has other rows or cells"},
      {"a truth figure of another name", replaced(chinese, "y1.printed sig16", "y2.printed sig16"),
       "truth figures"},
      {"a truth figure in another format", replaced(chinese, "right_min int", "right_min sig2"),
       "truth figures"},
      {"a paragraph dropped",
       replaced(chinese, "误差为 $`1 - N\\,(\\psi(x) -   S_N)`$，每个和用一个双精度数。\n\n", ""),
       "a paragraph in the original, an image in the translation"},
      {"two paragraphs made of one", replaced(chinese, "，每个和", "。\n\n每个和"),
       "block 9 (line 23 / 23): an image in the original, a paragraph in the translation"},
      {"another figure", replaced(chinese, "demo_error.svg", "demo_tail.svg"), "the image differs"},
      {"a heading's level", replaced(chinese, "# demo", "## demo"),
       "a heading 1 in the original, a heading 2"},
      {"the link back missing", replaced(chinese, "[English](../demo.md)", "English"),
       "the translation does not link to ../demo.md"},
      {"a number moved to another paragraph",
       replaced(replaced(chinese, "999999 项之后，", ""), "每个和用", "999999 项每个和用"),
       "block 3 (line 5 / 5): numbers; only in the original: 999999", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = drift::check(english, c.translation, "zh-CN/demo.md", "../demo.md");
    if (c.said == nullptr) {
      EXPECT_TRUE(d.empty()) << (d.empty() ? "" : d.front());
    } else {
      ASSERT_EQ(d.size(), c.lines) << (d.empty() ? "no difference" : d.front() + " ... " + d.back());
      EXPECT_NE(d.front().find(c.said), std::string::npos) << d.front();
    }
  }
}

// Where the translation may differ: wording, line breaks, the order of
// formulas within a paragraph, a word the original uses as an article,
// thousands separators, links and their targets.
TEST(Drift, LeavesTheWordingFree) {
  const Case cases[] = {
      {"one as an article", replaced(english, "one double per sum", "a double per sum"), nullptr},
      {"a figure in words and in digits", replaced(english, "the sixteen digits", "the 16 digits"), nullptr},
      {"a link target with digits", replaced(english, "[All pages](README.md)", "[All pages](README2.md)"),
       nullptr},
      {"a thousands separator", replaced(english, "999,999", "999999"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = drift::compare(c.translation, chinese);
    EXPECT_TRUE(d.empty()) << (d.empty() ? "" : d.front());
  }
}

// The original's number words that a translation must give as digits, and
// the words it need not.
TEST(Drift, CountsTheOriginalsNumberWords) {
  const struct {
    const char* original;
    const char* numbers;  // only in the original, against a translation without digits
  } cases[] = {
      {"Twenty-five terms.", "25"},
      {"A two-sided bound.", "2"},
      {"Ten times as many, sixteen digits.", "10, 16"},
      {"One double, the sixth digit, once, twice.", nullptr},
      {"The twofold rate of a well-known method.", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    const auto d = drift::compare(std::string(c.original) + "\n", "没有数字的一段。\n");
    if (c.numbers == nullptr) {
      EXPECT_TRUE(d.empty()) << (d.empty() ? "" : d.front());
    } else {
      ASSERT_EQ(d.size(), 1u);
      EXPECT_EQ(d.front(), std::string("block 1 (line 1 / 1): numbers; only in the original: ") + c.numbers);
    }
  }
}

// The glossary's ruled-out spellings, found wherever a page writes them
// outside its fenced blocks.
TEST(Drift, FindsTheSpellingsTheGlossaryRulesOut) {
  const std::string glossary =
      "| 中文 | English | 说明 | 不写作 |\n"
      "|---|---|---|---|\n"
      "| 高斯-赛德尔迭代 | Gauss–Seidel iteration | | 高斯赛德尔、高斯—赛德尔 |\n"
      "| 法方程 | normal equations | | 正规方程 |\n"
      "| 谱半径 | spectral radius | | |\n";
  const struct {
    const char* page;
    const char* said;  // the one line said; nullptr: none
  } cases[] = {
      {"用高斯-赛德尔迭代求解。\n", nullptr},
      {"第一行。\n用高斯赛德尔迭代求解。\n",
       "line 2: \"高斯赛德尔\", where the glossary writes \"高斯-赛德尔迭代\""},
      {"用高斯—赛德尔迭代求解。\n", "line 1: \"高斯—赛德尔\", where the glossary writes \"高斯-赛德尔迭代\""},
      {"解正规方程。\n", "line 1: \"正规方程\", where the glossary writes \"法方程\""},
      {"```text\n高斯赛德尔\n```\n", nullptr},
      {"谱半径为 0.5。\n", nullptr},
      {"| 谱半径 | 不写作 |\n|---|---|\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const auto d = drift::terms(glossary, c.page);
    if (c.said == nullptr) {
      EXPECT_TRUE(d.empty()) << (d.empty() ? "" : d.front());
    } else {
      ASSERT_EQ(d.size(), 1u);
      EXPECT_EQ(d.front(), c.said);
    }
  }
}

}  // namespace
