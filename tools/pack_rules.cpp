// pack-rules XML DAT: packs a rule file into the container that the library reads. Runs on the
// build machine.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/formats/container_codec.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pack-rules XML DAT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  if (!in || !(std::ofstream(argv[2], std::ios::binary)
               << zjunksweep::EncodeContainer({.body = text + '\0'}) << std::flush)) {
    std::cerr << "cannot pack " << argv[1] << " into " << argv[2] << '\n';
    return 1;
  }
}
