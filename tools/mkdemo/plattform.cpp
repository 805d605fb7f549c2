// The engine platform's part of the demo installation: the engine's ini
// sections, the per-kind path files that stand in when the ini gives no
// directory, vesa.cfg, the patch-list names, and sample files that show the
// archive layer at work (members in the archive, a loose file that overrides
// one of them, a compressed single file).
#include <string>

#include "tools/mkdemo/mkdemo.h"

namespace {

struct Pfadsektion {
  const char* kopf;
  const char* datei;  // the loader's own configuration file
  const char* verzeichnis;
};

const Pfadsektion kPfade[] = {
    {"[Higru.cfg]", "Higru.cfg", kDemoBilder}, {"[Brush.cfg]", "Brush.cfg", kDemoBrush},
    {"[Pal.cfg]", "Pal.cfg", kDemoBilder},     {"[Schmu.cfg]", "Schmu.cfg", kDemoSchmu},
    {"[Musik.cfg]", "Musik.cfg", kDemoMusik},  {"[Font.cfg]", "Font.cfg", kDemoFont},
    {"[Sound.cfg]", "Sound.cfg", kDemoSound},  {"[Schreib.cfg]", "schreib.cfg", kDemoSchreib},
    {"[Anim.cfg]", "Anim.cfg", kDemoAnim},
};

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

void ErzeugePlattform(Demo& demo) {
  // The installation directory is the HD access directory; no CD.
  demo.IniSektion("[machzugrifftarq]", {"NULL . NULL NULL"}, true);
  demo.IniSektion("[qxsound.cfg]", {"."}, true);
  for (const Pfadsektion& p : kPfade) {
    // The game puts the animation and font directories in front of file
    // names as they stand, so these two end in a backslash.
    const bool mitTrenner = p.verzeichnis == kDemoAnim || p.verzeichnis == kDemoFont;
    demo.IniSektion(p.kopf, {std::string(p.verzeichnis) + (mitTrenner ? "\\" : "")}, true);
    demo.Schreibe(p.datei, std::string(p.verzeichnis) + "\r\n");
  }
  demo.IniSektion("[Vesa.cfg]", {"VesaDaten1 V", "VesaDaten2 V"}, true);
  demo.IniSektion("[Maus.cfg]", {"MausMulX 4", "MausMulY 4"}, true);
  demo.Schreibe("vesa.cfg", "VesaDaten1 V\r\nVesaDaten2 V\r\n");

  const std::string info =
      "Demo-Installation: diese Datei liegt im Archiv " + std::string(kDemoArchiv) + ".\r\n";
  demo.Packe(kDemoArchiv, "TEXTE\\INFO.TXT", Bytes(info), DosDatum(1996, 8, 1), DosZeit(10, 0, 0));
  demo.Packe(kDemoArchiv, "TEXTE\\ALT.TXT", Bytes("Aus dem Archiv.\r\n"), DosDatum(1996, 8, 1), 0);
  demo.Schreibe("TEXTE/ALT.TXT", "Lose Datei: sie geht dem Archiv vor.\r\n");
  demo.Schreibe("TEXTE/EINZEL.TXT", BaueEinzeldatei(Bytes("Eine gepackte Einzeldatei.\r\n"),
                                                    DosDatum(1996, 8, 1), 0));
}
