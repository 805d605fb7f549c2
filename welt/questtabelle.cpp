// The quest file table of a new game and the quest balance.
#include "welt/questtabelle.h"

#include <cstdio>
#include <cstring>

#include "welt/einstellungen.h"

namespace {

// A quest number and the stem its two file names are built from; at most eight characters of the
// stem count.
struct Stamm {
  int Quest;
  const char* Name;
};

// The story quests 0-31, the place and event scripts 100-143 and the
// episodes 151-163.
constexpr Stamm Staemme[] = {
    {0, "quest059"},   {1, "quest060"},   {2, "quest061"},   {3, "quest077"},   {4, "quest065"},
    {5, "quest067"},   {6, "quest069"},   {7, "quest801"},   {8, "quest082"},   {9, "quest079"},
    {10, "quest085"},  {11, "quest086"},  {12, "quest058"},  {13, "quest062"},  {14, "quest063"},
    {15, "quest064"},  {16, "quest066"},  {17, "quest068"},  {18, "quest070"},  {19, "quest071"},
    {20, "quest072"},  {21, "quest073"},  {22, "quest074"},  {23, "quest075"},  {24, "quest076"},
    {25, "quest078"},  {26, "quest080"},  {27, "quest081"},  {28, "quest083"},  {29, "quest084"},
    {30, "quest087"},  {31, "quest722"},  {100, "mfm00002"}, {101, "mfm00001"}, {105, "wirt0001"},
    {110, "kerker01"}, {111, "haendl01"}, {112, "gaeste11"}, {113, "gaeste21"}, {114, "gesandt1"},
    {115, "rathaus1"}, {116, "vorraum1"}, {117, "werft001"}, {118, "kirche"},   {119, "bestechu"},
    {120, "bedenken"}, {121, "huette"},   {122, "geldw"},    {123, "schiffve"}, {124, "orakel"},
    {125, "kapitaen"}, {126, "zufh"},     {127, "zufk"},     {128, "kapitaep"}, {129, "manufw"},
    {130, "bewekap"},  {131, "seelirl"},  {132, "irlfirst"}, {133, "s_in_k"},   {134, "gd_1"},
    {135, "pestlaut"}, {136, "kajuete1"}, {137, "kajuete2"}, {138, "mer_adv"},  {139, "nachr"},
    {140, "tribunal"}, {141, "freikerk"}, {142, "umbauhi"},  {143, "pricoun"},  {151, "kroenx02"},
    {152, "aufnax03"}, {153, "erofnx04"}, {154, "gesa1x06"}, {155, "kriegx07"}, {156, "gbtagx08"},
    {157, "kaperx09"}, {158, "exkomx10"}, {159, "wechsx11"}, {160, "gesa0x12"}, {161, "glnotx13"},
    {162, "adelgx14"}, {163, "sekrtx15"},
};

}  // namespace

// Writes only the two names and leaves `Nummer` alone; a quest number outside 0-199 is ignored.
// The cut to 8 characters makes the result fit exactly: 8, the 4 of the extension and the zero are
// the 13 bytes of each field.
void SetzeQuestdateien(int quest, const char* stamm) {
  if (quest < 0 || quest >= AnzahlQuests) return;
  QuesttabellenEintrag& e = Questtabelle[quest];
  std::snprintf(e.Logikdatei, sizeof e.Logikdatei, "%.8s.lgk", stamm);
  std::snprintf(e.Textdatei, sizeof e.Textdatei, "%.8s.asc", stamm);
}

void InitQuestTabelle() {
  // The whole table is reset before any name goes in, since assigning an entry also empties its
  // file names. Entries from 150 on get the number 0, so episode 151 has the file kroenx02.lgk but
  // `Nummer` 0.
  for (int i = 0; i < AnzahlQuests; ++i) Questtabelle[i] = QuesttabellenEintrag{i < 150 ? i : 0, {}, {}};
  for (const Stamm& s : Staemme) SetzeQuestdateien(s.Quest, s.Name);
}

// The third field is carried over the memset by hand. `QuestBilanz` is a reference into
// `Einstellungen`, and `sizeof` gives the 84 bytes of the record, so the settings around it stay
// as they are.
void LoescheQuestBilanz() {
  const int32_t frei = QuestBilanz.Reserve8;
  std::memset(&QuestBilanz, 0, sizeof QuestBilanz);
  QuestBilanz.Reserve8 = frei;
}
