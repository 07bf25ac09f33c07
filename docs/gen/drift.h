// Compares a translated explanation page with its original: the same blocks
// in the same order (headings, paragraphs, list items, tables, images,
// fenced blocks), the fenced blocks (display formulas, the quoted report)
// and the images' files identical, and in every paragraph, heading, list
// item and table cell the same sets of inline formulas, of numbers and of
// truth figures (name and format). Numbers are the digits of the text; in
// the original, the number words from "two" to "ninety" count as their
// digits too, since a translation writes counts as digits.
#pragma once

#include <string>
#include <vector>

namespace drift {

// The differences, one line each, that name where they are: empty when the
// translation has not drifted.
std::vector<std::string> compare(const std::string& original, const std::string& translation);

// compare's differences, and a line for each page that does not link to
// the other: the original to `to`, the translation to `back` (the paths
// as the pages write them, relative to each page).
std::vector<std::string> check(const std::string& original, const std::string& translation,
                               const std::string& to, const std::string& back);

// The spellings a page uses that the glossary rules out, one line each:
// the glossary's table rows whose fourth cell lists, separated by "、", the
// spellings of the term in the first cell that a page must not write (other
// translations, misspellings, other dashes). Fenced blocks are not looked
// at: the reports quote the programs' own labels.
std::vector<std::string> terms(const std::string& glossary, const std::string& page);

}  // namespace drift
