/*
 * Lays modal boxes and the status panel over a running scene and puts the covered pixels back
 * afterwards. Frage serves the question boxes, ZeigeMeldung and ZeigeMeldungKurz the messages; all
 * three go through OeffneBox, SchreibeBoxtext and SchliesseBox and pass the saved background along
 * in a Boxgrund. Each notes the scroll position before it stops scrolling and ornaments, and
 * restarts them once the box is gone. This pairing is done by hand, so an early return in between
 * would leave the scene paused. OeffneStatusPanel follows the same pattern with its own frame
 * size.
 */
#include "oberflaeche/dialog.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/graphics/screenshot.h"
#include "engine/platform/maus.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "oberflaeche/knopf.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"
#include "oberflaeche/textbox.h"

// The thresholds fall and the comparison is strict: 801 gives 9, 800 gives 8, 0 gives 4, and -600
// or less gives 0. The start value 9 is the number of thresholds; the result indexes
// Ansehen_Stadt, so both must change together.
int AnsehensStufe(int32_t ansehen) {
  static constexpr int32_t schwellen[] = {800, 500, 200, 100, 0, -100, -200, -500, -600};
  int stufe = 9;
  for (int32_t schwelle : schwellen) {
    if (ansehen > schwelle) {
      return stufe;
    }
    --stufe;
  }
  return 0;
}

std::vector<RahmenTeil> PlaneFensterRahmen(int x, int y, int breite, int hoehe, const int w[7],
                                           const int h[7], int& breiteAus, int& hoeheAus) {
  std::vector<RahmenTeil> teile;
  breiteAus = breite;
  hoeheAus = hoehe;
  // These four sizes are divisors below. The edge brushes 5 and 6 count as well as the fill tile:
  // if one is missing, the list stays empty and the requested size is returned as the drawn one.
  if (w[4] <= 0 || h[4] <= 0 || w[5] <= 0 || w[6] <= 0) {
    return teile;
  }
  // The drawn size is rounded down to whole fill tiles, at least one each way. With 32 x 32 tiles
  // and corners 16 high, a request of 370 x 240 gives nx = 11 and ny = (240 - 32) / 32 = 6, so 352
  // x 224 is drawn.
  int nx = breite / w[4];
  int ny = (hoehe - h[0] - h[2]) / h[4];
  const int nOben = (w[4] * nx - w[0] - w[1] + 8) / w[5];
  const int nUnten = (w[4] * nx - w[2] - w[3] + 8) / w[6];
  if (nx <= 0) nx = 1;
  if (ny <= 0) ny = 1;
  for (int r = 0; r < ny; ++r) {
    for (int c = 0; c < nx; ++c) {
      teile.push_back({4, x + c * w[4], y + h[0] + r * h[4]});
    }
  }
  const int wd = w[4] * nx;
  const int hd = ny * h[4] + h[0] + h[2];
  breiteAus = wd;
  hoeheAus = hd;
  // The edges: whole tiles from the left corner on, and one more that ends
  // at the right corner when the tiles fall short of the requested width.
  const auto kante = [&](int brush, int anzahl, int links, int rechts, int ky) {
    for (int i = 0; i < anzahl; ++i) {
      teile.push_back({brush, x + links + i * w[brush], ky});
    }
    // With corners 16 wide and edge tiles of 32, a drawn width of 352 takes (352 - 32 + 8) / 32 =
    // 10 tiles. 320 is less than 370 - 32 + 8 = 346, so one more starts at 312 and ends at 344,
    // just where the right corner begins; it overlaps the tenth.
    if (anzahl * w[brush] < breite - links - rechts + 8) {
      teile.push_back({brush, x + wd - rechts + 8 - w[brush], ky});
    }
  };
  kante(5, nOben, w[0], w[1], y);
  kante(6, nUnten, w[2], w[3], y + hd - h[2]);
  // The corners come last so that they cover the ends of the edge tiles. The right ones reach 8
  // pixels beyond the drawn width, which SichereUnterRahmen allows for.
  teile.push_back({0, x, y});
  teile.push_back({2, x, y + hd - h[2]});
  teile.push_back({1, x + wd - w[1] + 8, y});
  teile.push_back({3, x + wd - w[3] + 8, y + hd - h[3]});
  return teile;
}

void ZeichneFensterRahmen(int x, int y, int breite, int hoehe, int* breiteAus, int* hoeheAus) {
  // A brush that cannot be found keeps size 0, which PlaneFensterRahmen checks for where it
  // divides. The width is in the low 15 bits of its word, hence the mask.
  int w[7] = {}, h[7] = {};
  for (int n = 0; n < 7; ++n) {
    int32_t info[4] = {0, 0, 0, 0};
    if (GetBrushInfo(Menuebrushes, n, info) != nullptr) {
      w[n] = info[0] & 0x7FFF;
      h[n] = info[1];
    }
  }
  int wd = 0, hd = 0;
  for (const RahmenTeil& t : PlaneFensterRahmen(x, y, breite, hoehe, w, h, wd, hd)) {
    DrawBrush(Menuebrushes, t.Brush, t.X, t.Y);
  }
  if (breiteAus != nullptr) *breiteAus = wd;
  if (hoeheAus != nullptr) *hoeheAus = hd;
}

void ZeichneAmOrt(Brushsatz* satz, int n) {
  int32_t info[4] = {-1, -1, 0, 0};
  if (satz != nullptr && GetBrushInfo(satz, n, info) != nullptr) DrawBrush(satz, n, info[2], info[3]);
}

Brushsatz* SichereUnterRahmen(int x, int y, int breite, int hoehe) {
  // Departs: 8 pixels wider and 2 rows higher than the box, as its frame's right corners and its row below the top left marks behind.
  return GrabBrush(x, y, breite + 8, hoehe + 2);
}

namespace {

constexpr int TextFarbe = 7;
constexpr int HellFarbe = 2;
constexpr int RandFarbe = 8;

// The screen under a box, kept while it is open.
struct Boxgrund {
  Brushsatz* Grund = nullptr;
  int Links = 0;
  int Wd = 0;
  int Hd = 0;
};

// Pauses the scene and draws the frame of a message or question box.
Boxgrund OeffneBox() {
  Boxgrund b;
  // Centres the requested width in the visible 640 columns: at scroll 0 the box starts at 320 -
  // 185 = 135. Wd and Hd are the drawn size, usually smaller, and text and buttons have to go by
  // them.
  b.Links = HoleScrollX() + 320 - BoxBreite / 2;
  b.Grund = SichereUnterRahmen(b.Links, BoxOben, BoxBreite, BoxHoehe);
  MausAus();
  ZeichneFensterRahmen(b.Links, BoxOben + 1, BoxBreite, BoxHoehe, &b.Wd, &b.Hd);
  return b;
}

void SchliesseBox(Boxgrund& b) {
  MausAus();
  // The background goes back to the corner it was taken from, BoxOben, although the frame was
  // drawn one row lower. It must be drawn before it is freed.
  DrawBrush(b.Grund, 0, b.Links, BoxOben);
  FreeBrush(b.Grund);
  b.Grund = nullptr;
  MausAn();
}

// Writes the text in wrapped, centred, outlined lines from line erste to
// letzte; line i has its bottom row at oben + i x (F + 1).
void SchreibeBoxtext(const char* text, int x, int breite, int oben, int erste, int letzte) {
  // Text beyond 999 characters is cut off here, and whatever does not fit by line letzte is
  // dropped without notice.
  char kopie[1000];
  std::snprintf(kopie, sizeof kopie, "%s", text);
  const int f = FontHoehe();
  SetzeFarbe(TextFarbe);
  const char* rest = kopie;
  for (int i = erste; i <= letzte && rest != nullptr && *rest != '\0'; ++i) {
    rest = SchreibeZeileMindestensEinWort(oben + i * (f + 1), x, breite, rest, 1, 0, RandFarbe);
  }
}

// A button of a question box: framed at first, lit without its frame.
void ZeichneKnopf(const Knopf& k, int farbe, bool umrandet) {
  SetzeFarbe(farbe);
  if (umrandet) {
    SchreibeZeileUmrandet(k.Y, k.X, k.Breite, k.Text, 1, 0, RandFarbe);
  } else {
    SchreibeZeile(k.Y, k.X, k.Breite, k.Text, 1, 0);
  }
}

void ZeichneFrageknopf(const Knopf& k) {
  MausAus();
  ZeichneKnopf(k, k.Hell ? HellFarbe : TextFarbe, false);
  MausAn();
}

// Keeps the mouse inside the box.
void HalteMausInBox(const Boxgrund& b) {
  int x = MausX(), y = MausY();
  const int rechts = b.Links + b.Wd, unten = BoxOben + b.Hd;
  const int nx = x < b.Links ? b.Links : (x > rechts ? rechts : x);
  const int ny = y < BoxOben ? BoxOben : (y > unten ? unten : y);
  if (nx != x || ny != y) SetzeMaus(nx, ny);
}

// The answer loop of the question boxes: 1 for the first button (or
// Enter), 0 for the second (or Esc), -1 for the right button.
int FrageSchleife(const Boxgrund& b, Knopf knoepfe[2]) {
  const int f = FontHoehe();
  for (int i = 0; i < 2; ++i) {
    // The buttons hang from the drawn bottom edge: with a font height of 20 and Hd = 224 their
    // bottom row is 180 + 224 - 24 = 380.
    knoepfe[i].Y = BoxOben + b.Hd - (f + f / 5);
    ZeichneKnopf(knoepfe[i], TextFarbe, true);
  }
  MausAn();
  while (true) {
    const int tasten = MausAbfrage();
    HalteMausInBox(b);
    for (int i = 0; i < 2; ++i) {
      PruefeKnopf(knoepfe[i], ZeichneFrageknopf);
      // Only the left button alone chooses. With both down tasten is 3, so the pass falls through
      // to the keys and then to -1.
      if (tasten == 1 && knoepfe[i].Hell) return i == 0 ? 1 : 0;
    }
    const int taste = HoleTastenCode();
    if (taste == Tastentabelle.Enter || taste == Tastentabelle.KpEnter) return 1;
    if (taste == Tastentabelle.Esc) return 0;
    if ((tasten & 2) != 0) return -1;
  }
}

// The three question boxes differ in these points.
struct Frageform {
  bool WarteAnfang;   // wait for released buttons first
  bool Hauptschrift;  // write in Hauptschrift (else the current font)
  int ErsteZeile;
  int TextRand;       // text from the box's left edge + TextRand
  bool FeldBreiteText;  // button fields as wide as their labels
};

int Frage(const char* text, const char* erstes, const char* zweites, const Frageform& form) {
  // The scroll position and the font are read before anything changes them, as both are handed
  // back at the end. The font must be set before OeffneBox is followed by any measuring, since
  // line heights and label widths come from the current one.
  const int scrollX = HoleScrollX();
  if (form.WarteAnfang) WarteMausLos();
  Font* schrift = HoleFont();
  if (form.Hauptschrift) SetzeFont(::Hauptschrift);
  ScrollAus();
  SchmuAus();
  Boxgrund b = OeffneBox();
  const int f = FontHoehe();
  const int oben = BoxOben + f + f / 3;
  SchreibeBoxtext(text, b.Links + form.TextRand, b.Wd - 2 * form.TextRand, oben, form.ErsteZeile, 6);
  Knopf knoepfe[2];
  if (form.FeldBreiteText) {
    const int b2 = TextBreite(zweites);
    knoepfe[0] = {.Text = erstes, .X = b.Links + 10, .Breite = TextBreite(erstes)};
    knoepfe[1] = {.Text = zweites, .X = b.Links + b.Wd - 10 - b2, .Breite = b2};
  } else {
    // Each field is a fifth of the drawn width: for Wd = 352 that is 70, and the second one starts
    // at 352 - 10 - 70 = 272 from the left edge.
    knoepfe[0] = {.Text = erstes, .X = b.Links + 10, .Breite = b.Wd / 5};
    knoepfe[1] = {.Text = zweites, .X = b.Links + b.Wd - 10 - b.Wd / 5, .Breite = b.Wd / 5};
  }
  const int antwort = FrageSchleife(b, knoepfe);
  // Waits for the release so that the click that answered does not reach the screen underneath.
  WarteMausLos();
  SchliesseBox(b);
  ScrollAn(scrollX, 4);
  SchmuAn();
  SetzeFont(schrift);
  return antwort;
}

constexpr Frageform JaNein{true, true, 1, 10, false};
constexpr Frageform Eingerueckt{false, true, 2, 5, false};

// The right button leaves the byte as the caller set it.
void FrageMitJaNein(const char* text, uint8_t* antwort, const Frageform& form) {
  const int a = Frage(text, Texttabelle.Lauf.Ja, Texttabelle.Lauf.Nein, form);
  if (a >= 0) *antwort = static_cast<uint8_t>(a);
}

// Text colour, font and scroll of a screen under the status panel.
struct Panelgrund {
  int ScrollX;
  int Farbe;
  Font* Schrift;
};

const char* Stadtname() {
  return AktuelleStadt >= 0 && AktuelleStadt < AnzahlStaedte ? Stadt[AktuelleStadt].Name : "";
}

// One line of the status panel: outlined, centred.
void PanelZeile(int x0, int wd, int y, const char* text) {
  SchreibeZeileUmrandet(y, x0 + 20, wd - 40, text, 1, 0, RandFarbe);
}

// The line pitch l comes from Hauptschrift even for lines written in Zweitschrift, while
// FontHoehe() in the calls below measures the font current at that moment. Moving a SetzeFont
// therefore shifts lines.
void ZeichnePanel(int x0, int wd) {
  const int spieler = AktuellerSpieler;
  const SpielerSatz& p = Spieler[spieler];
  SetzeFont(::Hauptschrift);
  const int l = FontHoehe() + 2;
  const bool inStadt = AktuelleStadt >= 0 && AktuelleStadt < AnzahlStaedte;
  // -1 stands for no town; the standing text is skipped then, as it would index before the table.
  const int stufe = inStadt ? AnsehensStufe(Stadt[AktuelleStadt].AnsehenStadt[spieler]) : -1;
  SetzeFont(::Zweitschrift);
  int32_t info[4] = {0, 0, 0, 0};
  if (GetBrushInfo(Wappendeckel, p.Wappen, info) != nullptr) {
    DrawBrush(Wappendeckel, p.Wappen, x0 + wd / 2 - (info[0] & 0x7FFF) / 2, 140);
  }
  const int32_t code = QuestZustand.Ortscode;
  const auto zeileY = [&](int k, int hoehe) { return 70 + 2 * hoehe + k * l; };
  char text[120];
  SetzeFarbe(TextFarbe);
  if (code == OrtStadtansicht || code == OrtHandelsbuch || code == OrtLagerbuch) {
    std::snprintf(text, sizeof text, "%s %d.%d.%d", Stadtname(), SpielDatum.Tag,
                  SpielDatum.Monat + 1, SpielDatum.Jahr);
  } else {
    std::snprintf(text, sizeof text, "%d.%d.%d", SpielDatum.Tag, SpielDatum.Monat + 1,
                  SpielDatum.Jahr);
  }
  PanelZeile(x0, wd, zeileY(1, FontHoehe()), text);
  SetzeFont(::Hauptschrift);
  const int nameY = zeileY(7, FontHoehe()) - (code == OrtStadtansicht ? 5 : 0);
  PanelZeile(x0, wd, nameY, p.Name);
  SetzeFont(::Zweitschrift);
  char geld[60];
  std::snprintf(geld, sizeof geld, "%d %s", p.Geld, Texttabelle.Lauf.Pfund);
  if (code == OrtStadtansicht) {
    const int f = FontHoehe();
    if (stufe >= 0) SchreibeTextBox(x0 + 20, zeileY(8, f), wd - 40, 3 * f, Ansehen_Stadt[stufe], TextFarbe, RandFarbe);
    // The town view counts its last two lines in the narrower pitch of the small font, to leave
    // room for the three-line standing text: with f = 14 they lie at 70 + 28 + 14 x 16 = 322 and
    // at 338.
    const int l2 = f + 2;
    PanelZeile(x0, wd, 70 + 2 * f + 14 * l2, Texttabelle.Lauf.VERFUEGT);
    PanelZeile(x0, wd, 70 + 2 * f + 15 * l2, geld);
  } else {
    PanelZeile(x0, wd, zeileY(9, FontHoehe()), Texttabelle.Lauf.VERFUEGT);
    PanelZeile(x0, wd, zeileY(10, FontHoehe()), geld);
  }
}

bool QuestDesSpielers() {
  return (QuestZustand.Status == 1 || QuestZustand.Fortsetzen == 1) &&
         QuestZustand.Questspieler == AktuellerSpieler;
}

void ZeigeStopbedingung(int x0) {
  WarteMausLos();
  // Covers the panel with a frame of the same place and size and saves nothing itself; the
  // background kept by OeffneStatusPanel removes both.
  ZeichneFensterRahmen(x0, 70, 320, 340, nullptr, nullptr);
  const int q = QuestZustand.Questnummer;
  const char* asc = q >= 0 && q < AnzahlQuests ? Questtabelle[q].Textdatei : "";
  const int f = FontHoehe();
  const auto zeile = [&](int i, const char* text) {
    SchreibeZeile(70 + 2 * f + i * (f + 2), x0 + 20, 280, text, 1, 0);
  };
  zeile(1, asc);
  // Kind 1 shows a comparison as operand, operator and operand on three lines, kind 2 the click
  // area; for other kinds the text file's name stands alone.
  if (QuestZustand.Stopart == 1) {
    const char op[2] = {QuestZustand.Operator, '\0'};
    zeile(2, QuestZustand.LinkerOperand);
    zeile(3, op);
    zeile(4, QuestZustand.RechterOperand);
  } else if (QuestZustand.Stopart == 2) {
    zeile(2, QuestZustand.Klickflaeche);
  }
}

void OeffneStatusPanel() {
  const Panelgrund g{HoleScrollX(), HoleFarbe(), HoleFont()};
  LoescheTextfelder();
  SchmuAus();
  ScrollAus();
  MausAus();
  const int x0 = g.ScrollX + 160;
  Brushsatz* grund = SichereUnterRahmen(x0, 70, 320, 340);
  int wd = 0, hd = 0;
  ZeichneFensterRahmen(x0, 70, 320, 340, &wd, &hd);
  ZeichnePanel(x0, wd);
  MausAn();
  // The panel lives as long as the mouse stays in the bottom rows. A left click in the middle
  // third of the panel's width, x 266 to about 372 at scroll 0 and wd = 320, shows the stop
  // condition, but only to the player whose quest it is.
  while (MausY() >= 470) {
    if (MausAbfrage() == 1 && QuestDesSpielers() && MausImRechteck(x0 + wd / 3, 470, wd / 3, 10) == 1) {
      MausAus();
      ZeigeStopbedingung(x0);
      MausAn();
    }
  }
  MausAus();
  DrawBrush(grund, 0, x0, 70);
  FreeBrush(grund);
  MausAn();
  // Scrolling and ornaments stay off while a quest status is set; ZeigeMeldung keeps the same
  // rule.
  if (QuestZustand.Status == 0) {
    ScrollAn(g.ScrollX, 4);
    SchmuAn();
  }
  SetzeFarbe(g.Farbe);
  SetzeFont(g.Schrift);
  SetzeFont(::Hauptschrift);
}

void Bildschirmfoto() {
  MausAus();
  MacheBildschirmfoto();
  MausAn();
}

// The screenshot key: a "b" or "B" waiting in the keyboard buffer is taken.
// Departs: any other key stays for the screen, as dropping it here would take every hot key from the place screens.
bool NimmFotoTaste() {
  const uint8_t zeichen = static_cast<uint8_t>(WartendeTaste() & 0xFF);
  if (zeichen != 'b' && zeichen != 'B') return false;
  HoleTasteUndStatus();
  return true;
}

}  // namespace

void ZeigeMeldung(const char* text) {
  const int scrollX = HoleScrollX();
  Font* schrift = HoleFont();
  SetzeFont(Hauptschrift);
  SchmuAus();
  ScrollAus();
  // A button still down from the action that led here would close the box at once. The wait after
  // the loop keeps the closing click from the screen below.
  WarteMausLos();
  Boxgrund b = OeffneBox();
  const int f = FontHoehe();
  SchreibeBoxtext(text, b.Links + 10, b.Wd - 20, BoxOben + f + f / 2, 1, 7);
  MausAn();
  while (MausAbfrage() == 0 && HoleTastenCode() == 0) {
  }
  WarteMausLos();
  SchliesseBox(b);
  if (QuestZustand.Status == 0) {
    ScrollAn(scrollX, 4);
    SchmuAn();
  }
  SetzeFont(schrift);
}

// Keeps the caller's font, looks at neither buttons nor keys, and restarts scrolling and ornaments
// whatever the quest status.
void ZeigeMeldungKurz(const char* text) {
  const int scrollX = HoleScrollX();
  ScrollAus();
  SchmuAus();
  Boxgrund b = OeffneBox();
  const int f = FontHoehe();
  SchreibeBoxtext(text, b.Links + 10, b.Wd - 20, BoxOben + f + f / 2, 1, 6);
  MausAn();
  WarteBild(70);
  SchliesseBox(b);
  ScrollAn(scrollX, 4);
  SchmuAn();
}

void ZeigeMeldungNr(int n) {
  // A number outside the table shows nothing, yet the font is still switched. The switch has to
  // follow the message, because ZeigeMeldung puts the caller's font back.
  if (n >= 0 && n < 18) ZeigeMeldung(Meldungstabelle[n]);
  SetzeFont(Hauptschrift);
}

void FrageJaNein(const char* text, uint8_t* antwort) { FrageMitJaNein(text, antwort, JaNein); }

uint8_t FrageJaNeinWert(const char* text, uint8_t* antwort) {
  uint8_t a = 0;
  FrageJaNein(text, &a);
  *antwort = a;
  return a;
}

void FrageJaNeinEingerueckt(const char* text, uint8_t* antwort) {
  SetzeFarbe(TextFarbe);
  FrageMitJaNein(text, antwort, Eingerueckt);
}

void FrageAuswahl(const char* text, const char* erstesLabel, const char* zweitesLabel,
                  uint8_t* auswahl) {
  // Without the wait for released buttons, a button still down on entry can answer in the first
  // pass.
  const int a = Frage(text, erstesLabel, zweitesLabel, {false, false, 1, 5, true});
  *auswahl = static_cast<uint8_t>(a < 0 ? 3 : a);
}

void ZeigeTextBlock(const char* ueberschrift, const char* text) {
  const int f = FontHoehe();
  SetzeFarbe(1);
  const int oben = 480 - 5 * f;
  SchreibeZeileUmrandet(oben, 20, 600, ueberschrift, 1, 0, 0);
  const char* rest = text;
  for (int i = 1; i <= 6 && rest != nullptr && *rest != '\0'; ++i) {
    rest = SchreibeZeileMindestensEinWort(oben + i * (f + 1), 20, 600, rest, 1, 0, 0);
  }
}

void ZeigeStatusLeiste(int taste) {
  // The keyboard buffer is looked at only when the caller brought no key; with another key in
  // taste, a waiting "b" stays where it is.
  if (taste == Tastentabelle.B || (taste == 0 && NimmFotoTaste())) Bildschirmfoto();
  if (MausY() < 470) return;
  OeffneStatusPanel();
}
