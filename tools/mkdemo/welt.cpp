// The game core's demo data: tarq.ini's game sections, text01.txt and
// text02.txt for both languages, and the keyed data files of a new game
// (goods, start stocks, start values, tasks, title requirements,
// certificates, history and messages in a bottle).
#include "tools/mkdemo/welt.h"

#include "tools/mkdemo/mkdemo.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "welt/datendateien.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

// ------------------------------------------------------------ code page

const std::pair<char32_t, char> Cp437[] = {
    {U'ä', '\x84'}, {U'ö', '\x94'}, {U'ü', '\x81'}, {U'Ä', '\x8E'}, {U'Ö', '\x99'},
    {U'Ü', '\x9A'}, {U'ß', '\xE1'}, {U'é', '\x82'}, {U'è', '\x8A'}, {U'ç', '\x87'},
    {U'ñ', '\xA4'}, {U'«', '\xAE'}, {U'»', '\xAF'}};

// The next code point of a UTF-8 text, or 0xFFFFFFFF for a bad sequence.
char32_t NaechsterCodepunkt(const std::string& s, size_t& i) {
  // The cast matters: where char is signed, a lead byte such as 0xC3 would be negative and pass
  // the ASCII test below. The caller must make sure that i is less than s.size(). i moves past the
  // byte even when the sequence turns out bad, so a loop over the text always gets on.
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) {
    return b;
  }
  // The number of continuation bytes that the lead byte announces: 0xC3 gives 1, 0xE2 gives 2,
  // 0xF0 gives 3. A byte from 0x80 to 0xBF cannot start a character and gives -1.
  const int folge = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  // The negative case has to be tested first, since -1 cast to size_t would be a huge number. i
  // already stands behind the lead byte, so the sum is the end of the sequence, and one past the
  // size means that the text breaks off in the middle of a character.
  if (folge < 0 || i + static_cast<size_t>(folge) > s.size()) {
    return 0xFFFFFFFF;
  }
  // The shifted mask keeps the payload bits of the lead byte: 0x1F for one continuation byte, 0x0F
  // for two, 0x07 for three. The loop then adds six bits per byte. For 'ä', bytes C3 A4: 0xC3 &
  // 0x1F is 3, 3 << 6 is 0xC0, and with 0x24 from the second byte the result is 0xE4.
  char32_t c = b & (0x3F >> folge);
  for (int k = 0; k < folge; ++k) {
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

// ------------------------------------------------------------- ini, texts

void Inisektionen(Demo& demo) {
  demo.IniSektion("[VIDEO.CFG]", {"Resolution =  1", "Farbtiefe  =  8", "RGB_Tausch =  0",
                                  "Breitbildschirm =  1", "Flicker    =  0"});
  demo.IniSektion("[VIDSPEZ.CFG]", {"BILDBESCHLEUNIGER 0", "LINFRAMEBUFFERZWANG 0"});
  demo.IniSektion("[SOUNDFILES]", {std::string("Soundpfad = ") + kDemoSound + "\\"});
  // The quest and save paths name the directories that SchreibeTexte and ErzeugeWelt fill, written
  // there with forward slashes. A directory renamed in one place has to be renamed in the other,
  // or the settings point to where nothing was written.
  demo.IniSektion("[QUESTS]", {"Questpfad_deu = QUEST\\DEU\\", "Questpfad_eng = QUEST\\ENG\\"});
  demo.IniSektion("[SAVE]", {"Savepfad_deu = SAVE\\DEU\\", "Savepfad_eng = SAVE\\ENG\\"});
}

// The result is false in every case, so a caller can report and fail in a single return statement.
bool Fehler(const std::string& text) {
  std::cerr << "mkdemo: " << text << "\n";
  return false;
}

// One entry line; false when the text is missing, too long or breaks the
// file format.
bool Eintrag(const std::map<std::string, std::string>& texte, const std::string& name,
             size_t kapazitaet, std::string& datei) {
  // The line is appended once all checks have passed, so a failed entry leaves datei as it was.
  const auto it = texte.find(name);
  if (it == texte.end()) {
    return Fehler("no text for the UI entry " + name);
  }
  std::string wert;
  // NachCp437 must run first because it fills wert, and the length that counts is that of the
  // converted text: "Öl" is three bytes in UTF-8 but two in the code page. The extra 1 is room for
  // the closing zero, so "Öl" needs a capacity of 3. A quote or a > inside the value would be
  // taken for the file's own delimiters.
  if (!NachCp437(it->second, wert) || wert.size() + 1 > kapazitaet ||
      wert.find_first_of("\">") != std::string::npos) {
    return Fehler("the text of " + name + " does not fit its buffer: " + it->second);
  }
  datei += ">" + name + " = \"" + wert + "\"\r\n";
  return true;
}

// Both parts are collected in memory and written after the last entry has passed, so a bad text
// leaves neither file of this language behind. The table decides which part an entry goes to, and
// entries keep the table's order within their part.
bool SchreibeTexte(Demo& demo, bool englisch) {
  const auto& texte = Oberflaechentext(englisch);
  std::string dateien[2] = {"; Oberflaechentexte, Teil 1\r\n", "; Oberflaechentexte, Teil 2\r\n"};
  size_t anzahl = 0;
  // Texteintraege hands back the number of rows through anzahl, which is why the variable is set
  // up before the call and read after it.
  const TexteintragZeile* zeilen = Texteintraege(anzahl);
  for (size_t z = 0; z < anzahl; ++z) {
    // One row can stand for a run of numbered entries: with Erste 5 and Anzahl 3 it yields the
    // numbers 5, 6 and 7. A row with Anzahl 0 yields none.
    for (int k = 0; k < zeilen[z].Anzahl; ++k) {
      char name[96];
      // The row's Name serves as the printf format, so it may hold at most one integer
      // placeholder. A name without one is valid too, since printf ignores surplus arguments.
      // Names longer than 95 characters are cut to fit.
      std::snprintf(name, sizeof name, zeilen[z].Name, zeilen[z].Erste + k);
      // Datei counts from 1 and must be 1 or 2, because it picks one of the two strings above.
      if (!Eintrag(texte, name, static_cast<size_t>(zeilen[z].Kapazitaet), dateien[zeilen[z].Datei - 1])) {
        return false;
      }
    }
  }
  const std::string pfad = englisch ? "QUEST/ENG/" : "QUEST/DEU/";
  demo.Schreibe(pfad + "text01.txt", dateien[0]);
  demo.Schreibe(pfad + "text02.txt", dateien[1]);
  return true;
}

// ------------------------------------------------------------ keyed files

bool Verschluesselt(Demo& demo, const std::string& name, const std::string& utf8) {
  // The conversion comes before the keying, so the key is applied to code page bytes and not to
  // UTF-8. Nothing is written when a character has no place in the code page.
  std::string text;
  if (!NachCp437(utf8, text)) {
    return Fehler(name + " has a character outside code page 437");
  }
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // The same key is applied to each byte, line ends and comment lines included, regardless of its
  // position. XOR undoes itself, so a second pass with the same key gives back the text.
  for (uint8_t& b : bytes) {
    b ^= DatendateiXor;
  }
  demo.Schreibe(name, bytes);
  return true;
}

// Goods each port makes beyond its own needs. Hamburg, London and Bayonne
// are the shipbuilding towns: they make all five building materials.
const std::vector<int> Erzeugnisse[AnzahlStaedte] = {
    {0, 3, 16, 11, 7, 8, 10, 12, 20},     // Hamburg: grain, beer, copper, cloth, materials
    {9, 5, 2, 23},                        // Edinburgh: wool, stockfish, herring, leather
    {11, 17, 18, 24, 28, 29, 7, 8, 10, 12, 20},  // London: cloth, tin, lead, powder, cannons, materials
    {11, 19, 21, 6, 16},                  // Antwerpen: cloth, glass, sugar, spices, copper
    {0, 8, 10, 4},                        // Le Havre: grain, sailcloth, hemp, salt meat
    {1, 14, 3},                           // La Rochelle: salt, wine, beer
    {7, 12, 20, 14, 8, 10},               // Bayonne: timber, pitch, iron, wine, sailcloth, hemp
    {5, 7, 4, 13},                        // La Coruna: stockfish, timber, salt meat, furs
    {6, 21, 1, 14},                       // Lissabon: spices, sugar, salt, wine
    {14, 15, 1, 26},                      // Cadiz: wine, silver, salt, pistols
    {22, 19, 14, 23},                     // Barcelona: cotton, glass, wine, leather
    {6, 21, 22, 25},                      // Algier: spices, sugar, cotton, cutlasses
    {4, 3, 9, 25, 27},                    // the pirate nest: salt meat, beer, wool, cutlasses, muskets
};

// What a yard takes from the market for a new ship: timber, sailcloth,
// hemp, pitch and iron.
constexpr int Baustoffe[] = {7, 8, 10, 12, 20};

// The answer steers three calculations that have to agree: the demand in Bedarf, the monthly
// figures in Monatswert and the first stocks in Bestandsdatei. A good added to Baustoffe changes
// all three.
bool IstBaustoff(int ware) {
  for (int g : Baustoffe) {
    if (g == ware) {
      return true;
    }
  }
  return false;
}

// Demand per 1000 inhabitants. A market holds at most about 2.4 times its
// demand, so the building materials need a demand on the scale of a ship:
// a small town's yard must find the timber and the lesser materials of its
// smallest ship in its market.
int32_t Bedarf(int ware) {
  // Timber is itself one of the Baustoffe, so it has to be caught before the general test, which
  // would give it 1000. A town of 5000 inhabitants thus has a timber demand of 4000 * 5000 / 1000
  // = 20000.
  if (ware == 7) {
    return 4000;
  }
  return IstBaustoff(ware) ? 1000 : WarenbedarfVorgabe[ware];
}

// The town number indexes Erzeugnisse directly and must lie between 0 and AnzahlStaedte - 1.
// Erzeuger adds up the results, with true counting as 1.
bool Erzeugt(int stadt, int ware) {
  for (int g : Erzeugnisse[stadt]) {
    if (g == ware) {
      return true;
    }
  }
  return false;
}

// Seasons: harvests peak in late summer, fishing in spring, the rest flat.
int Jahreszeit(int ware, int monat) {
  // Percentages added to a maker's normal output, with index 0 for January. None may fall below
  // -100, or Monatswert would give a negative production. The fishing values cancel out over the
  // year, while the harvest values add up to 30, so a harvested good ends the year slightly above
  // its even output.
  static const int ernte[12] = {-40, -40, -30, -10, 0, 20, 40, 60, 60, 30, -20, -40};
  static const int fang[12] = {-20, 10, 40, 50, 40, 10, -10, -20, -20, -20, -30, -30};
  switch (ware) {
    // By the lists in Erzeugnisse these are grain, wool, hemp, wine and cotton. Herring and
    // stockfish follow the fishing table.
    case 0: case 9: case 10: case 14: case 22:
      return ernte[monat];
    case 2: case 5:
      return fang[monat];
    default:
      return 0;
  }
}

// How many ports make a good.
int Erzeuger(int ware) {
  int n = 0;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    n += Erzeugt(t, ware);
  }
  return n;
}

// A month's consumption (zeile 0) or production (1): every town consumes;
// the towns that make a good cover what the others lack, so that the
// world's stock of each good neither runs dry nor piles up. Every town has
// a yard, so a town that makes no building material replaces what it uses
// of it; a maker refills its market within days of a builder or the
// traders' ships emptying it.
int Monatswert(int stadt, int ware, int zeile, int monat) {
  // Goods from 24 up are the powder, blades, firearms and cannons of the lists above. They are
  // used up at a third of the rate of other goods, 30 against 90 a month.
  const bool ruestung = ware >= 24;
  const int verbrauch = ruestung ? 30 : 90;
  // The part of its consumption that a town which does not make the good must get from elsewhere.
  // For building materials it is 0, so such a town makes good the whole 90 itself.
  const int mangel = IstBaustoff(ware) ? 0 : (ruestung ? 20 : 30);
  if (zeile == 0) {
    // Consumption depends neither on the town nor on the month; the seasons act on production
    // alone.
    return verbrauch;
  }
  if (!Erzeugt(stadt, ware)) {
    // This leaves 60 a month for an ordinary good, 10 for arms and 90 for a building material. The
    // return comes before the seasonal factor, so the figure is the same all year.
    return verbrauch - mangel;
  }
  // p is at least 1 here, because the town itself has just passed the Erzeugt test. That is what
  // makes the division below possible, so the early return has to stay in front of it.
  const int p = Erzeuger(ware);
  // The makers share the shortage of the other towns evenly. Beer has three makers among 13 towns:
  // 90 + 30 * 10 / 3 = 190 each. Three times 190 plus ten times 60 is 1170, exactly the 13 * 90
  // consumed. Multiplying before dividing keeps the rounding loss below one unit per maker.
  const int erzeugung = verbrauch + (IstBaustoff(ware) ? 3000 : mangel * (AnzahlStaedte - p) / p);
  // The season is applied as a whole percentage. Hemp, a building material, has a base of 90 +
  // 3000 = 3090, which becomes 4944 in August at +60 and 1854 in January at -40.
  return erzeugung * (100 + Jahreszeit(ware, monat)) / 100;
}

// The data lines carry no names, so their meaning lies in their position alone: town by town first
// the consumption of all goods, then their production, after that the demand per good and last the
// base prices. Changing the order of the loops changes what the numbers mean.
std::string Warendatei() {
  std::string text = "; Waren: Verbrauch und Erzeugung je Stadt, Ware und Monat\r\n";
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int zeile = 0; zeile < 2; ++zeile) {
      text += "; Stadt " + std::to_string(t) + (zeile == 0 ? ": Verbrauch" : ": Erzeugung") + "\r\n";
      for (int g = 0; g < AnzahlWaren; ++g) {
        text += ">";
        for (int m = 0; m < 12; ++m) {
          // Twelve values share one line; commas separate them and a semicolon closes the last.
          text += std::to_string(Monatswert(t, g, zeile, m)) + (m < 11 ? "," : ";\r\n");
        }
      }
    }
  }
  text += "; Bedarf je 1000 Einwohner\r\n";
  // The demand comes from the same function that Bestandsdatei uses, so the file and the first
  // stocks rest on the same figures.
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += ">" + std::to_string(Bedarf(g)) + ";\r\n";
  }
  text += "; Grundpreise\r\n";
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += ">" + std::to_string(WarengrundpreisVorgabe[g]) + ";\r\n";
  }
  return text;
}

std::string Bestandsdatei() {
  std::string text = "; Anfangsbestaende in Einheiten, je Ware fuer die Staedte 0 bis 12\r\n";
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += std::string("; ") + Warenbezeichnung(g, false) + "\r\n>";
    for (int t = 0; t < AnzahlStaedte; ++t) {
      // Multiplying first lets the inhabitants beyond a full thousand count as well: 4000 * 42500
      // / 1000 is 170000, where dividing first would give 168000. The demand is a weight, and the
      // next line turns it into whole units, dropping any remainder.
      const int bedarf = Bedarf(g) * Startbevoelkerung[t] / 1000;
      int einheiten = bedarf / Warenstammdaten[g].Gewicht;
      // A demand of 100 units starts as 200 where the good is made, 150 for a building material
      // made elsewhere and 66 for other goods. The maker test comes first, so a shipbuilding town
      // gets the double amount of its own materials. Twice the demand still lies below the
      // market's limit of about 2.4 times.
      einheiten = Erzeugt(t, g) ? einheiten * 2 : (IstBaustoff(g) ? einheiten * 3 / 2 : einheiten * 2 / 3);
      // Goods 0 to 14 start with at least one unit in every town. Rounding can otherwise wipe out
      // a small stock: 1 * 2 / 3 is 0. Goods from 15 up may begin at zero.
      if (g < 15 && einheiten < 1) {
        einheiten = 1;
      }
      // Here every number is followed by a comma, the last one too, and no semicolon closes the
      // line, unlike in waren.txt. The > that opens the line was already added with the good's
      // name.
      text += " " + std::to_string(einheiten) + ",";
    }
    text += "\r\n";
  }
  return text;
}

// Bestandsdatei works from Startbevoelkerung and not from the EINWOHNER lines here, so a
// population changed in this text leaves the first stocks as they are. The year agrees with the
// first page in Geschichte.
const char* const Editordatei =
    "; Startwerte eines neuen Spiels\r\n"
    ">JAHR = 1558;\r\n"
    ">MONAT = 6;\r\n"
    ">MONATSTAG = 1;\r\n"
    ">GELD = 1500;\r\n"
    ">ANSEHEN VELQUORIN = 0;\r\n"
    ">ANSEHEN ENGLAND = 20;\r\n"
    ">ANSEHEN DEUTSCHLAND = 10;\r\n"
    ">ANSEHEN London = 30;\r\n"
    ">ANSEHEN Hamburg = 10;\r\n"
    ">EINWOHNER London = 80000;\r\n"
    ">EINWOHNER Algier = 42000;\r\n";

// The rows below fill the fields by position, and seven of them are neighbouring ints, so two
// swapped numbers compile without a word. In each row Mindest is not above Hoechst and AnkMin not
// above AnkMax.
struct Aufgabenvorlage {
  const char* Beschreibung;
  int Mindest, Hoechst, Leerraum, AnkMin, AnkMax, Belassen, Datum;
};
// A row's index becomes its section number in the file, so moving a row renumbers the tasks behind
// it. The size 18 is repeated in the loop of Aufgabendatei. With fewer rows the rest would have a
// null Beschreibung, which must not be appended to a string.
const Aufgabenvorlage Aufgabenvorlagen[18] = {
    {"Getreide fuer die Flotte der Krone liefern", 1, 3, 60, 20, 40, 30, 1},
    {"Geleitschutz fuer einen Konvoi nach Hamburg", 1, 2, 90, 20, 40, 20, 1},
    {"Einen Brief nach Antwerpen bringen", 1, 3, 45, 15, 30, 20, 1},
    {"Bauholz fuer die koenigliche Werft", 1, 2, 90, 30, 60, 30, 1},
    {"Piraten vor der Kueste vertreiben", 0, 2, 120, 20, 40, 20, 0},
    {"Silber aus Cadiz nach London schaffen", 0, 1, 180, 30, 60, 30, 1},
    {"Einen Gesandten nach Lissabon bringen", 0, 2, 120, 20, 40, 20, 1},
    {"Pulver fuer die Festungen liefern", 1, 2, 90, 20, 40, 30, 1},
    {"Wein fuer die Tafel der Koenigin", 1, 2, 120, 30, 50, 30, 1},
    {"Tuch auf dem Markt von Antwerpen verkaufen", 1, 3, 60, 20, 40, 30, 0},
    {"Spanische Schiffe auskundschaften", 0, 1, 180, 20, 40, 20, 0},
    {"Gefangene in Algier freikaufen", 0, 1, 240, 30, 60, 40, 1},
    {"Kanonen nach Edinburgh bringen", 0, 2, 120, 20, 40, 30, 1},
    {"Eine Anleihe fuer die Stadt zeichnen", 0, 2, 120, 20, 40, 30, 0},
    {"Segeltuch fuer die Flotte liefern", 1, 2, 90, 20, 40, 30, 1},
    {"Gewuerze fuer den Hof besorgen", 0, 2, 120, 30, 60, 30, 1},
    {"Einen Kaufmann sicher nach Bayonne geleiten", 0, 1, 180, 20, 40, 20, 1},
    {"Die Heringsflotte schuetzen", 1, 2, 90, 15, 30, 20, 0},
};

std::string Aufgabendatei() {
  std::string text = "; Arten der Aufgaben im Dienst der Krone\r\n";
  for (int i = 0; i < 18; ++i) {
    const Aufgabenvorlage& a = Aufgabenvorlagen[i];
    text += "[" + std::to_string(i) + "]\r\n";
    // The description is the one value in quotes; the numbers that follow stand bare.
    text += std::string(">BESCHREIBUNG = \"") + a.Beschreibung + "\";\r\n";
    text += ">MINDESTVORKOMMENSZAHL = " + std::to_string(a.Mindest) + ";\r\n";
    text += ">HOECHSTVORKOMMENSZAHL = " + std::to_string(a.Hoechst) + ";\r\n";
    text += ">MIN_LEERRAUM_ANKUENDIGUNGEN = " + std::to_string(a.Leerraum) + ";\r\n";
    text += ">MIN_ANKUENDIGUNGSRAUM = " + std::to_string(a.AnkMin) + ";\r\n";
    text += ">MAX_ANKUENDIGUNGSRAUM = " + std::to_string(a.AnkMax) + ";\r\n";
    text += ">BELASSENSZEITRAUM = " + std::to_string(a.Belassen) + ";\r\n";
    text += ">DATUM_ANZEIGEN = " + std::to_string(a.Datum) + ";\r\n";
  }
  return text;
}

// Wealth thresholds are on the scale of the warehouse value (a London
// warehouse of 100000 kg at a wealth of 70 counts about 1.7 billion).
const char* const Aufstiegsdatei =
    "; Anforderungen der Titel I bis III\r\n"
    "; A: Ansehen bei England, B: Ansehen in der Titelstadt, C: Vermoegen, D: Jahr\r\n"
    ">A1 = 100;\r\n>A2 = 250;\r\n>A3 = 500;\r\n"
    ">B1 = 100;\r\n>B2 = 250;\r\n>B3 = 500;\r\n"
    ">C1 = 1000000000;\r\n>C2 = 1500000000;\r\n>C3 = 2000000000;\r\n"
    ">D1 = 1559;\r\n>D2 = 1563;\r\n>D3 = 1568;\r\n"
    ">AUFSTEIGSFAKTOR_I_ZU_II = 2;\r\n"
    ">AUFSTEIGSFAKTOR_I_ZU_III = 3;\r\n"
    ">AUFSTEIGSFAKTOR_II_ZU_III = 2;\r\n"
    ">MINDERFAKTOR1 = 1;\r\n"
    ">MINDER_ANFORDERUNGEN_II = 100;\r\n"
    ">MINDER_ANFORDERUNGEN_III = 200;\r\n"
    ">ANFORDERUNG_I = 50;\r\n>ANFORDERUNG_II = 150;\r\n>ANFORDERUNG_III = 300;\r\n";

// An entry may run over a line end, since its text reaches from quote to quote. The placeholders
// in angle brackets go into the file as they stand. The English version below has the same eight
// keys and is written under the same file name, so a key added to one belongs in the other as
// well.
const char* const Urkundendatei =
    "; Urkunden: Titel bis zum Dollarzeichen, dann der Text\r\n"
    ">a00 \"Ritter des Hafens$Wir, Elisabeth, von Gottes Gnaden Koenigin, ernennen\r\n"
    "<SPIELERNAME> zum Ritter des Hafens von <STADTNAME> fuer treue Dienste.\"\r\n"
    ">b01 \"Baron$Wir, Elisabeth, von Gottes Gnaden Koenigin, erheben\r\n"
    "<SPIELERNAME> in den Stand eines Barons von <STADTNAME>.\"\r\n"
    ">c01 \"Graf$Wir, Elisabeth, von Gottes Gnaden Koenigin, erheben\r\n"
    "<SPIELERNAME> in den Stand eines Grafen von <STADTNAME>.\"\r\n"
    ">b02 \"Baron$Fuer seine Verdienste wird <SPIELERNAME> Baron von <STADTNAME>.\"\r\n"
    ">c02 \"Graf$Fuer seine Verdienste wird <SPIELERNAME> Graf von <STADTNAME>.\"\r\n"
    ">d00 \"Graf$Der Baron <SPIELERNAME> steigt auf und wird Graf von <STADTNAME>.\"\r\n"
    ">e00 \"Baron$Der Ritter <SPIELERNAME> steigt auf und wird Baron von <STADTNAME>.\"\r\n"
    ">f00 \"Ungnade$Die Koenigin entzieht <SPIELERNAME> Titel und Ehren.\r\n"
    "Moege er sich ihrer Gunst wieder wuerdig erweisen.\"\r\n";

// The same in English; an installation for both languages keeps the German,
// since a certificate's page holds one text.
const char* const UrkundendateiEnglisch =
    "; Certificates: the title up to the dollar sign, then the text\r\n"
    ">a00 \"Knight of the Harbour$We, Elizabeth, by the Grace of God Queen, appoint\r\n"
    "<SPIELERNAME> Knight of the Harbour of <STADTNAME> for faithful service.\"\r\n"
    ">b01 \"Baron$We, Elizabeth, by the Grace of God Queen, raise\r\n"
    "<SPIELERNAME> to the rank of a Baron of <STADTNAME>.\"\r\n"
    ">c01 \"Earl$We, Elizabeth, by the Grace of God Queen, raise\r\n"
    "<SPIELERNAME> to the rank of an Earl of <STADTNAME>.\"\r\n"
    ">b02 \"Baron$For his merits <SPIELERNAME> becomes Baron of <STADTNAME>.\"\r\n"
    ">c02 \"Earl$For his merits <SPIELERNAME> becomes Earl of <STADTNAME>.\"\r\n"
    ">d00 \"Earl$The Baron <SPIELERNAME> rises and becomes Earl of <STADTNAME>.\"\r\n"
    ">e00 \"Baron$The Knight <SPIELERNAME> rises and becomes Baron of <STADTNAME>.\"\r\n"
    ">f00 \"Disgrace$The Queen takes titles and honours from <SPIELERNAME>.\r\n"
    "May he prove worthy of her favour again.\"\r\n";

// The texts of the keyed files the game opens by their bare names, the
// same files for both languages: each entry in the demo's language.
struct Geschichtsseite {
  // Jahr and Seite together form the key of an entry, such as 1558_2 for the second page of 1558,
  // so a pair may occur just once in the table.
  int Jahr;
  int Seite;
  const char* Text;
  const char* Englisch;
};
const Geschichtsseite Geschichte[] = {
    {1558, 1, "Im Januar faellt Calais, Englands letzter Besitz auf dem Festland, an Frankreich. Im November stirbt Koenigin Maria; ihre Schwester Elisabeth besteigt den Thron.",
     "In January Calais, England's last possession on the mainland, falls to France. In November Queen Mary dies; her sister Elizabeth ascends the throne."},
    {1558, 2, "Kaiser Karl V. stirbt im spanischen Kloster Yuste. Die Kaufleute fragen sich, was der neue Friede bringen wird.",
     "Emperor Charles V dies in the Spanish monastery of Yuste. The merchants wonder what the new peace will bring."},
    {1559, 1, "Elisabeth wird in Westminster gekroent. Der Friede von Cateau-Cambresis beendet den langen Krieg zwischen Frankreich und Spanien.",
     "Elizabeth is crowned in Westminster. The Peace of Cateau-Cambresis ends the long war between France and Spain."},
    {1560, 1, "Im Vertrag von Edinburgh ziehen Englaender und Franzosen aus Schottland ab. In England wird neues Silbergeld gepraegt.",
     "By the Treaty of Edinburgh the English and the French leave Scotland. New silver coin is struck in England."},
    {1561, 1, "Maria Stuart kehrt aus Frankreich nach Schottland zurueck. Philipp II. macht Madrid zu seiner Hauptstadt.",
     "Mary Stuart returns from France to Scotland. Philip II makes Madrid his capital."},
    {1562, 1, "In Frankreich beginnen die Religionskriege. John Hawkins segelt zum ersten Mal nach Westafrika.",
     "The wars of religion begin in France. John Hawkins sails to West Africa for the first time."},
    {1563, 1, "Eine schwere Pest wuetet in London. England verliert Le Havre wieder an Frankreich.",
     "A heavy plague rages in London. England loses Le Havre to France again."},
    {1564, 1, "Der Friede von Troyes regelt den Streit zwischen England und Frankreich. Der Handel mit Antwerpen stockt.",
     "The Peace of Troyes settles the quarrel between England and France. The trade with Antwerp falters."},
    {1565, 1, "Die Tuerken belagern Malta vergeblich. Spanische Schiffe gruenden St. Augustine in Florida.",
     "The Turks besiege Malta in vain. Spanish ships found St. Augustine in Florida."},
    {1566, 1, "In den Niederlanden stuermen Bilderstuermer die Kirchen. In London wird der Grundstein der Boerse gelegt.",
     "In the Netherlands the iconoclasts storm the churches. In London the first stone of the exchange is laid."},
    {1567, 1, "Herzog Alba zieht mit einem Heer in die Niederlande. Maria Stuart muss in Schottland abdanken.",
     "The Duke of Alba marches into the Netherlands with an army. Mary Stuart must abdicate in Scotland."},
    {1568, 1, "Maria Stuart flieht nach England. Bei San Juan de Ulua werden Hawkins und Drake von den Spaniern geschlagen.",
     "Mary Stuart flees to England. At San Juan de Ulua Hawkins and Drake are beaten by the Spaniards."},
    {1569, 1, "Im Norden Englands erheben sich katholische Grafen. Mercator zeichnet eine neue Weltkarte fuer die Seefahrer.",
     "In the north of England Catholic earls rise. Mercator draws a new map of the world for the seafarers."},
    {1570, 1, "Der Papst bannt Koenigin Elisabeth. Die Royal Exchange in London nimmt ihre Geschaefte auf.",
     "The Pope excommunicates Queen Elizabeth. The Royal Exchange in London opens for business."},
    {1571, 1, "Bei Lepanto schlagen die Galeeren der Heiligen Liga die tuerkische Flotte.",
     "At Lepanto the galleys of the Holy League defeat the Turkish fleet."},
    {1572, 1, "Die Wassergeusen nehmen Brielle ein. In Paris toetet man in der Bartholomaeusnacht viele Hugenotten.",
     "The Sea Beggars take Brielle. In Paris many Huguenots are killed in the night of St. Bartholomew."},
    {1573, 1, "Drake kehrt mit reicher Beute von der Landenge von Panama heim. Die Stadt Haarlem ergibt sich den Spaniern.",
     "Drake comes home from the isthmus of Panama with rich booty. The town of Haarlem surrenders to the Spaniards."},
    {1574, 1, "Leiden wird durch das Fluten des Landes von der Belagerung befreit.",
     "Leiden is freed from the siege by the flooding of the land."},
    {1575, 1, "Spanien zahlt seinen Glaeubigern nicht mehr. Die Kaufleute in Antwerpen sind in Sorge.",
     "Spain stops paying its creditors. The merchants in Antwerp are worried."},
    {1576, 1, "Meuternde spanische Soldaten pluendern Antwerpen. Frobisher sucht im Norden eine Durchfahrt nach Cathay.",
     "Mutinous Spanish soldiers sack Antwerp. Frobisher seeks a passage to Cathay in the north."},
    {1577, 1, "Francis Drake bricht zu einer langen Fahrt um die Welt auf.",
     "Francis Drake sets out on a long voyage around the world."},
    {1578, 1, "Koenig Sebastian von Portugal faellt in der Schlacht von Alcacer-Quibir.",
     "King Sebastian of Portugal falls in the battle of Alcacer-Quibir."},
    {1579, 1, "Die Utrechter Union verbindet die noerdlichen Provinzen der Niederlande.",
     "The Union of Utrecht joins the northern provinces of the Netherlands."},
    {1580, 1, "Drake kehrt als erster Englaender von einer Weltumseglung heim. Philipp II. wird Koenig von Portugal.",
     "Drake is the first Englishman to come home from a voyage around the world. Philip II becomes King of Portugal."},
    {1581, 1, "Die Generalstaaten sagen sich von Philipp II. los. Die Levante-Kompanie handelt mit dem Orient.",
     "The States General renounce Philip II. The Levant Company trades with the Orient."},
    {1582, 1, "Der Papst fuehrt einen neuen Kalender ein; in katholischen Laendern fallen zehn Tage aus.",
     "The Pope brings in a new calendar; in the Catholic countries ten days are left out."},
    {1583, 1, "Humphrey Gilbert nimmt Neufundland fuer die Krone in Besitz und geht auf der Heimfahrt unter.",
     "Humphrey Gilbert claims Newfoundland for the Crown and is lost on the voyage home."},
    {1584, 1, "Wilhelm von Oranien wird in Delft ermordet. Raleigh sendet Schiffe nach Virginia.",
     "William of Orange is murdered in Delft. Raleigh sends ships to Virginia."},
    {1585, 1, "Antwerpen faellt an die Spanier. England schickt Truppen in die Niederlande; der Krieg mit Spanien beginnt.",
     "Antwerp falls to the Spaniards. England sends troops to the Netherlands; the war with Spain begins."},
    {1586, 1, "Drake ueberfaellt Santo Domingo und Cartagena. Eine Verschwoerung gegen die Koenigin wird aufgedeckt.",
     "Drake raids Santo Domingo and Cartagena. A plot against the Queen is uncovered."},
    {1587, 1, "Maria Stuart wird hingerichtet. Drake versenkt im Hafen von Cadiz viele spanische Schiffe.",
     "Mary Stuart is executed. Drake sinks many Spanish ships in the harbour of Cadiz."},
    {1588, 1, "In Lissabon sammelt Spanien eine gewaltige Flotte. Ganz England ruestet sich fuer die Entscheidung auf See.",
     "In Lisbon Spain gathers a mighty fleet. All of England arms itself for the decision at sea."},
};

std::string Geschichtsdatei(const Demo& demo) {
  std::string text = "; Geschichte der Jahre, Eintraege Jahr_Seite\r\n";
  for (const Geschichtsseite& s : Geschichte) {
    // The quotes are put around the text here, so neither language's text in the table may contain
    // a double quote, which would end the entry early.
    text += ">" + std::to_string(s.Jahr) + "_" + std::to_string(s.Seite) + " \"" +
            InDemosprache(demo, s.Text, s.Englisch, " / ") + "\"\r\n";
  }
  return text;
}

// The first column is German and the second English, the order in which Flaschendatei passes them
// to InDemosprache.
const char* const Flaschentexte[17][2] = {
    {"Wer dies findet: Wir sind vor Irland gestrandet und haben Wasser fuer zehn Tage.",
     "Whoever finds this: we are stranded off Ireland and have water for ten days."},
    {"Die Heringe ziehen dieses Jahr frueh nach Sueden. Ein kluger Kaufmann kauft in Edinburgh.",
     "The herring move south early this year. A wise merchant buys in Edinburgh."},
    {"Hoert, Seeleute: In Bayonne ist Bauholz billiger als irgendwo sonst.",
     "Hear, sailors: in Bayonne timber is cheaper than anywhere else."},
    {"Ich, Jan Pietersz, verwette meine Seele, dass der Wein aus Cadiz der beste ist.",
     "I, Jan Pietersz, wager my soul that the wine of Cadiz is the best."},
    {"Die Piraten verstecken ihr Silber in einer Hoehle an der irischen Kueste.",
     "The pirates hide their silver in a cave on the Irish coast."},
    {"Meine Geliebte in La Rochelle, warte auf mich bis zum naechsten Fruehjahr.",
     "My love in La Rochelle, wait for me until the next spring."},
    {"Wer nach Algier segelt, nehme Tuch mit und bringe Gewuerze heim.",
     "Whoever sails to Algier, take cloth along and bring spices home."},
    {"Der Steuermann ist betrunken, der Kapitaen krank. Gott sei uns gnaedig.",
     "The helmsman is drunk, the captain is sick. God have mercy on us."},
    {"In London zahlt man fuer Pulver den besten Preis, seit die Spanier ruesten.",
     "In London they pay the best price for powder, since the Spaniards arm."},
    {"Eine Karte zeigt den Weg zu einem Wrack voller Zinn vor Cornwall.",
     "A map shows the way to a wreck full of tin off Cornwall."},
    {"Wir haben Land gesehen, das auf keiner Karte steht. Niemand glaubt es uns.",
     "We have seen land that is on no map. Nobody believes us."},
    {"Hier endet das Tagebuch der Morgenstern. Wer es findet, gruesse Hamburg.",
     "Here ends the log of the Morgenstern. Whoever finds it, greet Hamburg."},
    {"Die Heringsflotte ist sicher heimgekehrt. Dank sei dem Herrn.",
     "The herring fleet is safely home. Thanks be to the Lord."},
    {"Vorsicht vor Rotbart: er kreuzt zwischen Antwerpen und London.",
     "Beware of Redbeard: he cruises between Antwerp and London."},
    {"Kupfer aus Hamburg bringt in Lissabon das Doppelte.",
     "Copper from Hamburg fetches double the price in Lisbon."},
    {"Wer diese Flasche findet, soll wissen: die Welt ist rund.",
     "Whoever finds this bottle shall know: the world is round."},
    {"Die grosse Flotte der Spanier segelt bald. England, sei wachsam!",
     "The great fleet of the Spaniards sails soon. England, be on your guard!"},
};

std::string Flaschendatei(const Demo& demo) {
  std::string text = "; Flaschenpost\r\n";
  for (int i = 0; i < 17; ++i) {
    // The numbers in the file run from 1 to 17, one above the row's index, while the task sections
    // count from 0.
    text += ">" + std::to_string(i + 1) + " \"" + InDemosprache(demo, Flaschentexte[i][0], Flaschentexte[i][1], " / ") +
            "\"\r\n";
  }
  return text;
}

bool SchreibeDatendateien(Demo& demo) {
  // The chain stops at the first file that cannot be converted. Files before it have already been
  // handed to the demo, those after it are not built at all.
  return Verschluesselt(demo, "waren.txt", Warendatei()) &&
         Verschluesselt(demo, "anz_ware.txt", Bestandsdatei()) &&
         Verschluesselt(demo, "editor.txt", Editordatei) &&
         Verschluesselt(demo, "aufgaben.txt", Aufgabendatei()) &&
         Verschluesselt(demo, "aufab.txt", Aufstiegsdatei) &&
         Verschluesselt(demo, "urkunden.txt",
                        demo.sprache == Demosprache::Englisch ? UrkundendateiEnglisch : Urkundendatei) &&
         Verschluesselt(demo, "hister.txt", Geschichtsdatei(demo)) &&
         Verschluesselt(demo, "flasche.txt", Flaschendatei(demo));
}

}  // namespace

// The result is cleared first, so the two arguments must not be the same string. After a false
// return cp437 holds the part converted up to the bad character and is not to be used. An empty
// text gives an empty result and true.
bool NachCp437(const std::string& utf8, std::string& cp437) {
  cp437.clear();
  // The loop has no step of its own: NaechsterCodepunkt moves i forward by at least one byte per
  // call.
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NaechsterCodepunkt(utf8, i);
    if (c < 0x80) {
      cp437 += static_cast<char>(c);
      continue;
    }
    bool gefunden = false;
    // The search runs on after a hit, so a code point listed twice in the table would put two
    // bytes into the result.
    for (const auto& [u, b] : Cp437) {
      if (u == c) {
        cp437 += b;
        gefunden = true;
      }
    }
    // A bad UTF-8 sequence ends here too, because its marker 0xFFFFFFFF is not in the table. The
    // table is a selection: 'à' exists in code page 437 but is refused until it gets a row.
    if (!gefunden) {
      return false;
    }
  }
  return true;
}

bool ErzeugeWelt(Demo& demo) {
  Inisektionen(demo);
  // German texts, English texts and keyed files follow in this order, and the first failure ends
  // the run. What was written before, the ini sections included, stays in the demo, so a false
  // result means an incomplete installation.
  if (!SchreibeTexte(demo, false) || !SchreibeTexte(demo, true) || !SchreibeDatendateien(demo)) {
    return false;
  }
  // Writable save directories with an empty slot list.
  demo.Schreibe("SAVE/DEU/save.dat", std::string());
  demo.Schreibe("SAVE/ENG/save.dat", std::string());
  return true;
}
