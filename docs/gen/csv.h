// CSV tables of the figure generators: each generator takes the data
// directory as its one argument and writes its tables there. The numbers are
// written with 17 significant digits, enough to give back every double.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Opens <dir>/<name> for writing and writes the header line; stops the
// generator with a message on failure.
inline FILE* open_csv(const char* dir, const char* name, const char* header) {
  const std::string path = std::string(dir) + "/" + name;
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fprintf(out, "%s\n", header);
  return out;
}

// Closes a table; a failed write stops the generator.
inline void close_csv(FILE* out) {
  if (std::ferror(out) != 0 || std::fclose(out) != 0) {
    std::fprintf(stderr, "writing a data table failed\n");
    std::exit(1);
  }
}

// The data directory from the command line.
inline const char* data_dir(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data directory>\n", argc > 0 ? argv[0] : "generator");
    std::exit(2);
  }
  return argv[1];
}

// A check of the generator against the program's own result: a figure
// must not show other numbers than the report.
inline void agree(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "figure data disagree with the program: %s\n", what);
    std::exit(1);
  }
}
