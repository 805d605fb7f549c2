// Ship boarding: who boards whom, the joining ship, the computer's and the
// humans' decisions in the boarding dialogue, and what the battle loop does
// with the fates.
#include <gtest/gtest.h>

#include <string>

#include "schlachtfeld.h"

namespace {

class Entern : public Schlachtfeld {
 protected:
  // Two ships in contact; a of fleet fa (player 1 is fleet 0, player 2
  // fleet 1, the computer fleet 4), b of fleet fb.
  void Paar(int fa, int fb) {
    if (schlacht_) {
      schlacht_->ClearObjekte();
    } else {
      Schlacht(15, 0);
    }
    Seeschlacht& s = *schlacht_;
    s.SetSpieler1(0, "Drake");
    s.SetSpieler2(1, "Raleigh");
    s.SetComputer(4, "Feind");
    a_ = Bringe(1, 0, fa, 1000, 1000, 2000, 1000, true);
    b_ = Bringe(1, 5, fb, 1020, 1000, 2000, 1000, true);
  }
  // The boarder's dialogue after its time has come (it acts on an odd
  // draw, so it is asked until it did).
  static void Dialog(Schiff& boarder, Seeschlacht& s) {
    Zeit(boarder.GetEnterZeit());
    for (int i = 0; i < 64 && boarder.GetSchicksal() == 0; ++i) {
      boarder.ShowEnterDialog(s.Spieler2.flotte, s.Spieler2.Name(), s.Spieler1.flotte, s.Spieler1.Name(), s.Game,
                              14);
    }
  }
  static void Zeit(int32_t t) { Uhrzaehler = t; }
  static void Skript(const std::string& text) {
    std::string fehler;
    ASSERT_TRUE(host::load_script(text, fehler)) << fehler;
  }

  Schiff* a_ = nullptr;
  Schiff* b_ = nullptr;
};

TEST_F(Entern, TheStrongerShipBoardsNineTimesInTen) {
  int a = 0;
  for (unsigned saat = 1; saat <= 100; ++saat) {
    host::srand(saat);
    Paar(0, 4);
    ASSERT_TRUE(a_->CheckEntern(schlacht_->Objekte));
    EXPECT_TRUE(a_->IsEntern());
    EXPECT_TRUE(b_->IsEntern());
    EXPECT_EQ(a_->GetEnterPartner(), b_);
    EXPECT_EQ(b_->GetEnterPartner(), a_);
    EXPECT_EQ(a_->GetSegel(), 0);
    EXPECT_EQ(b_->GetSegel(), 0);
    EXPECT_EQ(a_->GetEnterRolle() + b_->GetEnterRolle(), 1);
    const Schiff* boarder = a_->GetEnterRolle() ? a_ : b_;
    EXPECT_EQ(boarder->GetEnterZeit(), SchlachtZeit() + (boarder == a_ ? 100 : 1000));
    a += a_->GetEnterRolle();
    EXPECT_EQ(a_->CheckEntern(schlacht_->Objekte), 0) << "a boarding ship checks no more";
  }
  EXPECT_NEAR(a, 90, 8);
}

TEST_F(Entern, SameFleetAndReleasedShipsAreNeverBoarded) {
  Paar(4, 4);
  EXPECT_FALSE(a_->CheckEntern(schlacht_->Objekte));
  EXPECT_FALSE(a_->IsEntern());
  Paar(0, 4);
  b_->SetSchicksal(Freigelassen);
  EXPECT_FALSE(a_->CheckEntern(schlacht_->Objekte));
  EXPECT_FALSE(b_->CheckEntern(schlacht_->Objekte));
}

TEST_F(Entern, AComputerBoarderWithoutCaptainsSinksOrReleases) {
  int versenkt = 0, frei = 0;
  for (unsigned saat = 1; saat <= 24; ++saat) {
    host::srand(saat);
    Paar(4, 1);
    a_->StarteEntern(b_, 1, 1000);
    b_->StarteEntern(a_, 0, 1000);
    SchlachtSchiffDatenSatz d = Schiffsdaten(0, 4, "Kaper");
    d.Ersatzkapitaene = 0;
    a_->SetSchiffDaten(d);
    Skript("wait 30\nkey Enter\n");
    Dialog(*a_, *schlacht_);
    ASSERT_EQ(a_->GetSchicksal(), 3) << "boarding finished";
    const uint8_t s = b_->IsSinkend() ? Versenkt : (b_->IsFreigegeben() ? Freigelassen : Gekapert);
    EXPECT_NE(s, Gekapert);
    versenkt += s == Versenkt;
    frei += s == Freigelassen;
  }
  EXPECT_GT(versenkt, 3);
  EXPECT_GT(frei, 3);
}

TEST_F(Entern, AComputerBoarderWithACaptainSeizesSometimes) {
  int gekapert = 0;
  for (unsigned saat = 1; saat <= 24; ++saat) {
    host::srand(saat);
    Paar(4, 1);
    a_->StarteEntern(b_, 1, 1000);
    b_->StarteEntern(a_, 0, 1000);
    Skript("wait 30\nkey Enter\n");
    Dialog(*a_, *schlacht_);
    if (b_->GetFlotte() == 4) {
      ++gekapert;
      EXPECT_EQ(a_->GetErsatzkapitaene(), 0);
      EXPECT_EQ(b_->GetVorherigeFlotte(), 1);
    }
  }
  EXPECT_GT(gekapert, 2);
}

TEST_F(Entern, PlayerTwoCannotChooseSeizingWithoutACaptain) {
  Paar(1, 4);
  a_->StarteEntern(b_, 1, 1000);
  b_->StarteEntern(a_, 0, 1000);
  SchlachtSchiffDatenSatz d = Schiffsdaten(0, 1, "Raleighs");
  d.Ersatzkapitaene = 0;
  a_->SetSchiffDaten(d);
  // Up from the sink line lands on seize, which is not allowed: sink.
  Skript("wait 30\nkey 8\nwait 200\nkey Enter\n");
  Dialog(*a_, *schlacht_);
  EXPECT_TRUE(b_->IsSinkend());
  EXPECT_EQ(b_->GetFlotte(), 4);
}

TEST_F(Entern, PlayerTwoSeizesWithACaptain) {
  Paar(1, 4);
  a_->StarteEntern(b_, 1, 1000);
  b_->StarteEntern(a_, 0, 1000);
  Skript("wait 30\nkey Enter\n");
  Dialog(*a_, *schlacht_);
  EXPECT_EQ(b_->GetFlotte(), 1);
  EXPECT_EQ(a_->GetErsatzkapitaene(), 0);
  // The battle loop carries the fates out.
  EXPECT_EQ(b_->GetSchicksal(), 1);
  EXPECT_EQ(b_->GetBefehl(), BefehlFahrtziel);
}

TEST_F(Entern, PlayerOneClicksTheReleaseLineWhenSeizingIsBarred) {
  Paar(0, 4);
  a_->StarteEntern(b_, 1, 1000);
  b_->StarteEntern(a_, 0, 1000);
  SchlachtSchiffDatenSatz d = Schiffsdaten(0, 0, "Drakes");
  d.Ersatzkapitaene = 0;
  a_->SetSchiffDaten(d);
  Skript("move 200 245\nwait 30\ndown left\nwait 30\nup left\nwait 50\nmove 200 275\nwait 30\ndown left\nwait 30\nup left\n");
  Dialog(*a_, *schlacht_);
  EXPECT_TRUE(b_->IsFreigegeben()) << "the click on the seize line did nothing";
  EXPECT_FALSE(b_->IsSinkend());
}

TEST_F(Entern, TheLoopEndsABoardingWhoseBoarderIsGone) {
  Paar(0, 4);
  Schiff* c = Bringe(1, 6, 4, 1400, 1000, 2000, 1000);
  a_->StarteEntern(b_, 1, 1000);
  b_->StarteEntern(a_, 0, 1000);
  c->StarteEntern(b_, 0, 1000);  // joined a boarding ship, then drifted off
  schlacht_->RunSchlacht(1);
  EXPECT_FALSE(c->IsEntern()) << "nobody would ever decide the joiner's fate";
  EXPECT_TRUE(b_->IsEntern());
  a_->SetSchicksal(Versenkt);
  schlacht_->RunSchlacht(1);
  EXPECT_FALSE(b_->IsEntern()) << "its boarder sinks";
}

// A ship sunk in a boarding keeps its fate and goes down where it lies, at
// the gathered sails' pace, after its boarder's boarding has ended.
class VersenktBeimEntern : public Entern {};

TEST_F(VersenktBeimEntern, KeepsItsFateAndItsPace) {
  Paar(0, 4);
  ASSERT_TRUE(a_->CheckEntern(schlacht_->Objekte));
  Schiff* boarder = a_->GetEnterRolle() == 1 ? a_ : b_;
  Schiff* opfer = boarder == a_ ? b_ : a_;
  ASSERT_EQ(opfer->GetTempo(), SchiffTempoTabelle[1][0]);
  opfer->SetSchicksal(Versenkt);
  boarder->BeendeEntern();  // as the loop does once the boarder's dialogue is over
  schlacht_->RunSchlacht(3);
  EXPECT_EQ(+opfer->GetSchicksalswert(), +Versenkt);
  EXPECT_TRUE(opfer->IsEntern()) << "a sunk ship's boarding is never ended";
  EXPECT_TRUE(opfer->IsSinkend());
  EXPECT_EQ(opfer->GetTempo(), SchiffTempoTabelle[1][0]) << "a sunk ship keeps its last pace";
}

// The battle's time stands while a boarding dialogue waits for its answer.
class Enteruhr : public Entern {};

TEST_F(Enteruhr, TheTimeSpentInTheDialogueDoesNotCount) {
  Paar(4, 1);
  a_->StarteEntern(b_, 1, 1000);
  b_->StarteEntern(a_, 0, 1000);
  Skript("wait 3000\nkey Enter\n");
  Dialog(*a_, *schlacht_);
  ASSERT_EQ(a_->GetSchicksal(), 3) << "the dialogue is over";
  EXPECT_LT(SchlachtZeit() - 1000, 21) << "126 ticks passed on the clock's timer meanwhile";
}

}  // namespace
