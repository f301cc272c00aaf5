// Pattern playback with ProTracker commands. A tick lasts 2.5 / tempo
// seconds and a row 'speed' ticks; pitch is held as a period of
// PeriodClock / frequency, so slides are in the same units as
// SoundKitSetPeriod.
#include "soundkit/player.h"

#include <algorithm>
#include <cmath>

#include "soundkit/mixer.h"

namespace {

// What a channel remembers from row to row. A note without an instrument number uses the last
// Instrument, and the speeds and depths stay for commands whose parameter is 0. Period and Volume
// are the base values; UpdateVoice adds the oscillators without storing the result here.
struct Channel {
  const Sample* Instrument = nullptr;
  double Period = 0;  // 0 while no note plays
  double TargetPeriod = 0;
  uint8_t PortaSpeed = 0;
  int Volume = 0;
  PatternEvent Event;  // this row's event
  uint8_t VibratoSpeed = 0, VibratoDepth = 0, VibratoPos = 0, VibratoWave = 0;
  uint8_t TremoloSpeed = 0, TremoloDepth = 0, TremoloPos = 0, TremoloWave = 0;
  uint8_t LoopRow = 0, LoopCount = 0;
};

}  // namespace

constexpr double MinPeriod = 8, MaxPeriod = 1 << 20;

static const Module* Song = nullptr;
static int VoiceCount = 0;
static Channel Channels[MixerVoices];
static int Speed = 6, Tempo = 125;
static int Order = 0, Row = 0, Tick = 0, RowTicks = 6;
// Commands record jumps here and EndRow carries them out, so the current row is still played to
// its end; -1 means none.
static int NextOrder = -1, NextRow = 0;  // a pending jump or break
static int LoopTo = -1;                  // a pending pattern loop
static bool PatternDelaySet = false;
// Output frames left until the next tick. The fraction is carried over, so rounding does not add
// up to a drift.
static double FramesToTick = 0;
static const Pattern* Current = nullptr;

static const Pattern EmptyPattern{};

static int OrderCount() { return std::min<int>(Le16(Song->Song + SongOrderCount), MaxPatterns); }
static uint8_t OrderEntry(int order) { return Song->Song[SongOrders + order]; }

static void ResetTiming() {
  // A header speed of 0 means 6, and a tempo below 32 means 125.
  Speed = Song->Song[SongSpeed] ? std::min<int>(Song->Song[SongSpeed], 31) : 6;
  Tempo = Song->Song[SongTempo] >= 32 ? Song->Song[SongTempo] : 125;
}

// Moves Order to the next entry that names a pattern: FE is skipped, the
// end of the list or FF starts the song over. False when nothing plays.
static bool SeekPlayableOrder() {
  // The limit on tries ends the search in a list that holds nothing but FE entries.
  for (int tries = 0; tries <= 2 * MaxPatterns; tries++) {
    if (Order >= OrderCount() || OrderEntry(Order) == 0xFF) {
      // An end mark at the very first entry, or an empty list, leaves nothing to start over with.
      if (Order == 0) return false;
      Order = 0;
      ResetTiming();
      continue;
    }
    if (OrderEntry(Order) == 0xFE) {
      Order++;
      continue;
    }
    uint8_t number = OrderEntry(Order);
    // An entry that names an absent pattern plays as empty rows, so the song keeps its length.
    const Pattern* pattern = number < MaxPatterns ? Song->Patterns[number].get() : nullptr;
    Current = pattern ? pattern : &EmptyPattern;
    return true;
  }
  return false;
}

static double NotePeriod(const Sample* instrument, uint8_t note) {
  // Note 49 plays at the instrument's own Rate; note 61, an octave higher, doubles the rate and
  // halves the period. The caller rules out a Rate of 0, which would divide by zero.
  double rate = instrument->Rate * std::pow(2.0, (note - 49) / 12.0);
  return std::clamp(PeriodClock / rate, MinPeriod, MaxPeriod);
}

static void TriggerNote(int ch) {
  Channel& c = Channels[ch];
  const PatternEvent& e = c.Event;
  // An instrument number without a note restores that instrument's volume, but the sounding sample
  // stays until the next note starts.
  if (e.Instrument && e.Instrument <= MaxInstruments && Song->Instruments[e.Instrument]) {
    c.Instrument = Song->Instruments[e.Instrument].get();
    c.Volume = c.Instrument->Volume;
  }
  if (e.Note == NoteCut) {
    c.Period = 0;
    VoiceCut(ch);
  } else if (e.Note && e.Note != NoteOff && c.Instrument && c.Instrument->Rate) {
    double period = NotePeriod(c.Instrument, e.Note);
    // With a note already playing, commands 3 and 5 make the new note a target to slide to and do
    // not restart the sample.
    bool tonePorta = e.Command == 0x3 || e.Command == 0x5;
    if (tonePorta && c.Period > 0) {
      c.TargetPeriod = period;
    } else {
      c.Period = c.TargetPeriod = period;
      // Waveform values of 4 and up keep the oscillator's phase across notes.
      if (c.VibratoWave < 4) c.VibratoPos = 0;
      if (c.TremoloWave < 4) c.TremoloPos = 0;
      // The parameter counts blocks of 256 frames: 0x12 starts at frame 4608.
      uint32_t offset = e.Command == 0x9 ? uint32_t(e.Param) << 8 : 0;
      VoiceStart(ch, c.Instrument, offset, true);
    }
  }
  // Comes last so that the row's own volume beats the instrument's.
  if (e.Volume != NoVolume) c.Volume = std::min<int>(e.Volume, 64);
}

static void SetPan(int ch, uint8_t pan) {
  // 0xA4 counts as centre; other values above 0x80 leave the pan as it was.
  if (pan == 0xA4) pan = 0x40;
  if (pan <= 0x80) VoiceSetPan(ch, pan);
}

// The part of a command that acts once, on the row's first tick.
static void RowCommand(int ch) {
  Channel& c = Channels[ch];
  uint8_t p = c.Event.Param, x = p >> 4, y = p & 15;
  switch (c.Event.Command) {
    case 0x3:
      if (p) c.PortaSpeed = p;
      break;
    case 0x4:
      if (x) c.VibratoSpeed = x;
      if (y) c.VibratoDepth = y;
      break;
    case 0x7:
      if (x) c.TremoloSpeed = x;
      if (y) c.TremoloDepth = y;
      break;
    case 0x8: SetPan(ch, p); break;
    case 0xB:
      NextOrder = p;
      NextRow = 0;
      break;
    case 0xC: c.Volume = std::min<int>(p, 64); break;
    case 0xD:
      // A jump from an earlier channel keeps its order and takes its row from here. The parameter
      // is read as two decimal digits: 0x12 means row 12.
      if (NextOrder < 0) NextOrder = Order + 1;
      NextRow = std::min(x * 10 + y, PatternRows - 1);
      break;
    case 0xE:
      switch (x) {
        case 0x1: c.Period = std::max(MinPeriod, c.Period - y); break;
        case 0x2: c.Period = std::min(MaxPeriod, c.Period + y); break;
        case 0x4: c.VibratoWave = y; break;
        case 0x6:
          // With y = 0 the row is marked as the loop's start. With y = 2 the first pass sets the
          // count to 2 and jumps, the second lowers it to 1 and jumps, the third reaches 0 and
          // goes on: three plays in total.
          if (y == 0) {
            c.LoopRow = uint8_t(Row);
          } else if (c.LoopCount == 0) {
            c.LoopCount = y;
            LoopTo = c.LoopRow;
          } else if (--c.LoopCount) {
            LoopTo = c.LoopRow;
          }
          break;
        case 0x7: c.TremoloWave = y; break;
        // Spreads 0..15 over 0..0x80: 15 gives 128 and 8 gives 68.
        case 0x8: SetPan(ch, uint8_t(y * 0x80 / 15)); break;
        case 0xA: c.Volume = std::min(64, c.Volume + y); break;
        case 0xB: c.Volume = std::max(0, c.Volume - y); break;
        case 0xC:
          // A cut at tick 0 has to happen here, because TickCommand does not run on that tick.
          if (y == 0) c.Volume = 0;
          break;
        case 0xE:
          // The row is stretched, not replayed: at speed 6, y = 2 gives 18 ticks. The first such
          // command in a row wins.
          if (!PatternDelaySet) RowTicks = Speed * (1 + y);
          PatternDelaySet = true;
          break;
      }
      break;
    case 0xF:
      // RowTicks changes too, so the new speed holds from this row on. A parameter of 0 does
      // nothing.
      if (p && p < 0x20) Speed = RowTicks = p;
      if (p >= 0x20) Tempo = p;
      break;
  }
}

static void VolumeSlide(Channel& c) {
  uint8_t x = c.Event.Param >> 4, y = c.Event.Param & 15;
  // The high digit wins if both are set: 0x35 raises the volume by 3.
  c.Volume = x ? std::min(64, c.Volume + x) : std::max(0, c.Volume - y);
}

static void TonePortamento(Channel& c) {
  // A slide needs both a sounding note and a target; the clamps below then stop it exactly on the
  // target.
  if (c.TargetPeriod <= 0 || c.Period <= 0) return;
  if (c.Period < c.TargetPeriod)
    c.Period = std::min(c.TargetPeriod, c.Period + c.PortaSpeed);
  else
    c.Period = std::max(c.TargetPeriod, c.Period - c.PortaSpeed);
}

static const uint8_t SineTable[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
                                      255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

// The waveforms of vibrato and tremolo (low 2 bits): sine, ramp down, square.
static int Oscillator(uint8_t wave, uint8_t pos) {
  int magnitude;
  switch (wave & 3) {
    case 1:
      // The value climbs from 0 to 248, jumps to -255 at position 32 and climbs back to -7. Added
      // to a period, a rising value lowers the pitch.
      magnitude = (pos & 31) * 8;
      if (pos >= 32) magnitude = 255 - magnitude;
      break;
    case 2: magnitude = 255; break;
    // Waveform 3 also lands here and plays as sine.
    default: magnitude = SineTable[pos & 31];
  }
  return pos & 32 ? -magnitude : magnitude;
}

// The part of a command that acts on the row's later ticks, and the
// tick-exact ones (note delay, cut, retrigger).
static void TickCommand(int ch) {
  Channel& c = Channels[ch];
  uint8_t p = c.Event.Param, x = p >> 4, y = p & 15;
  // Under a pattern delay Tick runs past Speed; the remainder makes the tick-exact commands act
  // again in each repeat.
  int tickInRow = Tick % Speed;
  switch (c.Event.Command) {
    case 0x1: c.Period = std::max(MinPeriod, c.Period - p); break;
    case 0x2: c.Period = std::min(MaxPeriod, c.Period + p); break;
    case 0x3: TonePortamento(c); break;
    case 0x4: c.VibratoPos = uint8_t((c.VibratoPos + c.VibratoSpeed) & 63); break;
    case 0x5:
      TonePortamento(c);
      VolumeSlide(c);
      break;
    case 0x6:
      c.VibratoPos = uint8_t((c.VibratoPos + c.VibratoSpeed) & 63);
      VolumeSlide(c);
      break;
    case 0x7: c.TremoloPos = uint8_t((c.TremoloPos + c.TremoloSpeed) & 63); break;
    case 0xA: VolumeSlide(c); break;
    case 0xE:
      // At speed 7, y = 3 restarts the sample on ticks 3 and 6.
      if (x == 0x9 && y && tickInRow % y == 0 && c.Period > 0) VoiceStart(ch, c.Instrument, 0, true);
      if (x == 0xC && tickInRow == y) c.Volume = 0;
      // The note that StartRow held back. If y is not below Speed, that tick does not come and the
      // note is not played.
      if (x == 0xD && tickInRow == y) TriggerNote(ch);
      break;
  }
}

// Pitch and volume as heard on this tick: the channel's own plus the
// oscillators and the arpeggio.
static void UpdateVoice(int ch) {
  Channel& c = Channels[ch];
  uint8_t command = c.Event.Command, p = c.Event.Param;
  // Offsets in period units: at depth 8 the sine's peak of 255 gives 255 * 8 / 128 = 15.
  int vibrato = command == 0x4 || command == 0x6 ? Oscillator(c.VibratoWave, c.VibratoPos) * c.VibratoDepth / 128 : 0;
  int tremolo = command == 0x7 ? Oscillator(c.TremoloWave, c.TremoloPos) * c.TremoloDepth / 64 : 0;
  int semitones = 0;
  if (command == 0x0 && p) {
    int phase = (Tick % Speed) % 3;
    // Parameter 0x47 cycles through 0, 4 and 7 semitones, one step per tick.
    semitones = phase == 1 ? p >> 4 : phase == 2 ? p & 15 : 0;
  }
  VoiceSetVolume(ch, uint8_t(std::clamp(c.Volume + tremolo, 0, 64)));
  if (c.Period > 0) {
    // Raising the pitch shortens the period, hence the division: 12 semitones halve it.
    double period = std::clamp((c.Period + vibrato) / std::pow(2.0, semitones / 12.0), MinPeriod, MaxPeriod);
    VoiceSetRate(ch, PeriodClock / period);
  }
}

static void StartRow() {
  PatternDelaySet = false;
  RowTicks = Speed;
  for (int ch = 0; ch < VoiceCount; ch++) {
    Channels[ch].Event = (*Current)[Row][ch];
    const PatternEvent& e = Channels[ch].Event;
    // A delay of 0 ticks is no delay: TickCommand would not see tick 0, so the note must start
    // now.
    bool delayed = e.Command == 0xE && (e.Param >> 4) == 0xD && (e.Param & 15);
    if (!delayed) TriggerNote(ch);
    // Runs after the note so that a volume or pitch command changes the values the note has just
    // set.
    RowCommand(ch);
  }
}

static void EndRow() {
  // A pattern loop beats a jump or break on the same row, and the jump is then dropped.
  if (LoopTo >= 0) {
    Row = LoopTo;
  } else if (NextOrder >= 0) {
    Order = NextOrder;
    Row = NextRow;
  } else if (++Row >= PatternRows) {
    Row = 0;
    Order++;
  }
  LoopTo = NextOrder = -1;
  NextRow = 0;
  // Also handles a jump past the end of the list, which starts the song over.
  if (!SeekPlayableOrder()) Song = nullptr;
}

static void PlayTick() {
  if (Tick == 0) StartRow();
  for (int ch = 0; ch < VoiceCount; ch++) {
    // Ticks at multiples of Speed, the first one included, are left out, so a slide acts Speed - 1
    // times per row.
    if (Tick % Speed) TickCommand(ch);
    UpdateVoice(ch);
  }
  if (++Tick >= RowTicks) {
    Tick = 0;
    EndRow();
  }
}

void PlayerStart(const Module* module, int voices) {
  // Set before the rest because ResetTiming and SeekPlayableOrder read it.
  Song = module;
  VoiceCount = std::clamp(voices, 0, MixerVoices);
  for (int ch = 0; ch < MixerVoices; ch++) Channels[ch] = Channel();
  for (int ch = 0; ch < VoiceCount; ch++) {
    // The song takes over its voices with a short fade; voices from VoiceCount up keep playing
    // what they had.
    VoiceCut(ch);
    SetPan(ch, module->Song[SongPans + ch]);
  }
  // Byte 44 scales the whole song, 0..64; players of the format read 0 as
  // full volume and cap larger values at 64.
  const uint8_t global = module->Song[SongGlobalVolume];
  MixerSetGlobalVolume(global == 0 ? 64 : global);
  Order = Row = Tick = 0;
  NextOrder = LoopTo = -1;
  // Makes the first call of PlayerNextTick play the opening tick at once.
  FramesToTick = 0;
  ResetTiming();
  if (!SeekPlayableOrder()) Song = nullptr;
}

void PlayerStop() {
  if (!Song) return;
  // Cuts whatever sounds on the song's voices, including a sample the game started there.
  for (int ch = 0; ch < VoiceCount; ch++) VoiceCut(ch);
  Song = nullptr;
}

const Module* PlayerModule() { return Song; }

int PlayerNextTick(int frames) {
  // Without a song the whole buffer is one stretch, so other sounds are still mixed.
  if (!Song) return frames;
  while (FramesToTick < 1 && Song) {
    PlayTick();
    // At 44100 frames per second, tempo 125 gives 882 frames per tick. Tempo 130 gives about
    // 848.08: rounding up to 849 leaves -0.92, which shortens the next tick.
    FramesToTick += MixerRate() * 2.5 / Tempo;
  }
  if (!Song) return frames;
  int n = int(std::min<double>(frames, std::ceil(FramesToTick)));
  FramesToTick -= n;
  return n;
}
