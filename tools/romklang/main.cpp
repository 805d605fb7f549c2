// romklang_lauf FONT huelle: the piano's and a bell's level over time.
// romklang_lauf FONT eine PROGRAM KEY [SECONDS]: one note held 4 s (or as
// long as said) and let go (program 128: the drum of the key), its levels.
// romklang_lauf FONT teiltoene: every program's five strongest partials
// at key 60 against the font.
// romklang_lauf FONT halten [KEY...]: every program (at keys 48, 60 and 72,
// or those given) and drum held 4 s and let go against the font, the notes
// that miss.
// romklang_lauf FONT lang SECONDS KEY...: every program at the keys held
// that long against the font: those within 6 dB in 95 % of the windows at
// every key.
// romklang_lauf FONT tasten KEY...: every program's level at the keys
// against the font's: those within 6 dB at every key the font sounds.
// romklang_lauf FONT lage: the ROM's layout.
// romklang_lauf FONT: every program of the General MIDI SoundFont at each
// zone's root, from the AWE32's ROM built from that font and from
// FluidSynth: for each program the worst partial of its held part over its
// zones' keys, in level and in pitch, and how many programs stray.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/romklang/romklang.h"

namespace {

// The piano's and the tubular bells' middle C, held a second and let go,
// their levels from the ROM and from the font each to its loudest.
int Huellen(const std::string& font) {
  romklang::Baue(font);
  for (int program : {0, 14}) {
    std::string fehler;
    const romklang::Verlauf v = romklang::Huellkurve(program, 60, 1.0, 2.0, fehler);
    if (!fehler.empty()) {
      std::fprintf(stderr, "romklang_lauf: %s\n", fehler.c_str());
      return 1;
    }
    const double rom = *std::max_element(v.rom.begin(), v.rom.end());
    const double synth = *std::max_element(v.font.begin(), v.font.end());
    std::printf("program %d key 60, let go at 1.0 s: seconds, dB from the ROM, from the font\n", program);
    for (size_t i = 0; i < std::min(v.rom.size(), v.font.size()); i += 2)
      std::printf("%4.2f %7.1f %7.1f\n", double(i) * romklang::kStufe, v.rom[i] - rom, v.font[i] - synth);
  }
  return 0;
}

}  // namespace

// Every program at the keys and every drum, held 4 s and let go: those
// that miss the goal or the font's level by more than 3 dB, or sound on
// for more than a window where the font's has fallen silent or where it
// has no zone, each drum's length (also let go after an eighth of a
// second, as the demo's songs play them), and how many keep the goal.
constexpr double kKurz = 0.125, kNachklang = 0.05;
int Halten(const std::string& font, const std::vector<int>& keys) {
  romklang::Baue(font);
  int treu = 0, alle = 0, laut = 0, anfang = 0, nach = 0, ohne = 0;
  auto eine = [&](int bank, int program, int key) {
    std::string fehler;
    const romklang::Haltung h = romklang::Halte(bank, program, key, fehler);
    if (!fehler.empty()) {
      std::fprintf(stderr, "romklang_lauf: %s\n", fehler.c_str());
      return false;
    }
    if (h.verlauf.font.empty()) {
      if (h.nachklang > 0)
        ++ohne, std::printf("program %3d key %3d: sounds %.2f s where the font has no zone\n", program, key, h.nachklang);
      return true;
    }
    ++alle;
    treu += romklang::Treu(h);
    laut += std::fabs(h.pegel) > 3;
    anfang += std::fabs(h.anfang) > 3;
    nach += h.nachklang > kNachklang;
    if (romklang::Treu(h) && std::fabs(h.pegel) <= 3 && std::fabs(h.anfang) <= 3 && h.nachklang <= kNachklang && !bank)
      return true;
    std::printf("%s %3d key %3d: %5.1f %% within 6 dB%s, -40 dB %.2f s after key-off (font %.2f s), "
                "sounds %.2f s (font %.2f s), level %+5.1f dB (first 0.25 s %+5.1f dB), on %.2f s past the font%s\n",
                bank ? "drum   " : "program", bank ? key : program, key, 100 * h.anteil, h.stumm ? ", silent" : "",
                h.rom_aus, h.font_aus, h.rom_klingt, h.font_klingt, h.pegel, h.anfang, h.nachklang,
                romklang::Treu(h) ? "" : "  astray");
    if (bank) {
      // As a song plays it: let go after an eighth of a second.
      const romklang::Haltung kurz = romklang::Halte(bank, program, key, fehler, kKurz);
      std::printf("  let go at once: %5.1f %% within 6 dB, sounds %.2f s (font %.2f s)\n", 100 * kurz.anteil,
                  kurz.rom_klingt, kurz.font_klingt);
    }
    return true;
  };
  for (int p = 0; p < host::kAweRomPrograms; ++p)
    for (int key : keys)
      if (!eine(0, p, key)) return 1;
  for (int d = host::kAweRomFirstDrum; d < host::kAweRomFirstDrum + host::kAweRomDrums; ++d)
    if (!eine(128, 0, d)) return 1;
  std::printf("%s: %d of %d notes within the goal, %d more than 3 dB off the font's level (%d in the first 0.25 s), "
              "%d sounding on where the font's has fallen silent, %d where the font has no zone\n",
              font.c_str(), treu, alle, laut, anfang, nach, ohne);
  return 0;
}

// The five strongest partials of every program's held note at key 60 from
// the font, each against the ROM's nearest within a semitone: the
// programs with one more than 15 cents or 6 dB off.
int Teiltoene(const std::string& font) {
  romklang::Baue(font);
  int treu = 0, alle = 0;
  for (int p = 0; p < host::kAweRomPrograms; ++p) {
    std::string fehler;
    const romklang::Klaenge k = romklang::Spiele(p, 60, fehler);
    if (!fehler.empty()) {
      std::fprintf(stderr, "romklang_lauf: %s\n", fehler.c_str());
      return 1;
    }
    std::vector<romklang::Teilton> font_teile = romklang::Teiltoene(60, k.font, 22050);
    if (font_teile.empty()) continue;
    ++alle;
    const std::vector<romklang::Teilton> rom_teile = romklang::Teiltoene(60, k.rom, host::output_rate());
    std::sort(font_teile.begin(), font_teile.end(), [](const auto& a, const auto& b) { return a.db > b.db; });
    font_teile.resize(std::min<size_t>(5, font_teile.size()));
    std::string fehlt;
    for (const romklang::Teilton& t : font_teile) {
      const romklang::Teilton* near = nullptr;
      for (const romklang::Teilton& u : rom_teile)
        if (std::fabs(std::log2(u.hz / t.hz)) < 1 / 12.0 && (!near || std::fabs(u.hz - t.hz) < std::fabs(near->hz - t.hz)))
          near = &u;
      const double cents = near ? 1200 * std::log2(near->hz / t.hz) : 100, db = near ? near->db - t.db : -100;
      if (std::fabs(cents) <= 15 && std::fabs(db) <= 6) continue;
      char zeile[96];
      std::snprintf(zeile, sizeof zeile, " %.0f Hz %+.1f dB %+.0f cents;", t.hz, db, cents);
      fehlt += zeile;
    }
    if (fehlt.empty()) ++treu;
    else std::printf("program %3d:%s\n", p, fehlt.c_str());
  }
  std::printf("%s: %d of %d programs keep their five strongest partials at key 60\n", font.c_str(), treu, alle);
  return 0;
}

// One program's note at the key held 4 s and let go: both levels, the envelope.
int Eine(const std::string& font, int program, int key, double gehalten) {
  romklang::Baue(font);
  std::string fehler;
  const bool drum = program == 128;
  const romklang::Haltung h = romklang::Halte(drum ? 128 : 0, drum ? 0 : program, key, fehler, gehalten);
  const int sample = drum ? host::kAweRomProgramSamples + key - host::kAweRomFirstDrum
                          : host::awe_rom_program_sample(program, key);
  const host::AweRomEnvelope e = host::awe_rom_envelope(sample);
  const host::AweRomSample s = host::awe_rom_sample(sample);
  std::printf("delay %d attack %d hold %d decay %d sustain %d cB release %d ms; second voice %d cB below, hold %d "
              "decay %d sustain %d cB, by key %d ms; %u words, loop %u; level %+.1f dB (first 0.25 s %+.1f dB); "
              "on %.2f s past the font\n",
              e.delay_ms, e.attack_ms, e.hold_ms, e.decay_ms, e.sustain_cb, e.release_ms, e.tail_cb, e.tail_hold_ms,
              e.tail_decay_ms, e.tail_sustain_cb, e.decay_key_ms, s.end + 1 - s.start,
              s.loop_start > s.start ? s.end + 1 - s.loop_start : 0, h.pegel, h.anfang, h.nachklang);
  // Where the font has no zone for the key: the ROM's alone, in dB to full scale.
  for (size_t i = 0; i < h.verlauf.rom.size(); ++i)
    if (i < h.verlauf.font.size()) std::printf("%4.2f %7.1f %7.1f\n", double(i) * romklang::kStufe, h.verlauf.rom[i], h.verlauf.font[i]);
    else if (h.verlauf.font.empty()) std::printf("%4.2f %7.1f\n", double(i) * romklang::kStufe, h.verlauf.rom[i]);
  return 0;
}

// Every program at the keys, each note judged by `abseits`: empty where it
// keeps to the font, else the line that says how far it strays. The
// programs that keep to it at every key, or -1 on an error.
int Treue(const std::vector<int>& keys,
          const std::function<std::string(int p, int key, std::string& fehler)>& abseits) {
  int treu = 0;
  for (int p = 0; p < host::kAweRomPrograms; ++p) {
    bool alle = true;
    for (int key : keys) {
      std::string fehler;
      const std::string zeile = abseits(p, key, fehler);
      if (!fehler.empty()) {
        std::fprintf(stderr, "romklang_lauf: %s\n", fehler.c_str());
        return -1;
      }
      if (zeile.empty()) continue;
      alle = false;
      std::printf("program %3d key %3d: %s\n", p, key, zeile.c_str());
    }
    treu += alle;
  }
  return treu;
}

std::string Zahl(const char* format, double wert) {
  char text[32];
  std::snprintf(text, sizeof text, format, wert);
  return text;
}

// Every program at the keys held `gehalten` seconds: the notes short of
// 95 % of the windows within 6 dB, and the programs that keep it at every key.
int Lang(const std::string& font, double gehalten, const std::vector<int>& keys) {
  romklang::Baue(font);
  const int treu = Treue(keys, [&](int p, int key, std::string& fehler) {
    const romklang::Haltung h = romklang::Halte(0, p, key, fehler, gehalten);
    return h.verlauf.font.empty() || h.anteil >= 0.95 ? std::string() : Zahl("%5.1f %% within 6 dB", 100 * h.anteil);
  });
  if (treu < 0) return 1;
  std::printf("%s: %d of %d programs within 6 dB in 95 %% of the windows held %.0f s\n", font.c_str(), treu,
              host::kAweRomPrograms, gehalten);
  return 0;
}

// Every program's level at the keys against the font's.
int Tasten(const std::string& font, const std::vector<int>& keys) {
  romklang::Baue(font);
  const int treu = Treue(keys, [](int p, int key, std::string& fehler) {
    double abstand = 0;
    const bool klingt = romklang::Tastenpegel(p, key, abstand, fehler);
    return !klingt || std::fabs(abstand) <= 6 ? std::string() : Zahl("%+5.1f dB", abstand);
  });
  if (treu < 0) return 1;
  std::printf("%s: %d of %d programs within 6 dB of the font's level at every key given\n", font.c_str(), treu,
              host::kAweRomPrograms);
  return 0;
}

// The ROM's layout: the words the attacks, the loops and the drums take,
// as shares of the ROM, and how long the attacks and drums are.
int Lage(const std::string& font) {
  romklang::Baue(font);
  constexpr double kRate = 22050, kRom = 0x200000;
  std::vector<double> attacks;
  double loops = 0, drums = 0;
  for (int i = 0; i < host::kAweRomProgramSamples; ++i) {
    const host::AweRomSample s = host::awe_rom_sample(i);
    attacks.push_back(s.loop_start - s.start);
    loops += s.end + 1 - s.loop_start;
  }
  const double taken = std::accumulate(attacks.begin(), attacks.end(), 0.0);
  std::sort(attacks.begin(), attacks.end());
  const double longest = attacks.back();
  const long at_longest = std::count(attacks.begin(), attacks.end(), longest);
  int looped = 0;
  for (int d = 0; d < host::kAweRomDrums; ++d) {
    const host::AweRomSample s = host::awe_rom_sample(host::kAweRomProgramSamples + d);
    drums += s.end + 1 - s.start;
    looped += s.loop_start > s.start;
  }
  std::printf("%s: attacks %.0f %%, loops %.0f %%, drums %.0f %% of the ROM's words\n", font.c_str(),
              100 * taken / kRom, 100 * loops / kRom, 100 * drums / kRom);
  std::printf("attacks: median %.0f ms, longest %.0f ms (%ld of %d)\n", 1000 * attacks[attacks.size() / 2] / kRate,
              1000 * longest / kRate, at_longest, host::kAweRomProgramSamples);
  std::printf("drums: %d looped, %d once\n", looped, host::kAweRomDrums - looped);
  for (int d = 0; d < host::kAweRomDrums; ++d) {
    const host::AweRomSample s = host::awe_rom_sample(host::kAweRomProgramSamples + d);
    const bool loop = s.loop_start > s.start;
    const double head = (loop ? s.loop_start - s.start : s.end + 1 - s.start) / kRate;
    if (loop) std::printf("drum %2d: %.2f s, then a loop of %.0f ms\n", host::kAweRomFirstDrum + d, head,
                          1000 * (s.end + 1 - s.loop_start) / kRate);
    else std::printf("drum %2d: %.2f s once\n", host::kAweRomFirstDrum + d, head);
  }
  return 0;
}

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::string(argv[2]) == "eine")
    return Eine(argv[1], std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? std::atof(argv[5]) : romklang::kGehalten);
  if (argc == 3 && std::string(argv[2]) == "teiltoene") return Teiltoene(argv[1]);
  if (argc == 3 && std::string(argv[2]) == "huelle") return Huellen(argv[1]);
  if (argc >= 3 && std::string(argv[2]) == "halten") {
    std::vector<int> keys;
    for (int i = 3; i < argc; ++i) keys.push_back(std::atoi(argv[i]));
    return Halten(argv[1], keys.empty() ? std::vector<int>{48, 60, 72} : keys);
  }
  if (argc == 3 && std::string(argv[2]) == "lage") return Lage(argv[1]);
  if (argc >= 4 && (std::string(argv[2]) == "lang" || std::string(argv[2]) == "tasten")) {
    const bool lang = std::string(argv[2]) == "lang";
    std::vector<int> keys;
    for (int i = lang ? 4 : 3; i < argc; ++i) keys.push_back(std::atoi(argv[i]));
    return lang ? Lang(argv[1], std::atof(argv[3]), keys) : Tasten(argv[1], keys);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: romklang_lauf FONT.sf2 [huelle]\n");
    return 2;
  }
  std::vector<int> programs;
  for (int p = 0; p < host::kAweRomPrograms; ++p) programs.push_back(p);
  std::string fehler;
  const std::vector<romklang::Note> notes = romklang::Vergleiche(argv[1], programs, romklang::ZonenTasten(), fehler);
  if (!fehler.empty()) {
    std::fprintf(stderr, "romklang_lauf: %s\n", fehler.c_str());
    return 1;
  }
  // The worst of each program over its zones' keys.
  int astray = 0;
  for (int p = 0; p < host::kAweRomPrograms; ++p) {
    const romklang::Note* db = nullptr;
    const romklang::Note* cents = nullptr;
    for (const romklang::Note& n : notes) {
      if (n.program != p) continue;
      if (!db || std::fabs(n.abstand.db) > std::fabs(db->abstand.db)) db = &n;
      if (!cents || std::fabs(n.abstand.cents) > std::fabs(cents->abstand.cents)) cents = &n;
    }
    if (!db) continue;
    const bool treu = std::fabs(db->abstand.db) <= romklang::kDb && std::fabs(cents->abstand.cents) <= romklang::kCents;
    astray += !treu;
    std::printf("program %3d  %+6.1f dB at %7.1f Hz (key %d)  %+6.1f cents at %7.1f Hz (key %d)%s\n", p, db->abstand.db,
                db->abstand.db_at, db->key, cents->abstand.cents, cents->abstand.cents_at, cents->key,
                treu ? "" : "  astray");
  }
  std::printf("%s: %d of the programs astray (a partial more than %.0f dB or %.0f cents off at a zone's key)\n",
              argv[1], astray, romklang::kDb, romklang::kCents);
  return 0;
}
