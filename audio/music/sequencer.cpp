/*
 * Plays up to kSongSlots merged song streams against one shared tick counter. SequencerTick lets
 * RunMidiEvents play what is due in each slot; PlayEvent decodes an event, and ChannelMessage maps
 * its channel and passes it to the message device or the FM synthesiser. A device channel has two
 * sets of values: a is what sounds, b is what the owner of a borrowed channel would have set, put
 * back when the channel returns. Calls from the program share this state with the tick, so many of
 * them switch interrupts off around their changes.
 */
#include "audio/music/sequencer.h"

#include <algorithm>
#include <cstring>

#include "audio/audio.h"
#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/monterey/monterey.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/awe_samples.h"
#include "audio/music/fmsynth.h"
#include "audio/music/midi.h"
#include "audio/music/midi_monitor.h"
#include "audio/music/midifile.h"
#include "audio/music/patchlist.h"

Song Songs[kSongSlots];
DeviceChannel Channels[kMidiChannels];
// While this is 0 SequencerTick returns at once; LoadPatchList clears it while it exchanges the
// patches.
uint8_t SequencerMayRun = 0;
// A flag, not a count: PlaySong sets it, and FreeSlot clears it once no slot has a position.
uint8_t SongsPlaying = 0;

namespace {

enum class Device { None, Messages, Fm };

Device MusicDevice() {
  // FM is asked first, so it wins even when MessageDriven is set.
  if (Config.fm) return Device::Fm;
  return MessageDriven ? Device::Messages : Device::None;
}

int32_t BiosNow() { return TicksSince(0); }

// An effective value never leaves the range of a MIDI data byte.
// Departs: a scaled value stops at 127, as a larger one sent as a data byte would be a status byte to the device.
uint8_t Scaled(int value, int scale) { return uint8_t(std::min((value * scale) >> 4, 127)); }

// Two 7-bit halves, low one first, centred on 0: the bytes 0 and 64 give 0, 127 and 127 give 8191.
int16_t BendValue(const uint8_t* d) { return int16_t((d[0] | d[1] << 7) - 8192); }

// The monitor's line of a message to the device, in its channel's row.
void TraceMessage(uint8_t kind, int channel, const uint8_t* d) {
  constexpr struct {
    uint8_t kind;
    const char* label;
  } kLabels[] = {{0x80, "OFF     "}, {0x90, "ON   \x0E  "}, {0xB0, "CTRL    "},
                 {0xC0, "PATC    "},  {0xD0, "PRES    "},    {0xE0, "WHEE    "}};
  // A note-on of velocity 0 is a note-off and is shown as one.
  if (kind == 0x90 && d[1] == 0) kind = 0x80;
  const char* label = "MIDI    ";
  // A kind without a label shows its high nibble as the fourth number, 10 for A0h; a kind with one
  // shows 0.
  int fourth = kind >> 4;
  for (const auto& l : kLabels)
    if (l.kind == kind) {
      label = l.label;
      fourth = 0;
    }
  PrintMidiTrace(channel + 2, label, channel, d[0], DataBytes(kind) > 1 ? d[1] : 0, fourth);
}

// Every message the sequencer hands to a message-driven device.
void Deliver(uint8_t status, int channel, const uint8_t* d) {
  TraceMessage(status & 0xF0, channel, d);
  SendMidiMessage(status, channel, d);
}

void Send(uint8_t status, int channel, uint8_t d1, uint8_t d2 = 0) {
  const uint8_t d[2] = {d1, d2};
  Deliver(status, channel, d);
}

void SendController(int channel, uint8_t controller, uint8_t value) { Send(0xB0, channel, controller, value); }

// The volume and expression rules of a device that takes messages: the
// channel's scale acts on one of the two controllers.
void SetVolume(int ch, uint8_t v) {
  DeviceChannel& c = Channels[ch];
  c.a[kVolume] = v;
  c.volume = v;
  // The unscaled value stays in raw, from which SetChannelVolumeScale computes again later. A
  // scale of 16 changes nothing: 100 at scale 8 becomes 50, and at 24 it would be 150 and stops at
  // 127.
  if (Config.volumeOnController7) {
    c.raw = v;
    c.volume = Scaled(v, c.scale);
  }
  SendController(ch, 7, c.volume);
}

void SetExpression(int ch, uint8_t v) {
  DeviceChannel& c = Channels[ch];
  c.a[kExpression] = v;
  c.expression = v;
  if (!Config.volumeOnController7) {
    c.raw = v;
    c.expression = Scaled(v, c.scale);
  }
  SendController(ch, 11, c.expression);
}

void SetFmBend(int ch, int16_t bend) {
  DeviceChannel& c = Channels[ch];
  c.a[kBend] = bend;
  // bendRange counts 128 to the semitone, so 256 is two semitones and leaves the bend as it is. At
  // twelve semitones, 1536, a bend of 8191 becomes 49146, which needs more than 16 bits.
  c.bendFine = int32_t(bend) * c.bendRange / 256;
  FmUpdatePitch(ch);
}

void SetFmSustain(int ch, bool on) {
  // Held notes are released only when the pedal goes from down to up, so this test must read the
  // old value before it is overwritten.
  if (!on && Channels[ch].a[kSustain]) FmReleaseHeld(ch);
  Channels[ch].a[kSustain] = on;
}

void FmControllerReset(int ch) {
  DeviceChannel& c = Channels[ch];
  c.a[kVolume] = 127;
  c.volume = c.raw = 127;
  c.a[kPan] = 64;
  c.a[kExpression] = 127;
  c.expression = Scaled(127, c.scale);
  SetFmSustain(ch, false);
  c.bendRange = 256;
  c.parameter = 0;
  // The bend comes last because SetFmBend computes with the bendRange set just above.
  SetFmBend(ch, 0);
}

// ---------------------------------------------------------------- borrowing

// The free channel whose last note lies longest back (on equal times the
// higher one); never channel 10, and only 2-9 for an MT-32.
int ChooseChannel() {
  int best = -1;
  int32_t bestAge = -1;
  for (int ch = 0; ch < kMidiChannels; ++ch) {
    // State 1 is a channel protected by controller 111, state 2 one already borrowed; neither may
    // be given out. When no channel is left the result is -1.
    if (Channels[ch].state != 0 || ch == kDrumChannel) continue;
    if (Config.mpuSynth == 1 && (ch < 1 || ch > 8)) continue;
    int32_t age = TicksSince(Channels[ch].lastNoteOn);
    if (age >= bestAge) {
      best = ch;
      bestAge = age;
    }
  }
  return best;
}

void TakeOver(int ch) {
  DeviceChannel& c = Channels[ch];
  c.state = 2;
  // The copy is made before the pedal is cleared below, so b still knows that the owner held it
  // and the return can press it again.
  std::copy(std::begin(c.a), std::end(c.a), std::begin(c.b));
  if (MusicDevice() == Device::Messages) {
    if (c.a[kSustain]) SendController(ch, 64, 0);
    c.a[kSustain] = 0;
    SendController(ch, 123, 0);
  } else if (MusicDevice() == Device::Fm) {
    SetFmSustain(ch, false);
    FmAllNotesOff(ch);
  }
}

void HandBackMessages(int ch) {
  DeviceChannel& c = Channels[ch];
  // Takes over the owner's value and tells whether the device has to hear of it. If the borrower
  // chose program 40 and the owner has 5, program 5 is sent; if both have 5, nothing is.
  auto changed = [&](ChannelParam p) {
    bool differs = c.b[p] != c.a[p];
    c.a[p] = c.b[p];
    return differs;
  };
  const std::pair<ChannelParam, uint8_t> plain[] = {{kBank, 0}, {kModulation, 1}};
  for (auto [p, controller] : plain)
    if (changed(p)) SendController(ch, controller, uint8_t(c.a[p]));
  // Volume and expression are compared without the lambda, as SetVolume and SetExpression store
  // the value themselves and send it with the channel's scale applied.
  if (c.b[kVolume] != c.a[kVolume]) SetVolume(ch, uint8_t(c.b[kVolume]));
  if (changed(kPan)) SendController(ch, 10, uint8_t(c.a[kPan]));
  if (c.b[kExpression] != c.a[kExpression]) SetExpression(ch, uint8_t(c.b[kExpression]));
  if (changed(kSustain)) SendController(ch, 64, c.a[kSustain] ? 127 : 0);
  c.a[kReverb] = c.b[kReverb];
  if (c.b[kReverb] != 0) SendController(ch, 91, uint8_t(c.a[kReverb]));
  if (changed(kChorus)) SendController(ch, 93, uint8_t(c.a[kChorus]));
  if (changed(kProgram)) Send(0xC0, ch, uint8_t(c.a[kProgram]));
  if (changed(kPressure)) Send(0xD0, ch, uint8_t(c.a[kPressure]));
  if (changed(kBend)) {
    // Turns the signed bend back into two data bytes: 0 becomes 8192, sent as 0 and 64.
    int v = c.a[kBend] + 8192;
    Send(0xE0, ch, uint8_t(v & 0x7F), uint8_t((v >> 7) & 0x7F));
  }
  c.a[kProtection] = c.b[kProtection];
}

void HandBackFm(int ch) {
  DeviceChannel& c = Channels[ch];
  c.a[kVolume] = c.b[kVolume];
  c.volume = uint8_t(c.b[kVolume]);
  c.a[kPan] = c.b[kPan];
  c.a[kProgram] = c.b[kProgram];
  c.a[kFmBank] = c.b[kFmBank];
  c.a[kProtection] = c.b[kProtection];
  if (c.b[kExpression] != c.a[kExpression]) {
    c.a[kExpression] = c.raw = uint8_t(c.b[kExpression]);
    c.expression = Scaled(c.raw, c.scale);
    FmUpdateLevels(ch);
  }
  // The pedal is not copied like the fields above: SetFmSustain must still see the borrower's
  // value to release the notes it held.
  SetFmSustain(ch, c.b[kSustain] != 0);
  if (c.b[kBend] != c.a[kBend]) SetFmBend(ch, c.b[kBend]);
}

void HandBack(int ch) {
  if (MusicDevice() == Device::Messages) HandBackMessages(ch);
  else if (MusicDevice() == Device::Fm) HandBackFm(ch);
  Channels[ch].state = 0;
}

void Unmap(Song& s, int songChannel) {
  // The map holds the device channel plus 1, so an unmapped song channel gives -1 here and nothing
  // is handed back.
  int ch = s.map[songChannel] - 1;
  s.map[songChannel] = 0;
  if (ch >= 0 && Channels[ch].state == 2) HandBack(ch);
}

void BorrowOrReturn(Song& s, int songChannel, uint8_t v) {
  if (songChannel == kDrumChannel) return;
  if (v < 64) return Unmap(s, songChannel);
  // Departs: a song channel borrowed already keeps its device channel, as a second one left the first borrowed with no song to hand it back.
  if (s.map[songChannel]) return;
  int ch = ChooseChannel();
  // With no channel free the map stays 0, and the song goes on playing on the device channel of
  // its own number.
  if (ch < 0) return;
  TakeOver(ch);
  s.map[songChannel] = uint8_t(ch + 1);
}

void FreeSlot(Song& s) {
  // Borrowed channels go back while the map still names them. The null position then marks the
  // slot free; the handle stays, as PlaySong takes the next serial number from it.
  for (int ch = 0; ch < kMidiChannels; ++ch) Unmap(s, ch);
  s.pos = nullptr;
  bool busy = false;
  for (const Song& other : Songs) busy = busy || other.pos != nullptr;
  if (!busy) SongsPlaying = 0;
}

// ---------------------------------------------------------------- loops

void LoopStart(Song& s, uint8_t v) {
  if (s.loopDepth >= kMaxLoops) return;
  // The position already lies behind this controller, so a repeat resumes at the delta time of the
  // next event. During a seek the count is 1, so that the loop is passed through once.
  s.loops[s.loopDepth++] = {uint8_t(s.seeking ? 1 : v), s.pos, s.nextTick};
}

void LoopEnd(Song& s, uint8_t v) {
  if (s.loopDepth == 0) return;
  Song::Loop& loop = s.loops[s.loopDepth - 1];
  // Departs: a loop that takes no time ends, as it would repeat inside one tick without end.
  bool empty = s.nextTick == loop.startTick;
  // A count of 0 repeats without limit. A count of 3 jumps back at the first two ends, leaving 2
  // and then 1, and goes on at the third, so the passage is heard three times. A value below 64
  // leaves the loop at once.
  if (v < 64 || empty || (loop.passes != 0 && --loop.passes == 0)) {
    --s.loopDepth;
    return;
  }
  // Time runs on while the position jumps back, so the origin moves by the length of the loop. For
  // a loop from tick 960 to 1920 it moves 960, and GetSongPosition reports 960 again.
  s.origin += s.nextTick - loop.startTick;
  loop.startTick = s.nextTick;
  s.pos = loop.resume;
}

// ---------------------------------------------------------------- messages

void ShadowController(DeviceChannel& c, uint8_t controller, uint8_t v) {
  // Only stores what the owner would have set; the device belongs to the borrower for now.
  // Controllers not listed are lost to the owner.
  switch (controller) {
    case 0: c.b[kBank] = v; break;
    case 1: c.b[kModulation] = v; break;
    case 7: c.b[kVolume] = v; break;
    case 10: c.b[kPan] = v; break;
    case 11: c.b[kExpression] = v; break;
    case 64: c.b[kSustain] = v >= 64; break;
    case 91: c.b[kReverb] = v; break;
    case 93: c.b[kChorus] = v; break;
    case 112: c.b[kProtection] = v >= 64; break;
    case 114:
      if (v < 16) c.b[kFmBank] = v;
      break;
    case 121:
      c.b[kBend] = c.b[kPressure] = c.b[kModulation] = c.b[kSustain] = 0;
      c.b[kExpression] = 127;
      break;
    default: break;
  }
}

void MessageController(int ch, uint8_t controller, uint8_t v) {
  DeviceChannel& c = Channels[ch];
  switch (controller) {
    // Controllers 7 and 11 leave here because their functions send the scaled value; falling
    // through would send the unscaled one after it.
    case 7: return SetVolume(ch, v);
    case 11: return SetExpression(ch, v);
    case 0: c.a[kBank] = v; break;
    case 1: c.a[kModulation] = v; break;
    case 10: c.a[kPan] = v; break;
    case 64: c.a[kSustain] = v >= 64; break;
    case 91: c.a[kReverb] = v; break;
    case 93: c.a[kChorus] = v; break;
    case 112: c.a[kProtection] = v >= 64; break;
    case 114:
      if (v < 16) c.a[kFmBank] = v;
      break;
    case 121:
      c.a[kBend] = c.a[kPressure] = c.a[kModulation] = c.a[kSustain] = 0;
      SendController(ch, controller, v);
      // The device puts expression back to full on controller 121, so the scaled value has to
      // follow it.
      return SetExpression(ch, 127);
    default: break;
  }
  SendController(ch, controller, v);
}

void FmController(int ch, uint8_t controller, uint8_t v) {
  DeviceChannel& c = Channels[ch];
  switch (controller) {
    case 0: c.a[kBank] = v; break;
    case 1: c.a[kModulation] = v; break;
    case 6:
      // Data entry counts only while parameter 0, the bend range, is selected through controllers
      // 101 and 100. Controller 6 with 12 gives 12 * 128 = 1536, twelve semitones; controller 38
      // fills the low 7 bits. Sounding notes follow the new range at the next bend.
      if (c.parameter == 0) c.bendRange = int16_t((c.bendRange & 0x7F) | v << 7);
      break;
    case 38:
      if (c.parameter == 0) c.bendRange = int16_t((c.bendRange & ~0x7F) | v);
      break;
    case 7:
      c.a[kVolume] = v;
      c.volume = v;
      break;
    case 10: c.a[kPan] = v; break;
    case 11:
      c.a[kExpression] = c.raw = v;
      c.expression = Scaled(v, c.scale);
      FmUpdateLevels(ch);
      break;
    case 64: SetFmSustain(ch, v >= 64); break;
    case 100: c.parameter = uint16_t((c.parameter & ~0x7F) | v); break;
    case 101: c.parameter = uint16_t((c.parameter & 0x7F) | v << 7); break;
    case 112: c.a[kProtection] = v >= 64; break;
    case 114:
      if (v < 16) c.a[kFmBank] = v;
      break;
    case 121: FmControllerReset(ch); break;
    case 123: FmAllNotesOff(ch); break;
    default: break;
  }
}

void Controller(Song& s, int songChannel, int ch, bool shadowed, uint8_t controller, uint8_t v) {
  Device device = MusicDevice();
  // The loop and position controllers belong to the song and not to a channel, so they come before
  // the tests for a device and for a borrowed channel.
  switch (controller) {
    case 116: return LoopStart(s, v);
    case 117: return LoopEnd(s, v);
    case 118:
      if (device == Device::Fm) return;
      // From here GetSongPosition counts from 0 again.
      s.origin = s.nextTick;
      if (device == Device::Messages && !shadowed) SendController(ch, controller, v);
      return;
    default: break;
  }
  if (device == Device::None) return;
  if (controller == 110) return BorrowOrReturn(s, songChannel, v);
  if (controller == 111) {
    // State 1 keeps ChooseChannel from lending this channel out.
    Channels[ch].state = v >= 64 ? 1 : 0;
    return;
  }
  if (shadowed) return ShadowController(Channels[ch], controller, v);
  if (device == Device::Messages) MessageController(ch, controller, v);
  else FmController(ch, controller, v);
}

// Notes go first to the sampled instruments where they can sound.
bool SampledFirst() { return Wave.running || Config.gravis || Config.awe; }

void NoteOn(Song& s, Device device, int ch, const uint8_t* d) {
  // Noted during a seek too, so that ChooseChannel knows which channels the skipped part of the
  // song used.
  if (d[1] > 0) Channels[ch].lastNoteOn = BiosNow();
  if (s.seeking) return;
  if (device == Device::Fm) {
    if (d[1] > 0) PlayMidiNote(d[0], ch, d[1]);
    else FmNoteRelease(d[0], ch);
    return;
  }
  // A pan of 128 leaves the choice to the patch, or to the channel when the patch has none.
  // Without a sample the result is kNoHandle and the note goes to the device.
  if (d[1] > 0 && SampledFirst() && PlaySampledNote(d[0], ch, d[1], 128) != kNoHandle) return;
  Deliver(0x90, ch, d);
}

void ShadowMessage(DeviceChannel& c, uint8_t kind, const uint8_t* d) {
  // Notes of the owner are not kept: while its channel is borrowed they stay silent.
  if (kind == 0xC0) c.b[kProgram] = d[0];
  else if (kind == 0xD0) c.b[kPressure] = d[0];
  else if (kind == 0xE0) c.b[kBend] = BendValue(d);
}

void ChannelMessage(Song& s, uint8_t status, const uint8_t* d) {
  int songChannel = status & 0x0F;
  // A map entry of 8 sends the song channel to device channel 7, counted from 0; an entry of 0
  // keeps its own number.
  int ch = s.map[songChannel] ? s.map[songChannel] - 1 : songChannel;
  // The song channel has borrowed nothing, but its device channel is lent out: its messages may
  // only change the b set.
  bool shadowed = s.map[songChannel] == 0 && Channels[ch].state == 2;
  uint8_t kind = status & 0xF0;
  if (kind == 0xB0) return Controller(s, songChannel, ch, shadowed, d[0], d[1]);
  Device device = MusicDevice();
  if (device == Device::None) return;
  DeviceChannel& c = Channels[ch];
  if (shadowed) return ShadowMessage(c, kind, d);
  bool messages = device == Device::Messages;
  switch (kind) {
    case 0x80:
      // Only notes are left out while seeking. Programs, controllers and bends still reach the
      // device, so the song starts with the right sounds.
      if (s.seeking) return;
      if (messages) Deliver(kind, ch, d);
      else FmNoteRelease(d[0], ch);
      return;
    case 0x90: return NoteOn(s, device, ch, d);
    case 0xC0: c.a[kProgram] = d[0]; break;
    case 0xD0:
      if (messages) c.a[kPressure] = d[0];
      break;
    case 0xE0:
      if (!messages) return SetFmBend(ch, BendValue(d));
      c.a[kBend] = BendValue(d);
      break;
    default: break;
  }
  if (messages) Deliver(kind, ch, d);
}

// The AWE32 takes a system-exclusive block as one message, F0h with it
// (blocks of 255 bytes or more are dropped), F7h without.
void AweSystemExclusive(uint8_t kind, const uint8_t* data, uint32_t length) {
  if (kind != 0xF0) {
    MatchAweSysEx(length, data);
    return;
  }
  if (length >= 255) return;
  uint8_t message[256] = {0xF0};
  std::memcpy(message + 1, data, length);
  MatchAweSysEx(length + 1, message);
}

// A system-exclusive block goes to the MPU-401 or the Monterey byte by
// byte, F0h with it, F7h without; the AWE32 takes it whole; other devices
// take none.
void SystemExclusive(uint8_t kind, const uint8_t* data, uint32_t length) {
  if (!MessageDriven) return;
  if (Config.awe) {
    AweSystemExclusive(kind, data, length);
  } else if (Config.mpu401) {
    // If the start byte cannot be written the block is given up, as its data would reach the
    // device without a beginning.
    if (kind == 0xF0 && !WriteMpuData(0xF0)) return;
    SendMpu401(data, int(length));
  } else if (Config.monterey) {
    const uint8_t start = 0xF0;
    if (kind == 0xF0) SendMontereyMidi(&start, 1);
    SendMontereyMidi(data, int(length));
  }
}

// The signed difference stays right when the 32-bit counter wraps: at tick 5 an event for
// FFFFFFFEh is 7 ticks late and thus due.
bool Due(const Song& s) { return int32_t(MusicTimer.globalTicks - s.nextTick) >= 0; }

// One event at the song's position; false when the song has ended.
bool PlayEvent(int slot) {
  Song& s = Songs[slot];
  uint8_t b = *s.pos;
  if (b == 0xFF) {
    uint8_t type = s.pos[1];
    s.pos += 2;
    uint32_t size = ReadVarLen(s.pos, s.pos + 4);
    if (type == 0x2F) {
      FreeSlot(s);
      return false;
    }
    // Departs: a tempo event shorter than three bytes sets no tempo, as its tempo would be read from the events after it.
    if (type == 0x51 && size >= 3) {
      uint32_t u = uint32_t(s.pos[0]) << 16 | uint32_t(s.pos[1]) << 8 | s.pos[2];
      // There is one music timer, so a tempo event in one song changes the speed of the others
      // too.
      SetTempoDivisor(TempoDivisor(u, s.ticksPerQuarter));
    }
    s.pos += size;
  } else if (b == 0xF0 || b == 0xF7) {
    ++s.pos;
    uint32_t length = ReadVarLen(s.pos, s.pos + 4);
    SystemExclusive(b, s.pos, length);
    s.pos += length;
  } else if (b > 0xF0) {
    ++s.pos;
  } else {
    // A byte below 80h is already data and belongs to the last status, which s.status keeps from
    // event to event.
    if (b & 0x80) {
      s.status = b;
      ++s.pos;
    }
    uint8_t kind = s.status & 0xF0;
    uint8_t d[2] = {s.pos[0], 0};
    s.pos += 1;
    if (kind != 0xC0 && kind != 0xD0) d[1] = *s.pos++;
    // The position must be behind the event before this call: LoopStart stores it, and LoopEnd
    // replaces it with the start of the loop.
    ChannelMessage(s, s.status, d);
  }
  return true;
}

int CurrentSlot(uint16_t handle) {
  // The low byte is the slot and the high byte a serial number. Comparing the whole handle turns
  // away one from an earlier song in the same slot.
  int slot = handle & 0xFF;
  if (slot >= kSongSlots || Songs[slot].handle != handle || !Songs[slot].pos) return -1;
  return slot;
}

}  // namespace

uint16_t TempoDivisor(uint32_t microsecondsPerQuarter, uint16_t ticksPerQuarter) {
  // Departs: a song of 0 ticks a quarter keeps the tempo, as the divisor would divide by 0.
  if (ticksPerQuarter == 0) return MusicTimer.tempoDivisor;
  // The timer chip counts about 1.19 times a microsecond, hence 119 / 100. 500000 microseconds at
  // 96 ticks a quarter give 6197, about 192 interrupts a second.
  uint64_t d = uint64_t(microsecondsPerQuarter) * 119 / (uint64_t(ticksPerQuarter) * 100);
  // Departs: the divisor is at least 1, as 0 would stop the music clock inside its interrupt.
  return uint16_t(std::clamp<uint64_t>(d, 1, 0xFFFF));
}

void RunMidiEvents(int slot, const uint8_t* pos) {
  Song& s = Songs[slot];
  s.pos = pos;
  while (s.pos) {
    // The delta time is read once, though its event may wait for many ticks: a delta of 96 is
    // added on the first call, and later calls only test whether the event is due.
    if (!s.deltaRead) {
      s.nextTick += ReadVarLen(s.pos, s.pos + 4);
      s.deltaRead = true;
    }
    if (!Due(s)) {
      // The first event that lies ahead ends the seek; all before it were played in this one run.
      s.seeking = false;
      break;
    }
    MidiTraceSeeking = s.seeking;
    // The song's end frees the slot; the run stops there.
    if (!PlayEvent(slot)) break;
    s.deltaRead = false;
  }
  MidiTraceSeeking = 0;
}

void SequencerTick() {
  if (!SongsPlaying || !SequencerMayRun) return;
  for (int slot = 0; slot < kSongSlots; ++slot)
    if (Songs[slot].pos) RunMidiEvents(slot, Songs[slot].pos);
  if (Config.awe) AweSampleEndStep();
  else if (MusicDevice() == Device::Fm) FmReleaseStep();
}

// The stream is neither copied nor measured: it must stay in memory while the song plays and must
// finish with an end event, which is what stops the reading.
uint16_t PlaySong(const uint8_t* stream, int32_t, int32_t startOffset, int32_t ticksPerQuarter) {
  // Departs: no stream gives FFFFh, as the sequencer would read through a null pointer.
  if (!stream || !StartMusicTimer()) return kNoHandle;
  DisableInterrupts();
  int slot = 0;
  while (slot < kSongSlots && Songs[slot].pos) ++slot;
  if (slot == kSongSlots) {
    EnableInterrupts();
    if (!SongsPlaying) StopMusicTimer();
    return kNoHandle;
  }
  Song& s = Songs[slot];
  // Taken before the slot is cleared, as the old handle is lost then. In slot 1 the handle 0201h
  // is followed by 0301h; after 255 the serial starts again at 0.
  uint8_t serial = uint8_t((s.handle >> 8) + 1);
  s = Song{};
  s.handle = uint16_t(serial << 8 | slot);
  s.ticksPerQuarter = uint16_t(ticksPerQuarter);
  s.pos = stream;
  // A start offset of 1000 sets the song's beginning 1000 ticks back. Its first 1000 ticks are
  // then due at once, and GetSongPosition starts at 1000.
  s.nextTick = s.origin = MusicTimer.globalTicks - uint32_t(startOffset);
  s.seeking = startOffset > 0;
  SongsPlaying = 1;
  EnableInterrupts();
  return s.handle;
}

void StopSong(uint16_t handle) {
  int slot = CurrentSlot(handle);
  if (slot < 0) return;
  // The tick must not be reading this slot while its position is taken away.
  DisableInterrupts();
  FreeSlot(Songs[slot]);
  EnableInterrupts();
  if (!SongsPlaying) StopMusicTimer();
}

int32_t GetSongPosition(uint16_t handle) {
  int slot = CurrentSlot(handle);
  if (slot < 0) return kSongEnded;
  return int32_t(MusicTimer.globalTicks - Songs[slot].origin);
}

void SetChannelVolumeScale(int channel, int scale) {
  if (channel < 0 || channel >= kMidiChannels || scale < 0 || scale >= 128) return;
  Device device = MusicDevice();
  if (device == Device::None) return;
  DeviceChannel& c = Channels[channel];
  c.scale = uint8_t(scale);
  DisableInterrupts();
  if (Config.volumeOnController7) {
    // Computed from raw and not from the last result, so changes do not add up: 100 at scale 8
    // gives 50, and back at 16 it gives 100 again.
    c.volume = Scaled(c.raw, scale);
    if (Config.mpu401 || Config.monterey) SendController(channel, 7, c.volume);
  } else {
    c.expression = Scaled(c.raw, scale);
    if (device == Device::Messages) SendController(channel, 11, c.expression);
    else FmUpdateLevels(channel);
  }
  EnableInterrupts();
}

int BorrowChannel() {
  int ch = ChooseChannel();
  // The channel is entered in no song's map, so the end of a song does not return it;
  // ReturnChannel does.
  if (ch >= 0) TakeOver(ch);
  return ch;
}

void ReturnChannel(int channel) {
  // Expects a channel from BorrowChannel, as HandBack restores the b set that TakeOver filled.
  if (channel >= 0 && channel < kMidiChannels) HandBack(channel);
}

void ResetAllControllers() {
  Device device = MusicDevice();
  if (device == Device::None) return;
  // The maps are emptied without handing channels back, as the loop below resets every device
  // channel anyway.
  for (Song& s : Songs) std::fill(std::begin(s.map), std::end(s.map), uint8_t(0));
  for (int ch = 0; ch < kMidiChannels; ++ch) {
    DeviceChannel& c = Channels[ch];
    c.state = 0;
    c.a[kProtection] = 0;
    if (device == Device::Fm) {
      FmControllerReset(ch);
      continue;
    }
    // The order matters: the bank comes before the program that makes it take effect, and 101 and
    // 100 select the bend range before 6 and 38 set it to two semitones.
    const uint8_t sequence[][3] = {{0xE0, 0, 64}, {0xB0, 121, 0}, {0xB0, 0, 0},  {0xC0, 0, 0},
                                   {0xB0, 10, 64}, {0xB0, 91, 0}, {0xB0, 93, 0}, {0xB0, 101, 0},
                                   {0xB0, 100, 0}, {0xB0, 6, 2},  {0xB0, 38, 0}};
    for (const auto& m : sequence) {
      // Interrupts are off for one message at a time, so the timer is not held up for the whole
      // sequence.
      DisableInterrupts();
      Send(m[0], ch, m[1], m[2]);
      EnableInterrupts();
    }
    DisableInterrupts();
    SetExpression(ch, 127);
    SetVolume(ch, 127);
    EnableInterrupts();
    // Send leaves the a set alone, so the values just sent are entered here by hand;
    // HandBackMessages compares against them.
    c.a[kBank] = c.a[kBend] = c.a[kPressure] = c.a[kModulation] = c.a[kProgram] = c.a[kSustain] = 0;
    c.a[kPan] = 64;
  }
}
