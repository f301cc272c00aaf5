#include "tests/faults/program_run.h"

#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/play/falling.h"
#include "game/startup.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"

const char* const EffectFileNames[12] = {"boing.wav",  "shot.wav",   "banh.wav",  "Ooh.wav",
                                         "squish.wav", "caught.wav", "bonus.wav", "life.wav",
                                         "rasp.wav",   "ready.wav",  "gover.wav", "gladness.wav"};

void GameFilesTest::SetUp() {
  HeadlessTest::SetUp();
  for (const auto& entry : std::filesystem::directory_iterator(PlayDir()))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), entry.path().filename());
  // And the two the game makes on its first run.
  WriteDefaultSettings();
  WriteDefaultHighScores();
}

void DamageFile(const std::string& name, Damage how) {
  std::vector<uint8_t> bytes = ReadFileBytes(name);
  std::mt19937 random(unsigned(std::hash<std::string>()(name)));
  switch (how) {
    case Damage::Missing: std::filesystem::remove(name); return;
    case Damage::Empty: bytes.clear(); break;
    case Damage::Truncated: bytes.resize(bytes.size() / 2); break;
    case Damage::Garbage: std::generate(bytes.begin(), bytes.end(), [&] { return uint8_t(random()); }); break;
    case Damage::Fifo:
      std::filesystem::remove(name);
      mkfifo(name.c_str(), 0644);
      return;
    case Damage::Folder:
      std::filesystem::remove(name);
      std::filesystem::create_directory(name);
      return;
  }
  WriteFileBytes(name, bytes);
}

static const std::string ExitTextFirstLine = std::string(26, ' ') + "---- SHOOTING QUIBBERY ----";

bool ProgramRun::ExitedWith0() const { return ExitedWith(0); }
bool ProgramRun::ExitedWith(int code) const { return WIFEXITED(Status) && WEXITSTATUS(Status) == code; }

bool ProgramRun::EndsWithExitText() const {
  return Lines.size() >= 12 && Lines[Lines.size() - 12] == ExitTextFirstLine;
}

std::vector<std::string> ProgramRun::Messages() const {
  return std::vector<std::string>(Lines.begin(), Lines.end() - (EndsWithExitText() ? 12 : 0));
}

std::string ProgramRun::Describe() const {
  std::ostringstream text;
  if (WIFEXITED(Status)) text << "exit code " << WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) text << "killed by signal " << WTERMSIG(Status);
  text << ", " << PlayFrames << " steps of play" << (SoundInPlay ? " with sound" : " in silence") << ", output:\n";
  for (const std::string& line : Lines) text << "  |" << line << "\n";
  return text.str();
}

// Nobody's user and group: permissions then bind the child as they bind a
// player, even when the tests run as root.
static bool DropRoot() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

void KillAtRandomMoments(int kills, const std::function<void(int)>& step, const std::function<void(int)>& afterKill,
                         bool unprivileged) {
  const auto start = std::chrono::steady_clock::now();
  std::fflush(nullptr);
  const pid_t timed = fork();
  if (timed == 0) {
    if (unprivileged && !DropRoot()) _exit(77);
    for (int i = 0; i < 10; ++i) step(i);
    _exit(0);
  }
  int timedStatus = 0;
  waitpid(timed, &timedStatus, 0);
  const auto duration = (std::chrono::steady_clock::now() - start) / 10;
  std::mt19937 random(4711);
  for (int kill = 0; kill < kills; ++kill) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      if (unprivileged && !DropRoot()) _exit(77);
      for (int i = 0;; ++i) step(i);
    }
    std::this_thread::sleep_for(duration * (random() % 4000) / 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    afterKill(kill);
  }
}

bool UnprivilegedCreateRefused() {
  const pid_t child = fork();
  if (child == 0) {
    const bool created = DropRoot() && std::fopen("created-by-nobody", "wb") != nullptr;
    _exit(created ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Probe {
  long PlayFrames;
  size_t AudioAtPlay;  // captured samples when play began
  bool SoundInPlay;
  bool GameOver;
};

// Was there anything but silence since play began?
static void ListenSincePlayBegan(Probe* probe) {
  const auto& audio = HeadlessAudio();
  for (size_t i = probe->AudioAtPlay; i < audio.size() && probe->PlayFrames > 0; ++i)
    probe->SoundInPlay = probe->SoundInPlay || audio[i] != 0;
}

// Escape, held down with the keyboard repeating, ends a game at its next
// frame of play and then quits on the title screen.
static void EscapeFrom(uint64_t retrace) {
  for (uint64_t r = retrace; r < retrace + 1500; r += 50) HeadlessAt(r, [] { HeadlessKeyDown(ScanEscape, 27); });
}

// Keys go in with long gaps: every screen empties the key buffer before it
// waits, so a key that arrives during a fade would be lost.
static void ScheduleScript(const GameScript& script, Probe* probe) {
  constexpr uint64_t Gap = 150;
  uint64_t t = Gap;
  for (char screen : script.Visits) {
    HeadlessAt(t, [screen] { HeadlessType(std::string(1, screen)); });
    HeadlessAt(t + Gap, [] { HeadlessType("X"); });
    t += 2 * Gap;
  }
  HeadlessAt(t, [] { HeadlessType("P"); });
  // Once P is in, the banana sweeps the field and the left button launches
  // the quib, until the game ends (a press on the title screen would start
  // another one); the frame phase steps only while a level is played.
  const uint64_t playFrom = t, end = script.ToGameOver ? t + 20000 : t + 700;
  HeadlessEveryFrame([&script, playFrom, end, probe, phase = FramePhase, inGame = false]() mutable {
    const uint64_t r = HeadlessRetraces();
    if (r < playFrom || r >= end || probe->GameOver) return;
    inGame = inGame || (PlayerLives[1] >= 1 && PlayerLives[1] <= 253);
    if (inGame && (PlayerLives[1] == 0 || PlayerLives[1] == 255)) {
      // The last life is lost: the name "A" for the hall of fame, then
      // Enter (a key at a time: the entry empties the buffer after each),
      // again until they have been taken; then the quit.
      probe->GameOver = true;
      HeadlessButton(0, false);
      ListenSincePlayBegan(probe);
      if (script.AtGameOver) script.AtGameOver();
      for (uint64_t at = r + 300; at < r + 1500 && !script.AtNamePrompt && !script.AtGameOver; at += 100) {
        HeadlessAt(at, [] { HeadlessType("A"); });
        HeadlessAt(at + 10, [] { HeadlessType("\r"); });
      }
      EscapeFrom(r + 1600);
      return;
    }
    HeadlessMouseTo(int(120 + r * 9 % 440), 100);
    HeadlessButton(0, r % 40 < 3 && r + 3 < end);
    if (FramePhase == phase) return;
    phase = FramePhase;
    if (probe->PlayFrames++ == 0) probe->AudioAtPlay = HeadlessAudio().size();
  });
  // The prompt waits once a new entry has no name yet, and takes keys once
  // it has faded in.
  if (script.AtNamePrompt) {
    HeadlessEveryFrame([probe, &script, at = uint64_t(0)]() mutable {
      if (!probe->GameOver || at == UINT64_MAX) return;
      const bool unnamed = std::any_of(HighScores + 1, HighScores + 11,
                                       [](const std::string& entry) { return entry.find('@') == std::string::npos; });
      if (unnamed && at == 0) at = HeadlessRetraces() + 150;
      if (at == 0 || HeadlessRetraces() < at) return;
      at = UINT64_MAX;
      script.AtNamePrompt();
    });
  }
  // Without a game over by then (or when none is waited for), Escape.
  HeadlessAt(end, [probe] {
    if (!probe->GameOver) ListenSincePlayBegan(probe);
  });
  EscapeFrom(end);
  HeadlessSetRetraceLimit(2000);
}

ProgramRun RunInChild(const std::function<void()>& program, bool unprivileged) {
  ProgramRun run;
  std::FILE* out = std::tmpfile();
  if (out == nullptr) {
    ADD_FAILURE() << "no room for the child's output";
    return run;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(fileno(out), 1);
    alarm(120);  // a last resort: the retrace limit stops a stuck program first
    if (unprivileged && !DropRoot()) _exit(77);
    program();
    _exit(99);  // never reached: the programs end through DosExit
  }
  waitpid(child, &run.Status, 0);
  std::rewind(out);
  std::string line;
  for (int c; (c = std::fgetc(out)) != EOF;) {
    if (c != '\n') {
      line += char(c);
    } else {
      run.Lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) run.Lines.push_back(line);
  std::fclose(out);
  return run;
}

ProgramRun RunWholeGame(const GameScript& script) {
  // The child reports what it saw through memory both processes share.
  Probe* probe =
      static_cast<Probe*>(mmap(nullptr, sizeof(Probe), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (probe == MAP_FAILED) {
    ADD_FAILURE() << "no shared memory for the child";
    return ProgramRun{};
  }
  *probe = Probe{};
  ProgramRun run = RunInChild(
      [&] {
        ScheduleScript(script, probe);
        GameMain();
      },
      script.Unprivileged);
  run.PlayFrames = probe->PlayFrames;
  run.SoundInPlay = probe->SoundInPlay;
  run.GameOver = probe->GameOver;
  munmap(probe, sizeof(Probe));
  return run;
}
