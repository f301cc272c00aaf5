/*
 * Builds a level file with predictable cells, starts the editor on it and reads back what it did.
 * The same FixtureCell formula fills the file and checks EditGrid, so a level loaded from the
 * wrong place shows up. Key helpers schedule input ahead of the pass that consumes it. Screen
 * helpers compare VGA memory with text drawn by the program's own font code, or look for the
 * pointer in a saved PNG.
 */
#include "tests/editor/editor_fixture.h"

#include <png.h>

#include <cstring>

#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "pc/vga.h"

// Level 21, column 0, row 0 gives Kind 9, Status 1 and Hits 15. Kind and Status repeat every 12
// levels but Hits every 19, so levels less than 228 apart differ in every cell. Gadget stays 0
// because the file has no byte for it.
BerryCell FixtureCell(int level, int column, int row) {
  const int i = row * GridColumns + column;
  return BerryCell{uint8_t((level + i) % 12), 0, uint8_t((level + i) % 4), uint8_t(1 + (7 * level + i) % 19)};
}

static uint8_t FixtureHeader(int level) { return uint8_t(0x80 + level); }

// Levels count from 1, and cells follow the header byte row by row. With 541-byte records, level 2
// starts its cells at 541 + 1 = 542.
size_t CellOffset(int level, int column, int row) {
  return size_t(level - 1) * LevelRecordSize + 1 + 3 * size_t(row * GridColumns + column);
}

std::vector<uint8_t> LevelFileFixture() {
  std::vector<uint8_t> bytes(size_t(LevelCount) * LevelRecordSize);
  for (int level = 1; level <= LevelCount; ++level) {
    bytes[size_t(level - 1) * LevelRecordSize] = FixtureHeader(level);
    for (int column = 0; column < GridColumns; ++column) {
      for (int row = 0; row < GridRows; ++row) {
        const BerryCell cell = FixtureCell(level, column, row);
        const size_t at = CellOffset(level, column, row);
        bytes[at] = cell.Kind;
        bytes[at + 1] = cell.Status;
        bytes[at + 2] = cell.Hits;
      }
    }
  }
  return bytes;
}

bool SameCell(const BerryCell& a, const BerryCell& b) {
  return a.Kind == b.Kind && a.Gadget == b.Gadget && a.Status == b.Status && a.Hits == b.Hits;
}

bool GridIsFixtureLevel(int level) {
  for (int column = 0; column < GridColumns; ++column)
    for (int row = 0; row < GridRows; ++row)
      if (!SameCell(EditGrid[column][row], FixtureCell(level, column, row))) return false;
  return true;
}

void EditorTest::SetUp() {
  HeadlessTest::SetUp();
  HeadlessSetRetraceLimit(2000);
  WriteFileBytes(LevelFileName, LevelFileFixture());
  // The clipboard is zero when the program starts; tests share one process.
  ClearClipboard();
}

void EditorTest::StartEditor(const std::vector<std::string>& parameters) {
  std::vector<std::string> words = {"leveledit"};
  words.insert(words.end(), parameters.begin(), parameters.end());
  std::vector<char*> argv;
  // Pointers are taken only once words is complete, since a growing vector could move its strings.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  EditorStartUp(int(words.size()), argv.data());
}

void EditorTest::Passes(int count) {
  for (int i = 0; i < count; ++i) EditorMainLoopPass();
}

void EditorTest::TypeSlowly(const std::string& text) {
  uint64_t at = HeadlessRetraces() + 3;
  for (char c : text) {
    // The character is captured by value because the callback runs after this loop has ended.
    HeadlessAt(at, [c] { HeadlessType(std::string(1, c)); });
    at += 2;
  }
}

void EditorTest::LoadByDialog(const std::string& entry, char key) {
  HeadlessType(std::string(1, key));
  // Scheduled before the pass, because the dialog reads its entry inside EditorMainLoopPass.
  TypeSlowly(entry + "\r");
  EditorMainLoopPass();
}

std::vector<uint8_t> ScreenArea(int x, int y, int width, int height) {
  std::vector<uint8_t> pixels;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) pixels.push_back(VgaMemory()[row * ScreenWidth + column]);
  return pixels;
}

// Draws into the live screen, so the whole of it is saved first and put back; this also undoes
// text that runs outside the rectangle.
std::vector<uint8_t> TextsOnBlack(int x, int y, int width, int height, const std::vector<PlacedText>& texts) {
  std::vector<uint8_t> saved(VgaMemory(), VgaMemory() + ScreenWidth * ScreenHeight);
  FillBox(int16_t(x), int16_t(y), int16_t(width), int16_t(height), 0);
  for (const PlacedText& text : texts) DrawSmallText(int16_t(text.X), uint8_t(text.Y), text.Text);
  std::vector<uint8_t> pixels = ScreenArea(x, y, width, height);
  std::memcpy(VgaMemory(), saved.data(), saved.size());
  return pixels;
}

bool PointerShownAt(const std::string& workDir, int x, int y) {
  const std::string path = workDir + "/shown.png";
  if (!HeadlessSaveScreen(path)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which the index in the lambda below relies on.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  auto is = [&](int px, int py, uint8_t value) {
    const uint8_t* pixel = &rgb[3 * (size_t(py) * image.width + size_t(px))];
    return pixel[0] == value && pixel[1] == value && pixel[2] == value;
  };
  // The arrow's left edge: a black outline with a white stroke beside it.
  for (int row = 0; row <= 8; ++row)
    if (!is(x, y + row, 0)) return false;
  for (int row = 2; row <= 8; ++row)
    if (!is(x + 1, y + row, 255)) return false;
  return true;
}
