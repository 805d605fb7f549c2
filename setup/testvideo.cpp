/*
 * Plays one test video with the current VideoKonfig, and shows the setup's still pictures. The
 * player gets raw pointers into the file's single List, so List must stay unchanged until playback
 * is over; each fill starts it afresh. PlayTestVideo fills the list, hands the screen to the
 * player, plays, and takes the screen back before it returns the result.
 */
#include "setup/testvideo.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/platform/videokonfig.h"
#include "video/abbruchtaste.h"
#include "video/bildschirmwechsel.h"
#include "video/video.h"

namespace {

constexpr char kDefaultSubtitle[] = "00:00:00_50,150,150_ _  __";

// What one call hands to the player; kept until the next call.
struct TestVideoList {
  TestVideoPaths paths;
  const char* names[2] = {};
  int32_t startFrames[1] = {-1};
  int32_t endFrames[1] = {-1};
  int32_t repeats[1] = {0};
  char errorText[200] = {};
  char subtitle[sizeof kDefaultSubtitle] = {};
};
TestVideoList List;

uint32_t Clock() { return HoleZeit(); }

}  // namespace

TestVideoPaths FindTestVideoPaths(const char* name) {
  TestVideoPaths paths;
  std::string dir;
  // No separator is added between directory and name; without a directory the bare name is used.
  paths.video = (FindeAnimPfad(dir) ? dir : std::string()) + name;
  // Departs: the subtitle font is looked for even without a video directory (the choice is left open), so the player never gets an unset path.
  paths.font = AnimFontPfad();
  return paths;
}

void FillTestVideoList(const char* name, int soundFlag) {
  List = TestVideoList{};
  List.paths = FindTestVideoPaths(name);
  // The pointer is taken from the string kept in List, not from a temporary, so it stays valid
  // after this function returns.
  List.names[0] = List.paths.video.c_str();
  std::memcpy(List.subtitle, kDefaultSubtitle, sizeof kDefaultSubtitle);

  NeueAnimliste(List.names, List.errorText, sizeof List.errorText);
  Animliste.Startbilder = List.startFrames;
  Animliste.Endbilder = List.endFrames;
  Animliste.Wiederholen = List.repeats;
  AnimZustand& z = Animliste.Zustand;
  z.Arbeitspuffer = Bildpuffer;
  z.TonAn = soundFlag == 1 ? 1 : 0;
  z.MsProBild = -1;
  z.Zoom = 1;
  z.Untertitel = List.subtitle;
  z.FontPfad = List.paths.font.data();
  z.Beschleuniger = VideoKonfig.Bildbeschleuniger;
  z.EinblendMs = 500;
  z.AusblendMs = 1000;
  // -1 when the linear frame buffer is forced, else 0.
  z.LfbAdresse = VideoKonfig.LinFramebufferZwang == 1 ? -1 : 0;
  SetzeFarbmodus(z, VideoKonfig.Videomodus, VideoKonfig.RGB_Tausch == 1);

  SetzeAnimZugriff(Clock, PruefeAbbruchTaste);
  Animrueckrufe.frei1 = nullptr;
  Animrueckrufe.frei2 = nullptr;
}

void ShowSetupPicture(const char* name) {
  if (LadeBild(name) != 0) FehlerAbbruch("LadeBild");
  // Loading comes first, so a missing picture aborts while the screen is still on; drawing and
  // page change then happen with it off.
  BildschirmAus();
  ZeigeBild(0);
  ZeigeSeite(0);
  SetzeMaus(160, 100);
  WarteBild(1);
  BildschirmAn();
}

int PlayTestVideo(const char* name, int soundFlag) {
  FillTestVideoList(name, soundFlag);
  UebergibBildschirm();
  WarteBild(10);
  const int result = SpieleAnim(&Animliste);
  NimmBildschirmZurueck();
  // Cleared after the player is done, so a cancelled video leaves no cancel flag set for the
  // caller.
  Abbruchflag = 0;
  return result;
}
