// Checks that a translated explanation page has not drifted from its
// original (drift.h), that each links to the other and, given the
// translation's glossary, that the translation writes no spelling the
// glossary rules out:
//
//   docs_drift <original.md> <translation.md> [<glossary.md>]
//
// Prints every difference and exits with 1 when there is one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "docs/gen/drift.h"

namespace fs = std::filesystem;

namespace {

bool read(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: docs_drift <original.md> <translation.md> [<glossary.md>]\n");
    return 2;
  }
  const fs::path original = argv[1], translation = argv[2], glossary = argc == 4 ? argv[3] : "";
  std::string a, b, g;
  for (const auto& [path, text] :
       {std::pair{&original, &a}, std::pair{&translation, &b}, std::pair{&glossary, &g}}) {
    if (path->empty()) continue;
    if (!read(*path, *text)) {
      std::fprintf(stderr, "docs_drift: cannot read %s\n", path->c_str());
      return 1;
    }
  }
  // Each page links to the other as the repository lays them out.
  const fs::path a_dir = fs::absolute(original).parent_path(),
                 b_dir = fs::absolute(translation).parent_path();
  const std::string to = fs::absolute(translation).lexically_relative(a_dir).generic_string();
  const std::string back = fs::absolute(original).lexically_relative(b_dir).generic_string();
  auto differences = drift::check(a, b, to, back);
  const auto spellings = drift::terms(g, b);
  differences.insert(differences.end(), spellings.begin(), spellings.end());
  for (const auto& d : differences) std::printf("%s: %s\n", translation.c_str(), d.c_str());
  if (!differences.empty()) {
    std::printf("docs_drift: %zu differences between %s and %s\n", differences.size(), original.c_str(),
                translation.c_str());
    return 1;
  }
  return 0;
}
