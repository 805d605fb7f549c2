// The VESA layer: the BIOS checks at start, the bank shift, the direct
// CRTC paths, the display-start correction, vesa.cfg, the DAC and the wait
// for the retrace.
#include "engine/platform/vesa.h"

#include <cstring>

#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "plattform.h"

namespace {

using Vesa = Plattform;

// Success is 0, and each failure has its own code; only the lack of DOS memory is positive. The
// selector must be 0 in every case, so InitVesa gives its DOS buffer back on the failing paths as
// well.
TEST_F(Vesa, StartUndFehler) {
  struct Fall {
    const char* fehler;
    int erwartet;
  } faelle[] = {{"", 0}, {"no-dos-memory", 10}, {"no-vesa", -11}, {"bad-vesa", -3}, {"mode-info", -1}};
  for (const Fall& f : faelle) {
    // The reset clears the fault of the previous case but also the host's root directory, which is
    // therefore set again. VesaInfo belongs to the engine and needs its own reset.
    host::reset();
    host::set_root(wurzel.string());
    Fehler(f.fehler);
    VesaInfo = VesaInfoDaten{};
    EXPECT_EQ(InitVesa(kVesaModus), f.erwartet) << f.fehler;
    EXPECT_EQ(VesaInfo.dosSelektor, 0);
  }
}

// The shift turns banks of 64 KB into the card's window steps: with 16 KB, 64 / 16 = 4 steps, so a
// shift of 2.
TEST_F(Vesa, BankVerschiebung) {
  struct Fall {
    int granularitaet, shift;
  } faelle[] = {{64, 0}, {32, 1}, {16, 2}, {8, 3}, {4, 4}, {1, 6}};
  for (const Fall& f : faelle) {
    host::reset();
    host::faults().win_granularity_kb = static_cast<uint16_t>(f.granularitaet);
    VesaInfo = VesaInfoDaten{};
    ASSERT_EQ(InitVesa(kVesaModus), 0);
    EXPECT_EQ(VesaInfo.bankShift, f.shift) << f.granularitaet;
  }
  ASSERT_EQ(SetzeVesaModus(kVesaModus), 0);
  host::RealRegs r;
  // The last case of the loop, 1 KB, is still in force, so bank 5 must reach the BIOS as 5 << 6 =
  // 320. Function 0x4F05 with 1 in BH reads the window position back in DX, past the engine's own
  // record; HoleBank has to undo the shift.
  SetzeBank(5);
  r.eax = 0x4F05;
  r.ebx = 0x0100;
  host::dpmi_real_int(0x10, r);
  EXPECT_EQ(r.edx & 0xFFFF, 5u << 6);
  EXPECT_EQ(HoleBank(), 5);
}

// The remembered bank belongs to the mode it was chosen in. Both ways of setting a mode must
// forget it, or a stale number would pass for the card's current window.
TEST_F(Vesa, ModuswechselVergisstDieBank) {
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  ASSERT_EQ(SetzeVesaModus(kVesaModus), 0);
  WaehleBank(3);
  EXPECT_EQ(VesaInfo.aktuelleBank, 3);
  SetzeVesaModus(kVesaModus);
  EXPECT_EQ(VesaInfo.aktuelleBank, kKeineBank);
  WaehleBank(2);
  SetzeVideoModus(3);
  EXPECT_EQ(VesaInfo.aktuelleBank, kKeineBank);
}

TEST_F(Vesa, DirekteZeilenbreite) {
  // Both texts must be in place before InitVesa. The first sets the unit for writing the line
  // width directly to the CRTC; V in the second leaves the display start to the BIOS.
  std::strcpy(VesaInfo.vesaDaten1Text, "8");
  std::strcpy(VesaInfo.vesaDaten2Text, "V");
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  ASSERT_EQ(SetzeVesaModus(kVesaModus), 0);
  SetzeZeilenBreite(1920);
  EXPECT_EQ(VesaInfo.zeilenBreite, 1920);
  // CRTC register 0x13 holds the line width in units of 8 here: 1920 / 8 = 240. The width 1090 is
  // no multiple and is rounded up to 137 units, so the engine must report 137 * 8 = 1096 from then
  // on.
  host::outp(0x3D4, 0x13);
  EXPECT_EQ(host::inp(0x3D5), 240);
  SetzeZeilenBreite(1090);
  host::outp(0x3D4, 0x13);
  EXPECT_EQ(host::inp(0x3D5), 137);
  EXPECT_EQ(VesaInfo.zeilenBreite, 1096);
  EXPECT_EQ(HoleZeilenBreite(), 1096);
}

TEST_F(Vesa, AnzeigestartMitKorrektur) {
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  ASSERT_EQ(SetzeVesaModus(kVesaModus), 0);
  SetzeZeilenBreite(1920);
  // With the correction on, 124 is moved to 119 while 118 passes unchanged; with it off, 124
  // arrives as given. Starting x and y at -1 shows that they really get written.
  Modulzustand.startKorrektur = 1;
  int x = -1, y = -1;
  SetzeAnzeigeStart(124, 0);
  HoleAnzeigeStart(&x, &y);
  EXPECT_EQ(x, 119);
  SetzeAnzeigeStart(118, 0);
  HoleAnzeigeStart(&x, &y);
  EXPECT_EQ(x, 118);
  Modulzustand.startKorrektur = 0;
  SetzeAnzeigeStart(124, 0);
  HoleAnzeigeStart(&x, &y);
  EXPECT_EQ(x, 124);
}

TEST_F(Vesa, DirekterAnzeigestart) {
  std::strcpy(VesaInfo.vesaDaten1Text, "V");
  std::strcpy(VesaInfo.vesaDaten2Text, "1");
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  ASSERT_EQ(SetzeVesaModus(kVesaModus), 0);
  host::trace_ports(true);
  // Cleared after the mode is set, so that the trace holds only what SetzeAnzeigeStart does.
  host::clear_port_trace();
  SetzeAnzeigeStart(7, 0);
  std::vector<std::pair<int, int>> schreiben;
  for (const auto& z : host::port_trace()) {
    if (z.write) schreiben.emplace_back(z.port, static_cast<int>(z.value));
  }
  // The order is part of the check, as each index has to precede its value. Registers 0x0C and
  // 0x0D take the high and low byte of the start address, here 1; port 0x3C0 takes index and value
  // in turn through the same address, here 2 for the panning. The start 7 then reads back as 6.
  EXPECT_EQ(schreiben, (std::vector<std::pair<int, int>>{
                           {0x3D4, 0x0C}, {0x3D5, 0}, {0x3D4, 0x0D}, {0x3D5, 1}, {0x3C0, 0x33}, {0x3C0, 2}}));
  int x = 0, y = 0;
  HoleAnzeigeStart(&x, &y);
  EXPECT_EQ(x, 6);
  // Page 1 lies further down: that start goes through the BIOS.
  SetzeAnzeigeStart(0, 512);
  HoleAnzeigeStart(&x, &y);
  EXPECT_EQ(y, 512);
}

// With version 1.0 reported, starting up and setting the mode still work, but the request for 1920
// has no effect and the line stays at 640.
TEST_F(Vesa, AlteVbeVersionLaesstDieZeile) {
  host::faults().vbe_version = 0x0100;
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  ASSERT_EQ(SetzeVesaModus(kVesaModus), 0);
  SetzeZeilenBreite(1920);
  EXPECT_EQ(HoleZeilenBreite(), 640);
}

// The value is the second word of a line, so the lone 8 counts as none and gives -1, the mark for
// the BIOS path. V in either case gives -1 too, and so does 0 as the unit of the line width.
TEST_F(Vesa, VesaCfg) {
  struct Fall {
    const char* datei;
    int daten1, daten2;
  } faelle[] = {{"VesaDaten1 8\nVesaDaten2 V\n", 8, -1},
                {"8\nVesaDaten2 4\n", -1, 4},
                {"VesaDaten1 0\nVesaDaten2 v\n", -1, -1}};
  for (const Fall& f : faelle) {
    Schreibe("vesa.cfg", f.datei);
    VesaInfo = VesaInfoDaten{};
    ASSERT_EQ(InitVesa(kVesaModus), 0);
    EXPECT_EQ(VesaInfo.vesaDaten1, f.daten1) << f.datei;
    EXPECT_EQ(VesaInfo.vesaDaten2, f.daten2) << f.datei;
  }
  Schreibe("vesa.cfg", "VesaDaten1 " + std::string(80, '9') + "\n");
  VesaInfo = VesaInfoDaten{};
  InitVesa(kVesaModus);
  // The text of 80 digits is cut to 39 characters before the terminator.
  EXPECT_EQ(std::strlen(VesaInfo.vesaDaten1Text), 39u);
}

// Every number but -1 in the second line takes the display start's direct
// path: 0, negative ones and large ones too.
class VesaWerteWieGeschrieben : public Vesa {};

// The second line is taken more freely than the first: 0 and negative numbers stay as written, and
// a word that is no number reads as 0, which also selects the direct path.
TEST_F(VesaWerteWieGeschrieben, JedeZahlAusserMinusEinsIstDerDirekteWeg) {
  for (auto [text, wert] : {std::pair{"0", 0}, std::pair{"-3", -3}, std::pair{"70000", 70000},
                            std::pair{"Muell", 0}}) {
    Schreibe("vesa.cfg", std::string("VesaDaten1 V\nVesaDaten2 ") + text + "\n");
    VesaInfo = VesaInfoDaten{};
    ASSERT_EQ(InitVesa(kVesaModus), 0);
    EXPECT_EQ(VesaInfo.vesaDaten2, wert) << text;
  }
}

// Numbers at and past the ends of 32 bits are held there; the line width's
// unit takes the BIOS path past 65535 and at 0 and below.
class VesaWerteGrenzen : public Vesa {};

TEST_F(VesaWerteGrenzen, ZahlenAnDenEnden) {
  struct Fall {
    const char* text;
    int32_t breite, start;
  } faelle[] = {{"65535", 65535, 65535},
                {"65536", -1, 65536},
                {"2147483647", -1, INT32_MAX},
                {"99999999999999999999999", -1, INT32_MAX},
                {"-2147483648", -1, INT32_MIN},
                {"-99999999999999999999999", -1, INT32_MIN}};
  for (const Fall& f : faelle) {
    // The same number goes into both lines, which shows the different limits: 65536 is refused as
    // a width but kept as a start. The names a and b show that the position of a line counts, not
    // its first word.
    Schreibe("vesa.cfg", std::string("a ") + f.text + "\nb " + f.text + "\n");
    VesaInfo = VesaInfoDaten{};
    ASSERT_EQ(InitVesa(kVesaModus), 0);
    EXPECT_EQ(VesaInfo.vesaDaten1, f.breite) << f.text;
    EXPECT_EQ(VesaInfo.vesaDaten2, f.start) << f.text;
  }
}

TEST_F(Vesa, Palette) {
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  SetzeVesaModus(kVesaModus);
  uint8_t acht[6] = {252, 128, 4, 0, 255, 8};
  // The DAC takes 6 bits per colour, so the values are divided by 4 in the caller's own array: 255
  // becomes 63 and 8 becomes 2. A caller that needs the 8-bit values afterwards must keep a copy.
  SetzePalette8Bit(acht, 10, 2);
  EXPECT_EQ(std::vector<uint8_t>(acht, acht + 6), (std::vector<uint8_t>{63, 32, 1, 0, 63, 2}));
  uint8_t zurueck[6] = {};
  LiesPalette(zurueck, 10, 2);
  EXPECT_EQ(std::memcmp(zurueck, acht, 6), 0);
  LiesPalette8Bit(zurueck, 10, 1);
  // Reading back multiplies by 4, and the two lost bits stay lost: 63 * 4 = 252, which is also
  // what a 255 would come back as.
  EXPECT_EQ(zurueck[0], 252);
  EXPECT_EQ(HoleVesaBitsProPixel(), 8);
  EXPECT_EQ(HoleVesaZeilenBytes(), 640);
  uint8_t format[8];
  EXPECT_EQ(HoleVesaFarbFormat(format), 0);
  EXPECT_EQ(HoleVesaLfbAdresse(), host::kLfbPhys);
}

int maeuse = 0;
void ZaehleMaus() { ++maeuse; }

class WarteBildTest : public Gestartet {};

// A count of 0 must return at once, and one picture is allowed up to 142 ms. Two pictures have to
// take more than 28 ms on the engine's clock, as two at 70 Hz last about 28.6 ms. The mouse hook
// must be called during that wait, or the pointer would stand still.
TEST_F(WarteBildTest, Retrace) {
  uint64_t t0 = host::now_us();
  WarteBild(0);
  EXPECT_LT(host::now_us() - t0, 1000u);
  t0 = host::now_us();
  WarteBild(1);
  EXPECT_LE(host::now_us() - t0, 142000u);
  NeuerMausHook(ZaehleMaus);
  maeuse = 0;
  uint32_t ms = HoleZeit();
  WarteBild(2);
  EXPECT_GT(HoleZeit() - ms, 28u);
  EXPECT_GT(maeuse, 0);
}

// InitVesa alone supplies the data; no mode has to be set for the printout. The search from
// position 0 makes the first check a test of how the text begins.
TEST_F(Vesa, InfoText) {
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  testing::internal::CaptureStdout();
  ZeigeVesaInfo();
  std::string s = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.rfind("\n Signum:         VESA\n version:        0200\n", 0), 0u) << s;
  EXPECT_NE(s.find("\n ModeAttributes:        "), std::string::npos);
  EXPECT_NE(s.find("------VBE v2.0+ --------------------------\n PhysBasePtr:"), std::string::npos);
  EXPECT_NE(s.find("[0x3f] = "), std::string::npos);
  EXPECT_EQ(LeerVesaAufruf(), 0);
}

}  // namespace

namespace {

// A granularity of 0 gives no ratio to 64 KB. It must end in a shift of 0, so bank numbers reach
// the BIOS unchanged.
TEST_F(Vesa, GranularitaetNullWieVierundsechzig) {
  host::faults().win_granularity_kb = 0;
  ASSERT_EQ(InitVesa(kVesaModus), 0);
  EXPECT_EQ(VesaInfo.bankShift, 0);
}

}  // namespace
