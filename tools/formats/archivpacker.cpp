/*
 * Builds archives and single compressed files in memory. For an archive, the paths are packed
 * first, their directories become a sorted table without duplicates, and the entries, which name a
 * directory by its index there, are sorted by key. Only then is the data compressed and placed in
 * the entries' order. The output is assigned at the very end, so a failure leaves it unchanged and
 * only sets the reason.
 */
#include "tools/formats/archivpacker.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/archiv.h"
#include "engine/platform/archivformat.h"
#include "engine/platform/lzss.h"

namespace {

struct Eintrag {
  PackVerz verz;
  Archiveintrag e;
  // Points into the caller's list, which must outlive the entry.
  const ArchivMitglied* mitglied;
};

bool VerzKleiner(const PackVerz& a, const PackVerz& b) { return VergleichePack(a.b, b.b, 6) < 0; }

}  // namespace

bool BaueArchiv(const std::vector<ArchivMitglied>& mitglieder, std::vector<uint8_t>& aus,
                std::string& fehler) {
  std::vector<Eintrag> eintraege;
  std::vector<PackVerz> verzeichnisse;
  for (const ArchivMitglied& m : mitglieder) {
    Eintrag e{};
    if (!PackePfad(m.pfad.c_str(), e.verz, e.e.name)) {
      fehler = "name not packable: " + m.pfad;
      return false;
    }
    e.e.laenge = static_cast<uint32_t>(m.daten.size());
    e.e.datum = m.datum;
    e.e.zeit = m.zeit;
    e.mitglied = &m;
    eintraege.push_back(e);
    verzeichnisse.push_back(e.verz);
  }
  std::sort(verzeichnisse.begin(), verzeichnisse.end(), VerzKleiner);
  verzeichnisse.erase(std::unique(verzeichnisse.begin(), verzeichnisse.end(),
                                  [](const PackVerz& a, const PackVerz& b) { return !VerzKleiner(a, b) && !VerzKleiner(b, a); }),
                      verzeichnisse.end());
  // Counted after the duplicates are gone; members of the top level add their directory value like
  // the others.
  if (verzeichnisse.size() > kArchivVerzMax) {
    fehler = "more than 32 directories";
    return false;
  }
  for (Eintrag& e : eintraege) {
    // Finds an exact match, since each entry's directory was put into the table. The index must be
    // set before the sort, which sees only the Archiveintrag.
    e.e.verz = static_cast<uint8_t>(std::lower_bound(verzeichnisse.begin(), verzeichnisse.end(), e.verz, VerzKleiner) -
                                    verzeichnisse.begin());
  }
  std::sort(eintraege.begin(), eintraege.end(),
            [](const Eintrag& a, const Eintrag& b) { return VergleicheEintrag(a.e, b.e) < 0; });
  // Equal keys are neighbours after the sort, so comparing adjacent entries finds every duplicate.
  for (size_t i = 1; i < eintraege.size(); ++i) {
    if (VergleicheEintrag(eintraege[i - 1].e, eintraege[i].e) == 0) {
      fehler = "name twice: " + eintraege[i].mitglied->pfad;
      return false;
    }
  }
  std::vector<Archiveintrag> sortiert;
  std::vector<uint8_t> daten;
  // Empty entries serve to measure the directory, because the offsets count from the file's start.
  // With 100 bytes of directory and 30 bytes of first data, the offsets are 100 and 130. This
  // holds as long as the directory's size depends on the number of entries and not on their
  // contents.
  size_t kopf = BaueArchivVerzeichnis(std::vector<Archiveintrag>(eintraege.size()), verzeichnisse).size();
  for (Eintrag& e : eintraege) {
    std::vector<uint8_t> gepackt = LzssKodiereDaten(e.mitglied->daten.data(), e.mitglied->daten.size());
    e.e.offset = static_cast<uint32_t>(kopf + daten.size());
    daten.insert(daten.end(), gepackt.begin(), gepackt.end());
    sortiert.push_back(e.e);
  }
  aus = BaueArchivVerzeichnis(sortiert, verzeichnisse);
  aus.insert(aus.end(), daten.begin(), daten.end());
  return true;
}

std::vector<uint8_t> BaueEinzeldatei(const std::vector<uint8_t>& daten, uint16_t datum, uint16_t zeit) {
  std::vector<uint8_t> gepackt = LzssKodiereDaten(daten.data(), daten.size());
  Einzelkopf k;
  k.laenge = static_cast<uint32_t>(daten.size());
  k.gepackt = static_cast<uint32_t>(gepackt.size());
  k.datum = datum;
  k.zeit = zeit;
  std::vector<uint8_t> aus(kEinzKopf);
  SchreibeEinzelkopf(k, aus.data());
  aus.insert(aus.end(), gepackt.begin(), gepackt.end());
  return aus;
}

uint16_t DosDatum(int jahr, int monat, int tag) {
  // The year counts from 1980 above bit 9; month 3 and day 5 add 3 * 32 + 5 = 101.
  return static_cast<uint16_t>((jahr - 1980) << 9 | monat << 5 | tag);
}

uint16_t DosZeit(int stunde, int minute, int sekunde) {
  // Seconds are halved to fit 5 bits, so odd ones are lost: 13:30:45 gives 26624 + 960 + 22 =
  // 27606.
  return static_cast<uint16_t>(stunde << 11 | minute << 5 | sekunde / 2);
}
