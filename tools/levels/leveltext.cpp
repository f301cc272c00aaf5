#include "tools/levels/leveltext.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

// Each line starts with '#', so ParseLevelText skips the legend when a written text is read again.
static const char* const Legend =
    "# SHOOTING BRAMBOBERRY levels, compiled into BRAMBO.DAT by leveltool.\n"
    "#\n"
    "# Each level: a line LEVEL n  PASSWORD XXXXXXXX  HEADER h  NAME working title\n"
    "# (HEADER is the record's header byte, NAME is for us only), then ten rows,\n"
    "# top to bottom, of eighteen cells, left to right. A cell is\n"
    "#   kind    . empty, 1-9, A (10), B (11): the berry colour\n"
    "#   status  P perm, E explode, D dec-exp, I inc-exp\n"
    "#   hits    two digits, written for D and I (and wherever they are not 0)\n"
    "# so 3E is an exploding berry of colour 3, BP a wall, 7D05 a berry that\n"
    "# takes five hits counting its colour down, . an empty cell. Walls are\n"
    "# grey (B) and nothing else ever is: no other berry is B or turns B as\n"
    "# it counts (leveltool check tells). Any other byte values are written\n"
    "# $KKSSHH (kind, status, hits in hex).\n";

// A letter's position is its value in the cell: 'A' is kind 10 and 'D' status 2. CellToken indexes
// these strings and ParseToken searches them, so a change of order changes the meaning of existing
// texts.
static const char KindLetters[] = ".123456789AB";
static const char StatusLetters[] = "PEDI";

// Picks the shortest form that loses nothing of kind, status and hits. The range test comes first
// because the later branches index the letter strings with these values.
static std::string CellToken(const BerryCell& cell) {
  char token[16];
  if (cell.Kind > 11 || cell.Status > 3) {
    std::snprintf(token, sizeof token, "$%02X%02X%02X", cell.Kind, cell.Status, cell.Hits);
  } else if (cell.Kind == 0 && cell.Status == StatusPerm && cell.Hits == 0) {
    // Only a wholly plain empty cell becomes a dot; kind 0 with another status or with hits keeps
    // its letters, such as .E, so that nothing is lost.
    return ".";
  } else if (cell.Hits != 0 || cell.Status == StatusDecExp || cell.Status == StatusIncExp) {
    // Two digits are a minimum: 5 hits give 7D05, but 255 give 7D255, the longest token of this
    // form that ParseToken takes.
    std::snprintf(token, sizeof token, "%c%c%02d", KindLetters[cell.Kind], StatusLetters[cell.Status], cell.Hits);
  } else {
    std::snprintf(token, sizeof token, "%c%c", KindLetters[cell.Kind], StatusLetters[cell.Status]);
  }
  return token;
}

// Takes capitals only, as CellToken writes them; -1 marks any other character.
static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The token must not be empty, which reading with >> guarantees. On false the cell may already be
// partly set.
static bool ParseToken(const std::string& token, BerryCell& cell) {
  cell = BerryCell{};
  // A '$' token of any other length falls through and fails below, since '$' is no kind letter.
  if (token.size() == 7 && token[0] == '$') {
    int values[3];
    for (int i = 0; i < 3; ++i) {
      const int high = HexDigit(token[1 + 2 * i]), low = HexDigit(token[2 + 2 * i]);
      if (high < 0 || low < 0) return false;
      values[i] = high * 16 + low;
    }
    // $0C0105 gives kind 12, status 1, hits 5. The second field of the cell has no place in the
    // text and is set to 0.
    cell = BerryCell{uint8_t(values[0]), 0, uint8_t(values[1]), uint8_t(values[2])};
    return true;
  }
  const std::string kinds = KindLetters, statuses = StatusLetters;
  const size_t kind = kinds.find(token[0]);
  if (kind == std::string::npos) return false;
  cell.Kind = uint8_t(kind);
  // Only the dot may stand alone; a berry without a status letter is refused.
  if (token.size() == 1) return kind == 0;
  const size_t status = statuses.find(token[1]);
  // Five characters leave at most three digits, so hits can reach 999 and not overflow before the
  // byte range is tested. The digits may be missing: 7D reads as 0 hits.
  if (status == std::string::npos || token.size() > 5) return false;
  cell.Status = uint8_t(status);
  int hits = 0;
  for (size_t i = 2; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    hits = hits * 10 + (token[i] - '0');
  }
  if (hits > 255) return false;
  cell.Hits = uint8_t(hits);
  return true;
}

static bool ValidPassword(const std::string& word) {
  if (word.size() != 8) return false;
  for (char c : word)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// "LEVEL n  PASSWORD w  HEADER h  NAME rest of the line"
static bool ParseHeaderLine(const std::string& line, LevelText& level) {
  // Reads word by word, so the amount of blank space between the fields does not matter, but their
  // order does.
  std::istringstream in(line);
  std::string word, password;
  int header = -1;
  if (!(in >> word >> level.Number) || word != "LEVEL") return false;
  if (!(in >> word >> password) || word != "PASSWORD") return false;
  if (!(in >> word >> header) || word != "HEADER" || header < 0 || header > 255) return false;
  // The dashes of NoPassword are accepted here so that a text with unknown passwords can still be
  // read and compiled; WritePasswordTable is stricter.
  if (password != NoPassword && !ValidPassword(password)) return false;
  level.Password = password;
  level.Header = uint8_t(header);
  if (in >> word) {
    if (word != "NAME") return false;
    // Skips the blanks after NAME, then takes the rest of the line, inner spaces included.
    std::getline(in >> std::ws, level.Name);
  }
  return true;
}

bool ParseLevelText(const std::string& text, std::vector<LevelText>& levels, std::string& error) {
  levels.clear();
  std::istringstream in(text);
  std::string line;
  // row tells what the next line must be: GridRows means a level header, anything less is the grid
  // row to fill. Starting at GridRows makes the first line a header.
  int lineNumber = 0, row = GridRows;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    // Lets texts with CR LF line ends through, since callers read the file in binary mode.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines may stand anywhere, even between the rows of a grid. A '#' counts only as the
    // very first character.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    if (row == GridRows) {
      LevelText level;
      if (!ParseHeaderLine(line, level)) return fail("expected LEVEL n  PASSWORD XXXXXXXX  HEADER h");
      // Numbers must run 1, 2, 3 without gaps, so level n is always at index n - 1; the contact
      // sheet and the record order rely on this.
      if (level.Number != int(levels.size()) + 1) return fail("expected level " + std::to_string(levels.size() + 1));
      levels.push_back(level);
      row = 0;
      continue;
    }
    std::istringstream cells(line);
    std::string token;
    int column = 0;
    while (cells >> token) {
      // Tested before the token is parsed, as an 19th cell would be stored outside the grid.
      if (column == GridColumns) return fail("more than 18 cells in a row");
      if (!ParseToken(token, levels.back().Cells[column][row])) return fail("bad cell '" + token + "'");
      ++column;
    }
    if (column < GridColumns) return fail("fewer than 18 cells in a row");
    ++row;
  }
  // Catches a text that ends in the middle of a level. A text with no levels at all passes.
  if (row != GridRows) return fail("level " + std::to_string(levels.size()) + " has fewer than 10 rows");
  return true;
}

std::string WriteLevelText(const std::vector<LevelText>& levels) {
  std::string text = Legend;
  for (const LevelText& level : levels) {
    text += "\nLEVEL " + std::to_string(level.Number) + "  PASSWORD " + level.Password + "  HEADER " +
            std::to_string(level.Header);
    if (!level.Name.empty()) text += "  NAME " + level.Name;
    text += "\n";
    for (int row = 0; row < GridRows; ++row) {
      std::string line;
      for (int column = 0; column < GridColumns; ++column) {
        std::string token = CellToken(level.Cells[column][row]);
        // Pads to four characters so that the columns line up; max keeps longer tokens from being
        // cut. The last cell gets no padding, which avoids blanks at the line's end.
        if (column < GridColumns - 1) token.resize(std::max<size_t>(token.size(), 4), ' ');
        line += token + (column < GridColumns - 1 ? " " : "");
      }
      text += line + "\n";
    }
  }
  return text;
}

// A record is the header byte followed by the encoded cells. The level's number is not stored; its
// place in the file stands for it, level 3 starting at 2 * LevelRecordSize.
std::vector<uint8_t> CompileLevels(const std::vector<LevelText>& levels) {
  std::vector<uint8_t> file(levels.size() * LevelRecordSize);
  for (size_t i = 0; i < levels.size(); ++i) {
    uint8_t* record = &file[i * LevelRecordSize];
    record[0] = levels[i].Header;
    EncodeLevelCells(levels[i].Cells, record + 1);
  }
  return file;
}

bool DecompileLevels(const std::vector<uint8_t>& file, const std::vector<LevelText>& reference,
                     std::vector<LevelText>& levels, std::string& error) {
  if (file.size() % LevelRecordSize != 0) {
    error = "the file does not end on a record boundary (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  // Clears whatever levels held, so it must not be the same vector as reference.
  levels.assign(file.size() / LevelRecordSize, LevelText{});
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelText& level = levels[i];
    level.Number = int(i) + 1;
    // The reference is matched by position, not by content. With 5 records and 3 reference levels,
    // levels 4 and 5 get NoPassword and an empty name.
    level.Password = i < reference.size() ? reference[i].Password : NoPassword;
    if (i < reference.size()) level.Name = reference[i].Name;
    level.Header = file[i * LevelRecordSize];
    DecodeLevelCells(&file[i * LevelRecordSize + 1], level.Cells);
  }
  return true;
}

bool WritePasswordTable(const std::vector<LevelText>& levels, std::string& source, std::string& error) {
  if (levels.size() != size_t(LevelCount)) {
    error = "the game needs " + std::to_string(LevelCount) + " levels, the text has " + std::to_string(levels.size());
    return false;
  }
  std::set<std::string> seen;
  // The empty first entry takes index 0, so the password of level n is at index n.
  source =
      "// Made by leveltool from assets/levels/levels.txt: edit the passwords there.\n"
      "#include \"game/data/passwords.h\"\n\n"
      "const char* const LevelPasswords[81] = {\n"
      "    \"\",\n";
  for (const LevelText& level : levels) {
    if (!ValidPassword(level.Password)) {
      error = "level " + std::to_string(level.Number) + " has no password of eight letters";
      return false;
    }
    // insert reports false in second when the word is already in the set, which finds a repeat at
    // the later of the two levels.
    if (!seen.insert(level.Password).second) {
      error = "level " + std::to_string(level.Number) + " repeats the password " + level.Password;
      return false;
    }
    source += "    \"" + level.Password + "\",  // " + std::to_string(level.Number) + "\n";
  }
  source += "};\n";
  return true;
}
