// A temporary installation directory as the host's root, with helpers to
// write and read its files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Installation : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Pfad(const std::string& rel) const { return wurzel / rel; }
  void Schreibe(const std::string& rel, const std::string& inhalt, uint8_t xorByte = 0) const;
  void Schreibe(const std::string& rel, const std::vector<uint8_t>& inhalt) const;
  std::vector<uint8_t> Lies(const std::string& rel) const;
  bool Existiert(const std::string& rel) const { return std::filesystem::exists(Pfad(rel)); }

  std::filesystem::path wurzel;
};
