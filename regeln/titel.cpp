/*
 * Keeps the court ranking and the town titles of the human players, and builds the certificate
 * texts. A ranking pass reads the old order in Rangfolge, writes moves to NeueRangfolge and copies
 * them back at its end, so InitTitel must have filled both first. A title is recorded in the town,
 * in Titelstand and in the player's record, and granting or withdrawing it changes all three
 * together.
 */
#include "regeln/titel.h"

#include <algorithm>

#include "regeln/aufstieg.h"
#include "welt/datendateien.h"
#include "welt/rechnen.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "welt/texte.h"

namespace {

constexpr int Plaetze = 12;
constexpr int FlagZweiterMinister = 5;
constexpr const char* Minister[2] = {"Sir Edmund Harcastle", "Lord Ambrose Kellaway"};

const char* Platzname(int32_t spieler) { return IstSpieler(spieler) ? Spieler[spieler].Name : ""; }

// Writes only the new order, so the running pass still reads the old one; the name shown changes
// at once. A place without a player gets an empty name.
void BesetzePlatz(int i, int32_t spieler) {
  NeueRangfolge[i] = spieler;
  SetzeText(Rangnamen[i], sizeof Rangnamen[i], Platzname(spieler));
}

// The gate opens from the lower places upward as the years pass: places 10 and 11 from 1560, 6 and
// below from 1568. From 1577 place 4 needs a title above 1, and from 1583 place 2 needs one above
// 2.
bool Tor(int i, int p) {
  const int32_t j = SpielDatum.Jahr;
  const int titel = Spieler[p].Titel;
  return (j >= 1560 && i > 9) || (j >= 1568 && i > 5) || (j >= 1577 && i > 3 && titel > 1) ||
         (j >= 1583 && i > 1 && titel > 2);
}

bool IstHaendler(int32_t q) { return IstSpieler(q) && Spieler[q].Spielerart == 1; }

const char* Urkundeneintrag(int typ) {
  switch (typ) {
    case 1: return "a00";
    case 2: return "b01";
    case 3: return "c01";
    case 12: return "b02";
    case 13: case 23: return "c02";
    case 32: return "d00";
    case 21: return "e00";
    default: return nullptr;
  }
}

}  // namespace

void InitTitel() {
  for (TitelstandSatz& t : Titelstand) {
    t.Grad = 0;
    t.Verluste = 0;
    t.Stadt = -1;
  }
  // Departs: all twelve places are emptied, not 0-10, as place 11 would keep a holder from before and list him twice.
  for (int i = 0; i < Plaetze; ++i) {
    Rangfolge[i] = Niemand;
    NeueRangfolge[i] = Niemand;
  }
  SetzeText(Rangnamen[0], sizeof Rangnamen[0], Ministername());
  int platz = 1;
  for (int r = 1; r < AnzahlSpieler && platz < Plaetze; ++r) {
    if (Spieler[r].Spielerart == 1) {
      Rangfolge[platz] = r;
      SetzeText(Rangnamen[platz], sizeof Rangnamen[platz], Spieler[r].Name);
      ++platz;
    }
  }
  // Seat k takes place 8 + k, so seat 3 stands at 11. Done after the merchants, so a human
  // displaces one who was put there.
  for (int k = 0; k < AnzahlMenschensitze; ++k) {
    if (Spieler[k].Spielerart == 0 || Spieler[k].Spielerart == 2) {
      Rangfolge[8 + k] = k;
      SetzeText(Rangnamen[8 + k], sizeof Rangnamen[8 + k], Spieler[k].Name);
    }
  }
  // The update below copies the new order back over the old, so places missing here would be lost.
  std::copy(Rangfolge + 1, Rangfolge + Plaetze, NeueRangfolge + 1);
  AktualisiereRangfolge();
}

void AktualisiereRangfolge() {
  SetzeText(Rangnamen[0], sizeof Rangnamen[0], Ministername());
  // Both values carry over from place to place within a pass; setting them anew for each place
  // would change who moves.
  int8_t ziel = -1;
  bool offen = false;
  for (int i = 1; i < Plaetze; ++i) {
    const int32_t p = Rangfolge[i];
    const int32_t q = Rangfolge[i - 1];
    // Departs: a place without a record (100, the minister's place among them) is passed over and never passed, as no record would be read for it.
    if (!IstMensch(p) || Spieler[p].Spielerart != 0) {
      continue;
    }
    // Only the name at place 0 changes, and it is set anew on each update.
    if (StoryZuEnde(p) && Spieler[p].Titel == 3) {
      SetzeText(Rangnamen[0], sizeof Rangnamen[0], Spieler[p].Name);
    }
    if (AmHof(p)) {
      PruefeAufstieg(p, ziel);
    }
    offen = offen || Tor(i, p);
    const TitelstandSatz& stand = Titelstand[p];
    // Only a computer merchant can be passed, so a human never overtakes the minister or another
    // human this way.
    bool auf = offen && IstHaendler(q);
    if (ziel >= 0) {
      const StadtSatz& stadt = Stadt[ziel];
      auf = auf && stadt.Titelmarke == 0 && ziel != stand.Stadt && stadt.Titelklasse > stand.Grad;
      if (offen && ziel == stand.Stadt && stadt.Titelklasse == stand.Grad) {
        BesetzePlatz(i, p);
      }
      // A lower class costs one place, in exchange with the one behind; the last place has nobody
      // behind it.
      if (stadt.Titelmarke == 0 && ziel != stand.Stadt && stadt.Titelklasse < stand.Grad && i < Plaetze - 1) {
        BesetzePlatz(i + 1, p);
        BesetzePlatz(i, Rangfolge[i + 1]);
      }
    }
    if (auf) {
      BesetzePlatz(i - 1, p);
      BesetzePlatz(i, q);
    }
  }
  std::copy(NeueRangfolge + 1, NeueRangfolge + Plaetze, Rangfolge + 1);
}

bool InLondonBeiHof(int p) {
  const SpielerSatz& s = Spieler[p];
  return s.Reisetage == 0 && s.Ort == London && s.Ziel == London && s.Kerker[London] <= 0 && !StoryZuEnde(p);
}

bool AmHof(int p) { return IstMensch(p) && Spieler[p].Spielerart == 0 && InLondonBeiHof(p); }

const char* Ministername() { return Minister[QuestZustand.Questsperren[0][FlagZweiterMinister] != 0 ? 1 : 0]; }

void Wohlstandsreihenfolge(int staedte[12]) {
  for (int t = 0; t < AnzahlHaefen; ++t) {
    staedte[t] = t;
  }
  // The stable sort keeps towns of equal wealth in the order of their numbers.
  std::stable_sort(staedte, staedte + AnzahlHaefen,
                   [](int a, int b) { return Stadt[a].Wohlstand > Stadt[b].Wohlstand; });
}

// The class need only differ from the grade held, so a lower title can be granted too.
bool TitelVergebbar(int p, int8_t ziel) {
  return IstMensch(p) && IstStadt(ziel) && Stadt[ziel].Titelmarke == 0 && ziel != Titelstand[p].Stadt &&
         Stadt[ziel].Titelklasse != Titelstand[p].Grad;
}

bool TitelEntzogen(int p, int8_t ziel) {
  return IstMensch(p) && ziel == TitelVerloren && IstStadt(Titelstand[p].Stadt);
}

// Class 3 gives 3 to a holder without a title and 32 to one of grade 2; for grade 1 `bisher` comes
// back.
int Urkundentyp(int klasse, int grad, int bisher) {
  if (grad == 0 && klasse >= 1 && klasse <= 3) {
    return klasse;
  }
  if (klasse == 3 && grad == 2) {
    return 32;
  }
  if (klasse == 2 && grad == 1) {
    return 21;
  }
  return bisher;
}

void VerleiheTitel(int p, int t) {
  if (!IstMensch(p) || !IstStadt(t)) {
    return;
  }
  TitelstandSatz& stand = Titelstand[p];
  // The old town is freed while the record still names it; afterwards it could not be found and
  // would stay taken.
  if (IstStadt(stand.Stadt)) {
    Stadt[stand.Stadt].Titelmarke = 0;
    Stadt[stand.Stadt].Titelspieler = -1;
  }
  Stadt[t].Titelspieler = static_cast<int8_t>(p);
  Stadt[t].Titelmarke = 1;
  stand.Grad = Stadt[t].Titelklasse;
  Spieler[p].Titel = Stadt[t].Titelklasse;
  stand.Stadt = static_cast<int8_t>(t);
}

void EntzieheTitel(int p) {
  if (!IstMensch(p)) {
    return;
  }
  TitelstandSatz& stand = Titelstand[p];
  if (IstStadt(stand.Stadt)) {
    Stadt[stand.Stadt].Titelmarke = 0;
    Stadt[stand.Stadt].Titelspieler = -1;
  }
  stand.Grad = 0;
  ++stand.Verluste;
  Spieler[p].Titel = 0;
  stand.Stadt = -1;
}

void BaueUrkunde(const std::string& eintrag, int p, int t, std::string& titel, std::string& text) {
  text = eintrag;
  const size_t dollar = text.find('$');
  // Without a '$' the title is the start of the text, at most 91 characters.
  titel = text.substr(0, std::min<size_t>(dollar, 91));
  if (dollar != std::string::npos) {
    text[dollar] = ' ';
  }
  // The quest texts' replacement, in a buffer of a quest text's size.
  char puffer[Questtextgroesse] = {};
  text.copy(puffer, sizeof puffer - 1);
  ErsetzeAlle(puffer, "<SPIELERNAME>", Platzname(p));
  ErsetzeAlle(puffer, "<STADTNAME>", IstStadt(t) ? Stadt[t].Name : "");
  ErsetzeAlle(puffer, titel.c_str(), "  ");
  text = puffer;
}

bool ErstelleUrkundentext(const char* datei, int p, int t, int typ, std::string& titel, std::string& text) {
  // A loss has its own entry, whatever the type.
  const char* name = t == -1 ? "f00" : Urkundeneintrag(typ);
  std::string eintrag;
  if (name == nullptr || !LiesTexteintrag(datei, name, eintrag)) {
    return false;
  }
  BaueUrkunde(eintrag, p, t, titel, text);
  return true;
}
