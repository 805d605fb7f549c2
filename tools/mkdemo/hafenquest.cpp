// The harbour round (quest 14: 1563, a click on the tavern in any town but
// London, Bayonne and Algier, with some standing in England). A pilot shows
// London's harbour scrolled and with a pennant drawn over it, speaks beside
// an animation window and over a sound, lets the player pick the tavern or
// the trader on the town picture, has a brawler wait for a blow, asks for a
// ship to hand over, sets course for the open sea, hands over a chart of
// three pages as a letter and as an item whose text the inventory opens (a
// letter name that no letter line carries shows nothing), and waits until
// the player's ship lies in London. There a storm film plays under the
// player's words, the player answers (the trader's area and the jump after
// it each offer one more answer), and a sea battle ends the round: a
// reward when a ship is left, a small comfort when none is.
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"
#include "tools/mkdemo/questdatei.h"

namespace {

const char* const Hafenskript = R"(#1 BEGINN
#12
INVENT[0] = KARTE,Seekarte des Lotsen,BRIEFSIEGEL
#4 BILD LONDON 300 (WIMPEL.BRU)
#6 Lotse>WINDOW(Lotse:[STURM.ANM])
:1
#6 Lotse>SOUND(Lotse:[GLOCKE])
:2
#4 BILD HAFENBILD
#6 Lotse
:3
#2 +ta +la -ki
Kta TAVERNE SCHENKE
Kla LADEN HANDEL +c 
Kki KIRCHE SCHENKE
#1 SCHENKE
#10 GELD +111
#20 FECHTEN
#1 HANDEL
#10 GELD +222
#20 FECHTEN +d 
#1 FECHTEN
#6 Raufbold
:4
#10 FECHTSZENE
#10 FECHTSZENE_AUSGANG =1
#6 Lotse
:5
#10 SCHIFFSABGABE
#10 ZIEL OFFENESEE +3
#13 KARTE :6
#4 BRIEF KARTE
#11 INVENT +KARTE
#4 BRIEF LOTSE
#4 BILD HAFENBILD
#6 Lotse
:7
#10 STOP HEIMKEHR > STADT = 2
#1 HEIMKEHR
#4 BILD HAFENBILD
#5 (2) Lotse
T:8 >SOUND(Lotse:[GLOCKE])
T:9 >SOUND(Lotse:[GLOCKE])
#8 Anna>CUT(Anna:[STURM.ANM])
:13
#4 BILD HAFENBILD
#10 TARQPUNKTE +7
#7 +a +b -c -d 
Sa :11 >SOUND(Lotse:[GLOCKE]) MUTIG
Sb :12 SEESCHLACHT
Sc :14 MUTIG
Sd :15 MUTIG
#1 MUTIG
#10 TARQPUNKTE +2
#1 SEESCHLACHT
#10 SEESCHLACHT AS=1
#3 ERG_SEESCHLACHT = 1 SONST VERSENKT
#10 GELD +1000
#10 ENDE
#1 VERSENKT
#4 BILD HAFENBILD
#6 Lotse
:10
#10 GELD +10
#10 ENDE
)";

const std::vector<Questtext> Hafentexte = {
    {1, "Seht, London! Dort liegt die Flotte der Königin.", "Look, London! The queen's fleet lies there."},
    {2, "Hört Ihr die Glocken von <STADTNAME[LONDON]>?", "Do you hear the bells of <STADTNAME[LONDON]>?"},
    {3, "Zurück in <STADTNAME>. Wohin zuerst, in die Schenke oder zum Händler?",
     "Back in <STADTNAME>. Where first, the inn or the trader?"},
    {4, "He, Ihr da! Zieht Euren Degen!", "Hey, you there! Draw your sword!"},
    {5, "Gut gefochten. Zeigt mir nun Eure Schiffe.", "Well fought. Now show me your ships."},
    {6,
     "An <SPIELERNAME>.@<HAENDLERNAME(LONDON)> in London zahlt <WARENPREIS[2]> Pfund für <WARENNAME[2]>."
     "$In <STADTNAME> liegen <WARE[2]> <WARENEINHEIT[2]>, in Eurem Lager <WAREHAUS[2]>."
     "@Euer Ansehen hier: <ANSEHENSTADT(STADT)>.$Hinter <STADTNAME[LISSABON]> beginnt die offene See.@Ein Freund",
     "To <SPIELERNAME>.@<HAENDLERNAME(LONDON)> in London pays <WARENPREIS[2]> pounds for <WARENNAME[2]>."
     "$In <STADTNAME> lie <WARE[2]> <WARENEINHEIT[2]>, in your warehouse <WAREHAUS[2]>."
     "@Your standing here: <ANSEHENSTADT(STADT)>.$Beyond <STADTNAME[LISSABON]> the open sea begins.@A friend"},
    {7, "Nun segelt nach London. Dort sehen wir uns wieder.", "Now sail to London. We shall meet there."},
    {8, "Willkommen in London, <SPIELERNAME>. Die Königin dankt Euch.",
     "Welcome to London, <SPIELERNAME>. The queen thanks you."},
    {9, "Da seid Ihr ja, <SPIELERNAME>. Die Königin dankt Euch.",
     "There you are, <SPIELERNAME>. The queen thanks you."},
    {10, "Euer Schiff ist verloren. Nehmt dies als Trost.", "Your ship is lost. Take this as a comfort."},
    {11, "Ich fürchte niemanden.@Dann zeigt es, draußen lauert ein Spanier!",
     "I fear no one.@Then show it, a Spaniard lurks outside!"},
    {12, "Lieber nicht.", "Rather not."},
    {13, "Ein Sturm zieht auf, und wir sind im Hafen.", "A storm is rising, and we are in port."},
    {14, "Gleich morgen.", "Tomorrow at once."},
    {15, "Wenn der Wind dreht.", "When the wind turns."},
};

std::string Englisch(std::string skript) {
  const std::pair<std::string, std::string> namen[] = {{"Lotse", "Pilot"}, {"Raufbold", "Brawler"}};
  for (const auto& [de, en] : namen) {
    for (size_t i = skript.find(de); i != std::string::npos; i = skript.find(de, i + en.size())) {
      skript.replace(i, de.size(), en);
    }
  }
  return skript;
}

// The pennant drawn over the harbour picture: stripes of four rows, at its
// place in the 1920-pixel picture (on screen at x 40 while the picture is
// scrolled to 300).
PlainBrush Wimpel() {
  Leinwand l(60, 60, 0);
  for (int y = 0; y < 60; y += 8) {
    l.Rechteck(0, y, 60, 4, kFeuer + 20);
    l.Rechteck(0, y + 4, 60, 4, kGold + 4);
  }
  return AlsBrush(l, 340, 360, true);
}

}  // namespace

bool ErzeugeHafenquest(Demo& demo) {
  SchreibeBrush(demo, "WIMPEL.BRU", PlainBrushsatzBytes({Wimpel()}));
  return SchreibeDemoquest(demo, "quest063", Hafenskript, Englisch(Hafenskript), Hafentexte);
}
