// The file traces that runs of the programs leave in the build tree, so
// that one check can see whether everything they asked for was there.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace dateispur {

inline std::filesystem::path Ordner() { return std::filesystem::path(TARQ_BINARY_DIR) / "tests" / "dateispur"; }

// A trace file of its own for one run of the program (its file name).
inline std::string NeueSpur(const std::string& programm) {
  std::filesystem::create_directories(Ordner());
  const std::string name = std::filesystem::path(programm).filename().string();
  return (Ordner() / (name + "-" + std::to_string(std::random_device{}()) + ".txt")).string();
}

}  // namespace dateispur
