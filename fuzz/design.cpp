// The design records reader on hostile files. The first byte picks which of the six files the
// rest of the input stands in for ('0' to '5' in load order); the other five are the shipped
// ones. Whatever the bytes, the reader gives records or one error line starting with a file,
// and every level it gives is one the generators lay out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "content/data/DesignDataLoader.h"
#include "generation/LevelGenerator.h"

namespace {

const content::DesignTexts& ShippedTexts() {
  static const content::DesignTexts texts = [] {
    content::DesignTexts t;
    for (const char* file : content::DesignDataFiles()) {
      std::ifstream in(content::ShippedDataFolder() + "/" + file, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      t[file] = s.str();
    }
    return t;
  }();
  return texts;
}

[[noreturn]] void Broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "design reader: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto& files = content::DesignDataFiles();
  const std::string file = files[data[0] % files.size()];
  content::DesignTexts texts = ShippedTexts();
  texts[file].assign(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string error;
  auto records = content::ParseDesignData(texts, "fuzz", error);
  if (!records) {
    // A replaced species or projectile file can make a later file's names refer to nothing.
    bool named = false;
    for (const char* f : files) named = named || error.rfind("fuzz/" + std::string(f) + ": ", 0) == 0;
    if (!named) Broken("the error does not start with a file", error);
    if (error.find('\n') != std::string::npos) Broken("the error is more than one line", error);
    return 0;
  }
  for (const auto& level : records->levelDatas) {
    if (std::string problem = game::LevelGenerator::LevelProblem(*level); !problem.empty())
      Broken("a loaded level cannot start", level->levelName + ": " + problem);
    if (content::MaxOuterOrbitShare(*level) > 12) Broken("a loaded level overfills an orbit", level->levelName);
  }
  content::CopyDesignData(*records);
  return 0;
}
