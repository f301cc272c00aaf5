// The game's settings and hall of fame and the editor's level file, each
// met as something other than a plain file of its own: protected, a
// folder, a FIFO, a device, a link, with a link or a folder at the
// temporary name, in a folder that cannot be written, on a full disk. For
// every file and kind: what the program reads at its start, whether its
// write lands, what it says, and what is left behind. The programs run
// without root, so that permissions bind them as they bind a player.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <tuple>

#include "game/data/highscores.h"
#include "game/data/settings.h"
#include "levels/levelfile.h"
#include "pc/dos.h"
#include "tests/faults/program_run.h"

namespace fs = std::filesystem;

namespace {

enum class Kind {
  Plain,
  ReadOnly,
  Unreadable,
  Folder,
  Fifo,
  Device,
  Link,
  LinkAtTemp,
  LinkAtTempOtherCase,
  FolderAtTemp,
  UnwritableFolder,
  DiskFull
};

struct KindCase {
  const char* Name;
  Kind What;
  bool Read;     // the program gets the file's contents
  bool Written;  // its write lands
};

const KindCase Kinds[] = {
    {"Plain0600", Kind::Plain, true, true},
    {"ReadOnly", Kind::ReadOnly, true, false},
    {"Unreadable", Kind::Unreadable, false, false},
    {"Folder", Kind::Folder, false, false},
    {"Fifo", Kind::Fifo, false, false},
    {"LinkToDevZero", Kind::Device, false, false},
    {"LinkToAFileElsewhere", Kind::Link, true, true},
    {"LinkAtTheTemporaryName", Kind::LinkAtTemp, true, true},
    {"LinkAtTheTemporaryNameInLowerCase", Kind::LinkAtTempOtherCase, true, true},
    {"FolderAtTheTemporaryName", Kind::FolderAtTemp, true, false},
    {"InAFolderThatCannotBeWritten", Kind::UnwritableFolder, true, true},
    {"DiskFull", Kind::DiskFull, true, false},
};

enum class File { Settings, HighScores, Levels };

struct FileCase {
  const char* Name;
  File Which;
  const char* FileName;
  const char* TempName;
  std::string ReadLine;                                // what the program reports reading the planted file
  std::string DefaultReadLine;                         // and on the defaults
  std::vector<std::string> ReadFailure, WriteFailure;  // what it says when reading or writing fails
};

const std::vector<std::string> MissingLevelLines = {
    "Missing level data - fatal error! Sorry - not enough data to run the game.",
    "See accompanying text file on contacting us, and downloading QVX freeware.", ""};

const FileCase Files[] = {
    {"Settings",
     File::Settings,
     "BRAMBO.INI",
     "BRM2.INI",
     "read 3 ann bob",
     "read 1 PLAYER 1 PLAYER 2",
     {"Cannot read BRAMBO.INI: the game goes on with the default settings."},
     {"Cannot write BRAMBO.INI: the settings are not saved."}},
    {"HallOfFame",
     File::HighScores,
     "BRAMBO.HI",
     "BRM2.HI",
     "read ann@99999",
     "read pib@10000",
     {"Cannot read BRAMBO.HI: the game goes on with the default hall of fame."},
     {"Cannot write BRAMBO.HI: the hall of fame is not saved."}},
    {"LevelFile", File::Levels, "BRAMBO.DAT", "BRM2.DAT", "read 7", "", MissingLevelLines, {"not saved"}},
};

constexpr uint8_t Level = 21;

// The planted contents: settings, a table and a level of the player's own.
std::vector<uint8_t> PlayersContents(File which) {
  switch (which) {
    case File::Settings: {
      const std::string text = "PLAYERS=3\r\nNAME1=ann\r\nNAME2=bob\r\n";
      return std::vector<uint8_t>(text.begin(), text.end());
    }
    case File::HighScores: {
      ReadHighScores();
      HighScores[1] = "ann@99999";
      WriteHighScores();
      return ReadFileBytes("BRAMBO.HI");
    }
    case File::Levels: {
      std::vector<uint8_t> bytes = ReadFileBytes(LevelFileName);
      bytes[size_t(Level - 1) * LevelRecordSize + 1] = 7;
      return bytes;
    }
  }
  return {};
}

// The new contents as the program writes them.
bool HoldsTheWrite(File which, const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  switch (which) {
    case File::Settings: {
      const std::string text(bytes.begin(), bytes.end());
      return text.rfind("LEVEL=", 0) == 0 && text.find("\r\nPLAYERS=5\r\n") != std::string::npos;
    }
    case File::HighScores: {
      std::string first, second;
      std::FILE* file = std::fopen(path.c_str(), "rb");
      if (file == nullptr) return false;
      ReadScrambledString(file, first);
      ReadScrambledString(file, second);
      std::fclose(file);
      return first == "ann@99999" && second == "newcomer@77777777";
    }
    case File::Levels:
      return bytes.size() > size_t(Level - 1) * LevelRecordSize + 1 &&
             bytes[size_t(Level - 1) * LevelRecordSize + 1] == 9;
  }
  return false;
}

// The disk is full from here to the end of the program: no file grows
// beyond 100 bytes (room enough for what the program says).
void FillTheDisk() {
  static std::optional<DiskFull> full;
  full.emplace(100);
}

// What the program does: starts on its file, says what it read, changes
// something and writes it back.
void RunProgram(File which, bool diskFull) {
  alarm(20);  // a program stuck on a FIFO is stuck for good
  switch (which) {
    case File::Settings:
      for (std::string& name : PlayerNames) name.clear();
      PlayerCount = 1;
      LoadDataFiles();
      DosWriteLine("read " + std::to_string(PlayerCount) + " " + PlayerNames[1] + " " + PlayerNames[2]);
      PlayerCount = 5;
      if (diskFull) FillTheDisk();
      WriteSettings();
      break;
    case File::HighScores:
      HighScores[1].clear();
      LoadDataFiles();
      DosWriteLine("read " + HighScores[1]);
      HighScores[2] = "newcomer@77777777";
      if (diskFull) FillTheDisk();
      WriteHighScores();
      break;
    case File::Levels: {
      Grid grid;
      ReadLevel(Level, grid);
      DosWriteLine("read " + std::to_string(grid[0][0].Kind));
      grid[0][0].Kind = 9;
      if (diskFull) FillTheDisk();
      DosWriteLine(SaveLevel(Level, grid) ? "saved" : "not saved");
      break;
    }
  }
  DosExit(0);
}

// Everything in the folder becomes the player's (nobody's, when the tests
// run as root), so that only the kind of file stands in the way.
void GiveToPlayer(const std::string& dir) {
  if (geteuid() != 0) return;
  lchown(dir.c_str(), 65534, 65534);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) lchown(entry.path().c_str(), 65534, 65534);
}

mode_t ModeOf(const std::string& path) {
  struct stat file;
  return stat(path.c_str(), &file) == 0 ? file.st_mode & 07777 : 0;
}

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.Name; }
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.Name; }

class HostileFileTest : public GameFilesTest, public ::testing::WithParamInterface<std::tuple<FileCase, KindCase>> {
 protected:
  void TearDown() override {
    chmod(WorkDir.c_str(), 0700);
    GameFilesTest::TearDown();
  }
};

TEST_P(HostileFileTest, ReadsWritesOrLeavesIt) {
  const FileCase& f = std::get<0>(GetParam());
  const KindCase& k = std::get<1>(GetParam());
  const std::vector<uint8_t> contents = PlayersContents(f.Which);
  const std::string name = f.FileName, temp = f.TempName;
  const std::string target = k.What == Kind::Link ? "elsewhere/players-file" : name;
  const std::string victim = "elsewhere/victim";
  fs::create_directory("elsewhere");
  WriteFileText(victim, "another file\n");
  fs::remove(name);
  mode_t mode = 0644;
  switch (k.What) {
    case Kind::Plain: mode = 0600; break;
    case Kind::ReadOnly: mode = 0444; break;
    case Kind::Unreadable: mode = 0; break;
    case Kind::Link:
      mode = 0640;
      fs::create_symlink("elsewhere/players-file", name);
      break;
    case Kind::Folder: fs::create_directory(name); break;
    case Kind::Fifo: ASSERT_EQ(mkfifo(name.c_str(), 0644), 0); break;
    case Kind::Device: fs::create_symlink("/dev/zero", name); break;
    case Kind::LinkAtTemp: fs::create_symlink(victim, temp); break;
    case Kind::LinkAtTempOtherCase: fs::create_symlink(victim, "brm2" + temp.substr(4)); break;
    case Kind::FolderAtTemp: fs::create_directory(temp); break;
    default: break;
  }
  const bool plantsAFile = k.What != Kind::Folder && k.What != Kind::Fifo && k.What != Kind::Device;
  if (plantsAFile) {
    WriteFileBytes(target, contents);
    chmod(target.c_str(), mode);
  }
  GiveToPlayer(WorkDir);
  if (k.What == Kind::UnwritableFolder) chmod(WorkDir.c_str(), 0555);

  const ProgramRun run = RunInChild([&] { RunProgram(f.Which, k.What == Kind::DiskFull); }, true);
  if (WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 77) GTEST_SKIP() << "cannot give up root";
  // A level file that cannot be read is the fatal missing-file stop.
  const bool fatal = f.Which == File::Levels && !k.Read;
  ASSERT_TRUE(run.ExitedWith(fatal ? 1 : 0)) << run.Describe();
  chmod(WorkDir.c_str(), 0700);

  std::vector<std::string> said = k.Read ? std::vector<std::string>{} : f.ReadFailure;
  if (k.Read || f.Which != File::Levels) {
    said.push_back(k.Read ? f.ReadLine : f.DefaultReadLine);
    if (!k.Written) said.insert(said.end(), f.WriteFailure.begin(), f.WriteFailure.end());
    if (k.Written && f.Which == File::Levels) said.push_back("saved");
  }
  EXPECT_EQ(run.Lines, said) << run.Describe();

  // Written where the file is, with its permissions; or left exactly as
  // it was.
  if (k.Written) {
    EXPECT_TRUE(HoldsTheWrite(f.Which, target)) << target;
    EXPECT_EQ(ModeOf(target), mode);
  } else if (plantsAFile) {
    EXPECT_EQ(ModeOf(target), mode);
    chmod(target.c_str(), 0600);  // for the look inside, when the tests run without root
    EXPECT_EQ(ReadFileBytes(target), contents);
  }
  switch (k.What) {
    case Kind::Link: EXPECT_EQ(fs::read_symlink(name), "elsewhere/players-file"); break;
    case Kind::Folder: EXPECT_TRUE(fs::is_directory(fs::symlink_status(name))); break;
    case Kind::Fifo: EXPECT_TRUE(fs::is_fifo(fs::symlink_status(name))); break;
    case Kind::Device: EXPECT_EQ(fs::read_symlink(name), "/dev/zero"); break;
    case Kind::FolderAtTemp: EXPECT_TRUE(fs::is_directory(temp)); break;
    case Kind::LinkAtTempOtherCase: EXPECT_EQ(fs::read_symlink("brm2" + temp.substr(4)), victim); break;
    default: EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name; break;
  }
  // Nothing else was touched, and no temporary file is left anywhere.
  EXPECT_EQ(ReadFileText(victim), "another file\n");
  if (k.What != Kind::FolderAtTemp) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status("elsewhere/" + temp)));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<FileCase, KindCase>>& info) {
  return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest,
                         ::testing::Combine(::testing::ValuesIn(Files), ::testing::ValuesIn(Kinds)), CaseName);

}  // namespace
