// The guild master in London's tavern (quest 101) met by his trigger in a
// headless game on the demo installation (virtual clock, fixed seed). A new
// game on 1 March 1571 in London meets the envoy (160) and is saved; from
// that save the test makes a world with the game's own load and save
// routines: the merchant in London with a warehouse of 40,000 there, all of
// it free, a hundred thousand pounds, and the town's free manufactories
// ready for sale. A second run loads it, walks into the tavern and clicks
// the guild master at his table; he offers the manufactory, the merchant
// takes the first answer and buys it. On the next visit the table is empty,
// and the sailors' table hires workers for the new manufactory: the workers
// of the question, taking on, and the slider at its right end. The run
// saves after it.
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <string>

#include "quest/questlauf.h"
#include "regeln/handel.h"
#include "spiellauf.h"
#include "welt/questzustand.h"
#include "welt/welt.h"
#include "welten.h"
#include "town/stadtansicht.h"
#include "oberflaeche/raumflaechen.h"

namespace zunftmeister_test {

using namespace spiellauf;
using namespace welten;

// The world's slot; the run saves after its visits in the next.
constexpr int Werkstatt = 2, NachDenBesuchen = 3;
constexpr int32_t Lager = 40000, Kasse = 100000;
// London's tavern is the wide one: the guild master's table and the
// sailors' table.
const Klickflaeche& Zunfttisch() { return TavernenKlickflaechen[0][0]; }
const Klickflaeche& Heuertisch() { return TavernenKlickflaechen[0][1]; }

// The manufactory on offer as the world was written.
struct Angebot {
  int Nummer = -1;
  int32_t Preis = 0, Lagerbedarf = 0;
};

struct Zunftmeister : Weltenlauf<Zunftmeister> {
  static constexpr const char* Name = "zunftmeister";
  static constexpr int Jahr = 1571, Monat = 3, Tag = 1;
  static std::string Vorlauf();
  static std::string BereiteWeltenVor(const fs::path& demo);
  static std::string Skript();
  static inline Angebot angebot;
};

std::string Zunftmeister::Vorlauf() { return ErsterZug(); }

// The tavern from the town view with the pointer on the guild master's
// table (the view follows it).
std::string InDieTaverne(const std::string& name) {
  return Mitte(Stadtklickflaechen[London][KlickTaverne], 8000) + Zeige(Zunfttisch()) + Warte(2000) +
         Foto(name + "_taverne.png");
}

// The offer, the first answer and the guild master's word on it.
std::string Kauf() {
  return InDieTaverne("z01") + Mitte(Zunfttisch(), 0) + Serie("z01_angebot", 6) + Warte(15000) +
         Foto("z01_menue.png") + Klick(MenueX, MenueY, 0) + Serie("z01_zusage", 6) + Warte(10000) + RechtsKlick(8000);
}

// Workers, not sailors (Esc), taking on (Esc), as many as the slider gives
// (the pointer past its right end), and the notice.
std::string Knechtsheuer() {
  return InDieTaverne("z02") + Zeige(Heuertisch()) + Warte(300) + Mitte(Heuertisch(), 800) +
         Foto("z02_frage.png") + Taste("Esc", 800) + Foto("z02_einstellen.png") + Taste("Esc", 800) +
         "move 1079 300\n" + Warte(300) + Foto("z02_regler.png") + "click left\n" + Warte(800) +
         Foto("z02_heuer.png") + "click left\n" + Warte(800) + RechtsKlick(8000);
}

std::string Zunftmeister::Skript() {
  return LadeAusStartmenue(Werkstatt) + Warte(15000) + Kauf() + Knechtsheuer() + Speichere(NachDenBesuchen) +
         Optionen() + OptionBeenden();
}

// The next day: the merchant in port in London, past her first turn (the
// stories wait while a merchant has not had one), with an empty warehouse
// there and a full purse, and every free manufactory of the town ready.
std::string Zunftmeister::BereiteWeltenVor(const fs::path& demo) {
  return Welt(demo, Werkstatt, 1571, 3, 2, [](SpielerSatz& s) {
    s.Zustand = 0;
    s.Spielerart = 0;
    s.Ort = s.Ziel = London;
    AktuelleStadt = London;
    s.Geld = Kasse;
    s.GesLagerkapazitaet[London] = Lager;
    s.FreieGesLagerkapazitaet[London] = Lager;
    for (ManufakturSatz& m : Manufaktur) {
      if (m.Stadt == London && m.Besitzer == 100) m.AnzahlTage = 0;
    }
    if (SucheFreieManufaktur(London, 0) == 1) {
      angebot = {FreieManufaktur, Manufaktur[FreieManufaktur].Preis, Manufaktur[FreieManufaktur].Lagerbedarf};
    }
  });
}

int Zunftdialog(const fs::path& demo, const std::string& bild) {
  return Unterschied(demo / "z01_taverne.png", demo / (bild + ".png"), 0, 65, 640, 50);
}

int MitZunftdialog(const fs::path& demo, const std::string& serie) {
  int n = 0;
  for (int i = 0; i < 6; ++i) n += Zunftdialog(demo, serie + std::to_string(i)) > 500;
  return n;
}

TEST_F(Zunftmeister, TheGuildMasterSellsTheFreeManufactoryAndTheTavernHiresItsWorkers) {
  ASSERT_GE(angebot.Nummer, 0) << "London has no free manufactory in the first run's world";
  ASSERT_LE(angebot.Lagerbedarf, Lager);
  ASSERT_LE(angebot.Preis, Kasse);
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"save002.sav", "zmeisttg.bru", "mfm00001.lgk", "mfm00001.asc"}));
  // With the pointer on his table the view shows its right end at the left edge.
  EXPECT_GT(Unterschied(demo / "z01_taverne.png", demo / "z02_taverne.png", 0, Zunfttisch().Y, 40, Zunfttisch().Hoehe),
            300)
      << "the guild master at his table while the manufactory is free, none once it is sold";
  EXPECT_GE(MitZunftdialog(demo, "z01_angebot"), 3) << "mfm00001.lgk: #6 Zunftmeister :1";
  EXPECT_GT(Unterschied(demo / "z01_taverne.png", demo / "z01_menue.png", 0, 400, 640, 40), 300)
      << "mfm00001.lgk: #7 +a +b";
  EXPECT_GE(MitZunftdialog(demo, "z01_zusage"), 2) << "mfm00001.lgk: #6 Zunftmeister :5 after BEZAHLT";
  ASSERT_EQ(LadeWelt(demo / Spielstand(NachDenBesuchen)), "");
  const ManufakturSatz& m = Manufaktur[angebot.Nummer];
  SCOPED_TRACE("mfm00001.lgk: #10 ZUNFTPRODUKTIVITAET =1 hands the manufactory over");
  EXPECT_EQ(+m.Besitzer, 0);
  EXPECT_EQ(+Spieler[0].Geld, Kasse - angebot.Preis);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], Lager - angebot.Lagerbedarf);
  // Ten come with the purchase; the slider's end hires the rest the room allows.
  EXPECT_EQ(+m.Knechte, (Lager - angebot.Lagerbedarf) / 1000) << "the tavern hires workers for it";
  EXPECT_GT(+m.Knechte, 10);
  EXPECT_EQ(+QuestZustand.Status, 0);
}

}  // namespace zunftmeister_test
