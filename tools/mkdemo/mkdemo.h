// The demo installation generator. main() creates the installation, calls
// one generator per area of the system (each in its own file), and then
// writes what the areas collected: the ini files and the archives.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/formats/archivpacker.h"

// Directories of the installation by kind of file, as tarq.ini names them.
constexpr const char* kDemoBilder = "BILDER";    // pictures and palettes
constexpr const char* kDemoBrush = "BRUSH";
constexpr const char* kDemoSchmu = "SCHMU";      // ornament scripts
constexpr const char* kDemoMusik = "MUSIK";
constexpr const char* kDemoFont = "FONTS";
constexpr const char* kDemoSound = "SOUND";
constexpr const char* kDemoSchreib = "SCHREIB";  // screenshots
constexpr const char* kDemoAnim = "ANIM";
// The archive in the installation directory that areas may pack files into.
constexpr const char* kDemoArchiv = "DATEN.OVX";
// mkdemo's list of the player's files as it wrote them (see Demo::frueher).
constexpr const char* kDemoBestand = "mkdemo.lst";

// The language of the texts the game opens by their bare names, the same
// files for both of its languages: one of them, or both for an
// installation played in either.
enum class Demosprache { Beide, Deutsch, Englisch };

struct Demo {
  std::string wurzel;  // the installation directory
  Demosprache sprache = Demosprache::Beide;

  // A loose file; the path is relative to the installation ('\' or '/').
  void Schreibe(const std::string& pfad, const std::vector<uint8_t>& daten) const;
  void Schreibe(const std::string& pfad, const std::string& text) const;
  // A member of an archive in the installation directory ("DIR\NAME.EXT").
  void Packe(const std::string& archiv, const std::string& pfad, const std::vector<uint8_t>& daten,
             uint16_t datum = 0, uint16_t zeit = 0);
  // Lines of a section of tarq.ini (header with brackets), in call order;
  // engine sections also go to Velkoran.ini.
  void IniSektion(const std::string& kopf, const std::vector<std::string>& zeilen, bool auchVelkoran = false);

  std::map<std::string, std::vector<ArchivMitglied>> archive;
  std::vector<std::pair<std::string, std::vector<std::string>>> tarqIni, velkoranIni;

  // The files the programs write for the player (the saves, the settings of
  // the setup program) by path and content hash, as mkdemo wrote them last
  // time (read by LiesBestand) and this time: one that the player's programs
  // have changed since, or that was there before any list, is not written.
  std::map<std::string, uint64_t> frueher;
  mutable std::map<std::string, uint64_t> bestand;
};

// A text of those files in the demo's language; with both, the German and
// the English joined by `fuge`.
std::string InDemosprache(const Demo& demo, const std::string& de, const std::string& en, const std::string& fuge);

// Reads the list kDemoBestand of an installation written before.
void LiesBestand(Demo& demo);

// The demo palette: 0-16 the text colours, then ramps of 32 entries each.
enum Demofarbe : int {
  kGrau = 17,
  kBlau = 49,
  kHolz = 81,
  kGruen = 113,
  kFeuer = 145,
  kSand = 177,
  kWasser = 209,  // 16 entries the colour cycle moves
  kGold = 225,
  kWeiss = 255,
};
std::array<uint8_t, 768> DemoPalette();

// One generator per area.
void ErzeugePlattform(Demo& demo);  // engine ini sections, path files, archive samples
void ErzeugeGrafik(Demo& demo);     // palette, pictures, brush sets, fonts, ornament script
void ErzeugeSpielbilder(Demo& demo);  // pictures and brushes of the game program's screens
bool ErzeugeWelt(Demo& demo);       // game ini sections, UI texts, keyed data files
void ErzeugeStadt(Demo& demo);      // town views, place rooms, trading book, sea chart, maus.kor
void ErzeugeLauncher(Demo& demo);   // the launcher's menu picture and font
void ErzeugeOrte(Demo& demo);       // the places' rooms, books, panels and their brushes
void ErzeugeAusblicke(Demo& demo);  // the cabin's views of the towns, the tavern's figures
void ErzeugeKlang(Demo& demo);      // qxsound.cfg and the scene sounds
void ErzeugeBildklaenge(Demo& demo);  // a sound for each picture without one of the place table
void ErzeugeSeekarten(Demo& demo);  // battle maps, masks, anchor tables, spyglass pictures
void ErzeugeSchlacht(Demo& demo);    // battle sprites, sprite sets, pictures and sounds
void ErzeugeSetup(Demo& demo);      // the setup program's pictures and dialog font
void ErzeugeFilme(Demo& demo);      // the animation files
void ErzeugeMusik(Demo& demo);  // FM bank, patch list, the town songs
void ErzeugeUltrasound(Demo& demo);  // the UltraSound's patches, ULTRAMID.INI, qxsound.gus
bool ErzeugeQuests(Demo& demo);     // quest scripts and texts, intro and end, their pictures
bool ErzeugeHafenquest(Demo& demo);  // the harbour round of 1563 and its pennant brush
bool ErzeugeEpisoden(Demo& demo);   // the episodes the demo's dates start

// Writes the collected ini files, the archives and the list kDemoBestand;
// false with a message on stderr.
bool SchreibeDemo(const Demo& demo);
