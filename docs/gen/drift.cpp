/*
 * Reduces two Markdown pages to lists of blocks and reports where the lists disagree. parse cuts a
 * page into blocks, and skeleton strips a text down to what a translation has to keep. compare
 * then pairs the two lists by index, so an added or dropped block shifts the pairs after it. check
 * adds a test of the links between the pages, while terms stands apart and searches one page for
 * spellings listed in a glossary table. Results are lines of text, and an empty vector means
 * nothing was found.
 */
#include "docs/gen/drift.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace drift {

namespace {

// What a paragraph, heading, list item or table cell must keep.
struct Skeleton {
  // Sets, so a translation may reorder or repeat values within a block without a difference; a
  // value that is missing altogether shows.
  std::set<std::string> formulas;
  std::set<std::string> numbers;
  // Name and format joined by a space; the value shown between the markers is not kept.
  std::set<std::string> figures;
};

// The kind decides what is filled: fenced blocks, report markers and images have only exact,
// headings, paragraphs and list items one part, tables both. It also appears in the messages.
struct Block {
  std::string kind;
  int line = 0;
  std::string exact;            // compared byte for byte
  std::vector<Skeleton> parts;  // one, or one per table cell
};

// Folds runs of spaces, tabs and newlines into one space and drops them at both ends, so a formula
// wrapped over two lines equals the same formula on one.
std::string squeeze(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// word, -word, |word and ~word are the original's count in words, whose
// translation writes the same figure as digits (int).
std::string digits_format(std::string format) {
  const std::size_t at = format.find("word");
  if (at != std::string::npos) format.replace(at, 4, "int");
  return format;
}

const std::map<std::string, std::string>& number_words() {
  static const std::map<std::string, std::string> words = [] {
    // The empty slot 0 keeps index and value equal: units[3] is "three".
    const char* units[] = {"",         "one",     "two",     "three",     "four",     "five",    "six",
                           "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                           "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    const char* tens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    std::map<std::string, std::string> w;
    // "one" is as often an article or a pronoun as a count.
    for (int i = 2; i < 20; ++i) w[units[i]] = std::to_string(i);
    for (int t = 0; t < 8; ++t) {
      w[tens[t]] = std::to_string(20 + 10 * t);
      // For t = 2 and u = 3 this maps "forty-three" to 20 + 20 + 3 = 43. Compounds ending in "one"
      // are included, though "one" alone is not.
      for (int u = 1; u < 10; ++u) w[std::string(tens[t]) + "-" + units[u]] = std::to_string(20 + 10 * t + u);
    }
    return w;
  }();
  return words;
}

// Works by consumption: each pass records its matches and cuts them out of text, so later passes
// cannot see them. The order of the passes is therefore part of the result.
Skeleton skeleton(std::string text, bool original) {
  Skeleton s;
  static const std::regex figure(R"(<!-- truth (\S+) (\S+) -->[^<\n]*<!-- /truth -->)");
  static const std::regex comment(R"(<!--[\s\S]*?-->)");
  static const std::regex code_math(R"(\$`([^`]*)`\$)");
  static const std::regex math(R"(\$([^$]+)\$)");
  static const std::regex target(R"(\]\([^)]*\))");
  static const std::regex number(R"(\d+(?:,\d{3})*(?:\.\d+)?)");
  static const std::regex word(R"([A-Za-z]+(?:-[A-Za-z]+)?)");
  // Rebuilds text from the stretches between matches, with instead in place of each match. text is
  // assigned after the loop because the iterators point into it. A space as replacement keeps
  // neighbours apart: "1$x$2" becomes "1 2", not "12".
  auto take = [&text](const std::regex& re, auto&& keep, const char* instead) {
    std::string rest;
    auto last = text.cbegin();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
      keep(*it);
      rest.append(last, (*it)[0].first);
      rest += instead;
      last = (*it)[0].second;
    }
    rest.append(last, text.cend());
    text = rest;
  };
  // Must run before the comment pass, which would remove the two markers and leave the value
  // between them to be counted as a number.
  take(
      figure, [&s](const std::smatch& m) { s.figures.insert(m[1].str() + " " + digits_format(m[2].str())); },
      " ");
  take(
      comment, [](const std::smatch&) {}, " ");
  // Before the plain dollar form, whose pattern would also match here and keep the backticks as
  // part of the formula.
  take(
      code_math, [&s](const std::smatch& m) { s.formulas.insert(squeeze(m[1].str())); }, " ");
  take(
      math, [&s](const std::smatch& m) { s.formulas.insert(squeeze(m[1].str())); }, " ");
  // Link targets go before the numbers are read, so digits in a path do not count; the link text
  // stays.
  take(
      target, [](const std::smatch&) {}, "]");
  take(
      number,
      [&s](const std::smatch& m) {
        // Thousands separators are dropped, so "1,234.5" and "1234.5" are the same entry.
        std::string n = m[0].str();
        n.erase(std::remove(n.begin(), n.end(), ','), n.end());
        s.numbers.insert(n);
      },
      " ");
  if (original) {
    take(
        word,
        [&s](const std::smatch& m) {
          std::string w = m[0].str();
          std::transform(w.begin(), w.end(), w.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
          // A compound that is no number ("two-sided") may hold one.
          const auto found = number_words().find(w);
          if (found != number_words().end()) {
            s.numbers.insert(found->second);
          } else if (const std::size_t dash = w.find('-'); dash != std::string::npos) {
            // "two-sided" is not in the map, so its halves are looked up: "two" adds 2 and "sided"
            // adds nothing.
            for (const auto& part : {w.substr(0, dash), w.substr(dash + 1)}) {
              const auto p = number_words().find(part);
              if (p != number_words().end()) s.numbers.insert(p->second);
            }
          }
        },
        " ");
  }
  return s;
}

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The space after the marker is required: "3. " opens an item, while "3.5 mm" or a line starting
// with "**" does not.
bool list_item(const std::string& line) {
  static const std::regex item(R"(^\s*(?:[-*+]|\d+\.) )");
  return std::regex_search(line, item);
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The cells of a table row, split at the bars that are not escaped.
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::string cell;
  // Starts at 1 to skip the opening bar, which also makes row[i - 1] valid.
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|' && row[i - 1] != '\\') {
      out.push_back(cell);
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  // After a closing bar the rest is empty and is no cell; a row without a closing bar still gives
  // its last cell.
  if (!squeeze(cell).empty()) out.push_back(cell);
  return out;
}

std::vector<Block> parse(const std::string& page, bool original) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  static const std::regex image(R"(^!\[[^\]]*\]\(([^)]*)\)$)");
  static const std::regex separator(R"(^\|(?:\s*:?-+:?\s*\|)+$)");
  std::vector<Block> blocks;
  // Each branch has to move i past the lines it takes, or the loop would not end.
  for (std::size_t i = 0; i < lines.size();) {
    const std::string& line = lines[i];
    Block b;
    b.line = static_cast<int>(i) + 1;
    std::smatch m;
    if (blank(line)) {
      ++i;
      continue;
    } else if (starts(line, "```")) {
      const std::string lang = line.substr(3);
      b.kind = lang == "math" ? "display formula" : "fenced block";
      b.exact = lang + "\n";
      // A fence left open runs to the end of the page.
      for (++i; i < lines.size() && !starts(lines[i], "```"); ++i) b.exact += lines[i] + "\n";
      ++i;
    } else if (starts(line, "#")) {
      const std::size_t level = line.find_first_not_of('#');
      b.kind = "heading " + std::to_string(level);
      b.parts.push_back(skeleton(line.substr(level), original));
      ++i;
    } else if (starts(line, "<!-- report:")) {
      b.kind = "report marker";
      b.exact = line;
      ++i;
    } else if (std::regex_match(line, m, image)) {
      b.kind = "image";
      const std::string path = m[1].str();
      // Only the file name counts, since the two pages may reach an image by different paths:
      // "../img/a.svg" gives "a.svg". Without a slash, npos + 1 is 0 and the whole path is kept.
      b.exact = path.substr(path.find_last_of('/') + 1);
      ++i;
    } else if (starts(line, "|")) {
      b.kind = "table";
      for (; i < lines.size() && starts(lines[i], "|"); ++i) {
        // The separator row goes into exact as written, so its alignment colons and spacing are
        // compared too.
        if (std::regex_match(lines[i], separator)) {
          b.exact += lines[i] + "\n";
          continue;
        }
        const auto row = cells(lines[i]);
        // Recording the cell count per row makes equal exact strings imply equally many parts,
        // which compare relies on when it indexes both sides.
        b.exact += std::to_string(row.size()) + " cells\n";
        for (const auto& c : row) b.parts.push_back(skeleton(c, original));
      }
    } else {
      b.kind = list_item(line) ? "list item" : "paragraph";
      std::string text = line;
      for (++i; i < lines.size(); ++i) {
        const std::string& next = lines[i];
        // A list item also takes the plain lines that follow it, up to one of these starts.
        if (blank(next) || starts(next, "```") || starts(next, "#") || starts(next, "|") || list_item(next))
          break;
        text += "\n" + next;
      }
      b.parts.push_back(skeleton(text, original));
    }
    blocks.push_back(b);
  }
  return blocks;
}

// set_difference needs both ranges sorted alike, which std::set provides.
template <class Set>
std::string minus(const Set& a, const Set& b) {
  std::vector<std::string> d;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(d));
  std::string out;
  for (const auto& x : d) out += (out.empty() ? "" : ", ") + x;
  return out;
}

template <class Set>
void differ(std::vector<std::string>& out, const std::string& where, const char* what, const Set& a,
            const Set& b) {
  if (a == b) return;
  const std::string only_a = minus(a, b), only_b = minus(b, a);
  std::string line = where + ": " + what;
  if (!only_a.empty()) line += "; only in the original: " + only_a;
  if (!only_b.empty()) line += "; only in the translation: " + only_b;
  out.push_back(line);
}

std::string article(const std::string& kind) { return (kind[0] == 'i' ? "an " : "a ") + kind; }

}  // namespace

std::vector<std::string> compare(const std::string& original, const std::string& translation) {
  const auto a = parse(original, true), b = parse(translation, false);
  std::vector<std::string> out;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const std::string where = "block " + std::to_string(k + 1) + " (line " + std::to_string(a[k].line) +
                              " / " + std::to_string(b[k].line) + ")";
    if (a[k].kind != b[k].kind) {
      // The blocks no longer pair up: what follows would be noise.
      out.push_back(where + ": " + article(a[k].kind) + " in the original, " + article(b[k].kind) +
                    " in the translation");
      return out;
    }
    if (a[k].exact != b[k].exact) {
      // A table's exact part is its shape: its cells no longer pair up.
      out.push_back(where + ": the " + a[k].kind +
                    (a[k].kind == "table" ? " has other rows or cells" : " differs"));
      if (a[k].kind == "table") continue;
    }
    // Kinds match here, and tables with unequal shapes were skipped, so both blocks have the same
    // number of parts and p is valid in b as well.
    for (std::size_t p = 0; p < a[k].parts.size(); ++p) {
      const std::string at = a[k].parts.size() > 1 ? where + " cell " + std::to_string(p + 1) : where;
      differ(out, at, "inline formulas", a[k].parts[p].formulas, b[k].parts[p].formulas);
      differ(out, at, "numbers", a[k].parts[p].numbers, b[k].parts[p].numbers);
      differ(out, at, "truth figures", a[k].parts[p].figures, b[k].parts[p].figures);
    }
  }
  if (a.size() != b.size()) {
    // n is the shorter length, so longer[n] exists and is the first block without a partner.
    const auto& longer = a.size() > b.size() ? a : b;
    out.push_back(std::to_string(a.size()) + " blocks in the original, " + std::to_string(b.size()) +
                  " in the translation; the first unpaired is " + article(longer[n].kind) + " at line " +
                  std::to_string(longer[n].line) +
                  (a.size() > b.size() ? " of the original" : " of the translation"));
  }
  return out;
}

std::vector<std::string> check(const std::string& original, const std::string& translation,
                               const std::string& to, const std::string& back) {
  std::vector<std::string> out;
  // Tested on the raw page because skeleton discards link targets. The closing parenthesis is part
  // of the search, so a link with an anchor after the path does not count.
  if (original.find("](" + to + ")") == std::string::npos)
    out.push_back("the original does not link to " + to);
  if (translation.find("](" + back + ")") == std::string::npos)
    out.push_back("the translation does not link to " + back);
  const auto d = compare(original, translation);
  out.insert(out.end(), d.begin(), d.end());
  return out;
}

std::vector<std::string> terms(const std::string& glossary, const std::string& page) {
  std::vector<std::pair<std::string, std::string>> ruled_out;  // spelling, term
  static const std::regex separator(R"(^\|(?:\s*:?-+:?\s*\|)+$)");
  std::vector<std::string> rows;
  std::istringstream in(glossary);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A table's heading row is the one above its separator row.
    const bool heading = r + 1 < rows.size() && std::regex_match(rows[r + 1], separator);
    if (!starts(rows[r], "|") || heading || std::regex_match(rows[r], separator)) continue;
    const auto c = cells(rows[r]);
    // Rows of tables with fewer than four columns carry no list of spellings.
    if (c.size() < 4) continue;
    const std::string term = squeeze(c[0]), list = squeeze(c[3]), comma = "、";
    for (std::size_t at = 0; at < list.size();) {
      std::size_t end = list.find(comma, at);
      if (end == std::string::npos) end = list.size();
      const std::string spelling = squeeze(list.substr(at, end - at));
      if (!spelling.empty()) ruled_out.emplace_back(spelling, term);
      // The separator is longer than one byte, so the step uses its size: with three bytes in
      // UTF-8, "a、b" yields "a" at 0, then at becomes 1 + 3 = 4 and yields "b". After the last
      // spelling, at passes the end and the loop stops.
      at = end + comma.size();
    }
  }
  std::vector<std::string> out;
  std::istringstream lines(page);
  bool fenced = false;
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    ++n;
    if (starts(line, "```")) fenced = !fenced;
    if (fenced) continue;
    // One message per spelling and line, however often the spelling occurs in that line.
    for (const auto& [spelling, term] : ruled_out)
      if (line.find(spelling) != std::string::npos)
        out.push_back("line " + std::to_string(n) + ": \"" + spelling + "\", where the glossary writes \"" +
                      term + "\"");
  }
  return out;
}

}  // namespace drift
