// Writes the program's version block at build time:
//   make_version_block OUTPUT VERSION [--no-translation] [KEY=VALUE...]
// VERSION (a.b.c.d) is the file and the product version; every KEY=VALUE
// becomes a string of the block's string table, in the order given.
#include <cstdio>
#include <fstream>
#include <string>

#include "window/version/version_block.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: make_version_block OUTPUT VERSION [--no-translation] [KEY=VALUE...]\n");
    return 2;
  }
  vorn::VersionBlockContents contents;
  const auto version = vorn::ParseVersion(argv[2]);
  if (!version) {
    std::fprintf(stderr, "make_version_block: not a version: %s\n", argv[2]);
    return 2;
  }
  contents.fileVersion = contents.productVersion = *version;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-translation") {
      contents.translation = false;
      continue;
    }
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "make_version_block: not KEY=VALUE: %s\n", argv[i]);
      return 2;
    }
    contents.strings.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
  }
  const std::string block = vorn::BuildVersionBlock(contents);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_version_block: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
