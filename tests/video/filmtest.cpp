/*
 * Gives each test a new virtual PC whose root is a temporary folder, and a player list whose hooks
 * count memory blocks and idle calls. A test writes its files with Schreibe and plays them with
 * Spiele, and the idle hook reports each frame and can end the film. The counters are shared
 * globals, so SetUp clears them, and TearDown expects every block to be back before it deletes the
 * folder.
 */
#include "filmtest.h"

#include <cstdlib>
#include <fstream>

#include "engine/platform/vesa.h"
#include "video/animspieler.h"

int OffeneBloecke = 0;
int Leerlaeufe = 0, AbbruchNach = 0;
void (*BeimLeerlauf)(int bild) = nullptr;

namespace {

// Copied before the tests run; SetUp restores from it, so hooks replaced by one test do not reach
// the next.
const AnimRueckrufe kStandard = Animrueckrufe;

void* Hole(unsigned groesse) {
  ++OffeneBloecke;
  return host::heap_alloc(groesse);
}

int Gib(void* block) {
  --OffeneBloecke;
  host::heap_free(block);
  return 0;
}

uint32_t Uhr() { return uint32_t(host::now_us() / 1000); }

int Leerlauf() {
  ++Leerlaeufe;
  if (BeimLeerlauf != nullptr) BeimLeerlauf(Animliste.AktuellesBild);
  return AbbruchNach != 0 && Leerlaeufe >= AbbruchNach ? 1 : 0;
}

}  // namespace

void Film::SetUp() {
  host::reset();
  // mkdtemp writes the real name over the X characters, so this must be a writable array.
  char muster[] = "/tmp/tarq-video-XXXXXX";
  ASSERT_NE(mkdtemp(muster), nullptr);
  wurzel = muster;
  host::set_root(wurzel.string());
  VesaInfo = VesaInfoDaten{};
  Animrueckrufe = kStandard;
  Animrueckrufe.holen = Hole;
  Animrueckrufe.frei = Gib;
  Animrueckrufe.uhr = Uhr;
  Animrueckrufe.leerlauf = Leerlauf;
  OffeneBloecke = Leerlaeufe = AbbruchNach = 0;
  BeimLeerlauf = nullptr;
  NeueAnimliste(nullptr, fehlertext, sizeof fehlertext);
  AnimZustand& z = Animliste.Zustand;
  z.MsProBild = -1;
  z.EinblendMs = 500;
  z.AusblendMs = 1000;
}

void Film::TearDown() {
  EXPECT_EQ(OffeneBloecke, 0);
  std::error_code e;
  // The overload with an error code does not throw when the folder cannot be removed.
  std::filesystem::remove_all(wurzel, e);
}

void Film::Schreibe(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::filesystem::create_directories((wurzel / name).parent_path());
  std::ofstream(wurzel / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int Film::Spiele(const std::vector<std::string>& liste) {
  // The list keeps raw pointers, so names and pointer array live in the fixture and stay valid
  // after the return. The array's address is taken only after the last push_back, which may move
  // it.
  namen = liste;
  zeiger.clear();
  for (const std::string& n : namen) zeiger.push_back(n.c_str());
  zeiger.push_back(nullptr);
  Animliste.Namen = zeiger.data();
  return SpieleAnim(&Animliste);
}

int Film::Modus(int auswahl) {
  Animliste.Zustand.Modusauswahl = auswahl;
  return StarteVideoModus();
}

host::Frame Film::Schirm() const {
  host::Frame f;
  host::present(f);
  return f;
}

std::vector<uint8_t> Filmdatei(int32_t bilder, int32_t rate, const std::vector<uint8_t>& mitte) {
  std::vector<uint8_t> k = AnimKopf(64);
  SetzeKopf32(k, 12, uint32_t(bilder));
  SetzeKopf32(k, 56, uint32_t(rate));
  std::vector<uint8_t> d = AnimChunk("AN15", k, {});
  d.insert(d.end(), mitte.begin(), mitte.end());
  const std::vector<uint8_t> ende = AnimChunk("ENDE", AnimKopf(8), {});
  d.insert(d.end(), ende.begin(), ende.end());
  return d;
}

std::vector<uint8_t> Einfarbig(uint8_t r, uint8_t g, uint8_t b, int breite, int hoehe) {
  AnimSchreiber a;
  a.bits = 8;
  std::vector<uint8_t> rgb(size_t(breite) * size_t(hoehe) * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  SchreibeAnimBild(a, rgb, breite, hoehe, 2);
  return a.bytes;
}
