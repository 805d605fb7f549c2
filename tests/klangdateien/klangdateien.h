// The engine started on a demo installation with a card and with files
// that programs of the distribution made: the suite's tools run once into a
// stock folder, each case copies what it needs into its own demo, plugs the
// card, writes the card's qxsound.cfg and starts the engine as the game
// does. The captured output is judged by fremdwerkzeug.h.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fremdwerkzeug.h"

namespace klangdateien {

namespace fs = std::filesystem;

// A card as the player sets it up: the machine's card (TARQ_CARD; empty
// for the Sound Blaster 16 alone) and the qxsound.cfg the setup writes for
// it (empty: the demo's own qxsound.gus).
struct Karte {
  const char* name;
  const char* plug;
  const char* cfg;
};

inline constexpr Karte kSb16{"Sound Blaster 16", "",
                             "midi=blaster\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nawe=0\r\n16bit=1\r\n"
                             "fmspeed=128\r\n"};
inline constexpr Karte kWss{"Windows Sound System", "wss",
                            "wss_io=530\r\ndma=1\r\nirq=7\r\nfmspeed=128\r\n16bit=1\r\nmidi=wss\r\nwave=wss\r\n"};
inline constexpr Karte kEss{"ESS AudioDrive", "ess",
                            "midi=ess\r\nwave=ess\r\nblaster=A220 I5 D1 H5 T6\r\n16bit=1\r\nfmspeed=128\r\n"};
inline constexpr Karte kGus{"Gravis UltraSound", "gus", ""};
inline constexpr Karte kAwe32{"AWE32", "awe32",
                              "midi=blaster\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nawe=1\r\n16bit=1\r\n"
                              "fmspeed=128\r\n"};
inline constexpr Karte kMpu401{"MPU-401", "",
                               "midi=mpu401\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nmpuio=330\r\nawe=0\r\n"
                               "16bit=1\r\n"};

class Fremddateien : public ::testing::Test {
 protected:
  // The suite's stock: the texts written into a fresh folder (name and
  // content), then the tools' commands run once there; why they could not
  // run, or empty.
  static std::string MacheVorrat(const std::string& suite, const std::vector<std::string>& befehle,
                                 std::initializer_list<const char*> werkzeuge,
                                 const std::vector<std::pair<std::string, std::string>>& texte = {});
  static fs::path Vorrat(const std::string& suite);

  // A fresh demo for the case with the card's configuration; `lege` puts
  // the files into it; then the engine starts with the card plugged.
  void Starte(const Karte& k, const std::function<void(const fs::path&)>& lege);
  void TearDown() override;

  // Copies the stock's files of the suite into the demo's folder.
  static void KopiereVorrat(const std::string& suite, const fs::path& ziel);

  // Where the output stands now, as Gehoert reads it.
  static size_t Jetzt();
  // The output captured since `von`, as one channel at 22050 Hz.
  static std::vector<int16_t> Gehoert(size_t von);

  fs::path demo;
  bool gestartet = false;
};

}  // namespace klangdateien
