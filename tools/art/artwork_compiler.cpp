// The artwork compiler: reads the palette, the glyphs and the picture
// sheets of assets/art and writes the compiled-in picture data of one
// program as a C++ source file.
//
//   artwork_compiler game|editor <assets/art> <output.cpp>
//
// Sheets are indexed PNGs holding pictures of one size in a grid, one
// pixel of gutter between cells, read left to right and top to bottom.
// The glyphs are text pixel art; the palette is a text table.
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Doesn't return, so code after a failed check can rely on what was checked.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "artwork_compiler: %s\n", message.c_str());
  std::exit(1);
}

// Pixels holds one palette index per byte, row after row with no padding, Width * Height in all.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
};

// The stored form of a picture: width and height as 16 bits each, low byte first, two zero bytes,
// then the pixels. A 13x13 picture takes 6 + 169 = 175 bytes.
std::vector<uint8_t> Record(const Picture& picture) {
  std::vector<uint8_t> bytes = {
      uint8_t(picture.Width), uint8_t(picture.Width >> 8), uint8_t(picture.Height), uint8_t(picture.Height >> 8), 0, 0};
  bytes.insert(bytes.end(), picture.Pixels.begin(), picture.Pixels.end());
  return bytes;
}

Picture ReadIndexedPng(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) Fail("cannot open " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in a libpng call below jumps back to here, so this must come before the first read.
  // The Picture is created only after the reading is done, so such a jump doesn't skip its
  // destructor.
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(file);
    Fail(path + " is not a readable PNG");
  }
  png_init_io(png, file);
  // Packing spreads pixels of 1, 2 or 4 bits to a byte each, which lets a row be copied as Width
  // bytes. Nothing converts the indexes to colours.
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    std::fclose(file);
    Fail(path + " must be an indexed PNG in the game palette");
  }
  Picture picture;
  picture.Width = int(png_get_image_width(png, info));
  picture.Height = int(png_get_image_height(png, info));
  png_bytepp rows = png_get_rows(png, info);
  for (int y = 0; y < picture.Height; y++)
    picture.Pixels.insert(picture.Pixels.end(), rows[y], rows[y] + picture.Width);
  // The rows belong to the libpng structures, so they are copied before this frees them.
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return picture;
}

// Cells first to first + count - 1 of a sheet of width x height pictures
// laid out 'columns' to a row.
std::vector<Picture> ReadSheet(const std::string& path, int width, int height, int columns, int first, int count) {
  Picture sheet = ReadIndexedPng(path);
  int cells = first + count;
  // Rounded up to whole rows: 7 cells in 8 columns need 1 row, 121 cells in 11 columns need 11.
  int rows = (cells + columns - 1) / columns;
  // No gutter is needed after the last column or row: 11 columns of 13 pixels take 11 * 14 - 1 =
  // 153. A larger sheet is accepted.
  if (sheet.Width < columns * (width + 1) - 1 || sheet.Height < rows * (height + 1) - 1)
    Fail(path + " is too small for its " + std::to_string(cells) + " pictures of " + std::to_string(width) + "x" +
         std::to_string(height));
  std::vector<Picture> pictures;
  for (int cell = first; cell < cells; cell++) {
    Picture picture{width, height, {}};
    // The top left pixel of the cell, gutters included. In the berry sheet cell 12 is column 1 of
    // row 1, so it starts at 14, 14.
    int x0 = cell % columns * (width + 1), y0 = cell / columns * (height + 1);
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) picture.Pixels.push_back(sheet.Pixels[size_t(y0 + y) * sheet.Width + x0 + x]);
    pictures.push_back(picture);
  }
  return pictures;
}

// Glyph blocks: a line "glyph <char> <width>x<height>", then one text row
// per picture row. '.' is colour 0, '#' the stroke (15), '+' the shadow (27).
std::vector<Picture> ReadGlyphs(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  const std::map<char, uint8_t> legend = {{'.', 0}, {'#', 15}, {'+', 27}};
  std::vector<Picture> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    // Lines between the blocks that don't start a glyph are passed over.
    if (line.rfind("glyph ", 0) != 0) continue;
    Picture glyph;
    // Skips "glyph ", the character and a space to reach the size. The character itself isn't
    // stored: a glyph's place in the file decides its place in the table.
    if (std::sscanf(line.c_str() + 8, "%dx%d", &glyph.Width, &glyph.Height) != 2)
      Fail(path + ": bad glyph line '" + line + "'");
    for (int y = 0; y < glyph.Height; y++) {
      // A longer row is accepted and its extra columns are ignored.
      if (!std::getline(in, line) || int(line.size()) < glyph.Width)
        Fail(path + ": glyph '" + line + "' is short of rows or columns");
      for (int x = 0; x < glyph.Width; x++) {
        auto colour = legend.find(line[size_t(x)]);
        if (colour == legend.end()) Fail(path + ": unknown glyph pixel in '" + line + "'");
        glyph.Pixels.push_back(colour->second);
      }
    }
    glyphs.push_back(glyph);
  }
  if (glyphs.size() != 36) Fail(path + " must hold 36 glyphs");
  return glyphs;
}

// 256 lines of red, green and blue (0 to 63); '#' starts a comment.
std::vector<uint8_t> ReadPalette(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  std::vector<uint8_t> palette;
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    int value;
    // Stops at the end of the line or at the first field that isn't a number. The values simply
    // run on from line to line, and their total is checked at the end.
    while (fields >> value) {
      if (value < 0 || value > 63) Fail(path + ": intensity out of 0..63");
      palette.push_back(uint8_t(value));
    }
  }
  if (palette.size() != 768) Fail(path + " must hold 256 entries of three values");
  return palette;
}

// One byte block of the output, its records and the names given to them.
struct Block {
  std::string Name;
  std::vector<uint8_t> Bytes;
  size_t Add(const std::vector<uint8_t>& record) {  // returns its offset
    size_t offset = Bytes.size();
    Bytes.insert(Bytes.end(), record.begin(), record.end());
    return offset;
  }
};

struct Output {
  std::vector<Block> Blocks;
  // Entries keep the order of the AddPictures calls, even when a table's records are spread over
  // several blocks.
  std::map<std::string, std::vector<std::string>> Tables;  // table -> record addresses
  // Makes C++ text, not a pointer: the second berry becomes an Image cast of BerryBlock + 175.
  std::string Address(const Block& block, size_t offset) {
    return "reinterpret_cast<const Image*>(" + block.Name + " + " + std::to_string(offset) + ")";
  }
  void AddPictures(Block& block, const std::vector<Picture>& pictures, const std::string& table) {
    for (const Picture& picture : pictures) Tables[table].push_back(Address(block, block.Add(Record(picture))));
  }
};

// The declaration must bring its own array size. Lines break before every 24th value, starting
// with the first.
void WriteArray(std::ostream& out, const std::string& declaration, const std::vector<uint8_t>& bytes) {
  out << declaration << " = {";
  for (size_t i = 0; i < bytes.size(); i++) out << (i ? "," : "") << (i % 24 ? "" : "\n  ") << int(bytes[i]);
  out << "\n};\n";
}

void WriteTable(std::ostream& out, const std::string& declaration, const std::vector<std::string>& entries) {
  out << declaration << " = {\n";
  for (const std::string& entry : entries) out << "    " << entry << ",\n";
  out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it exists.
  if (argc != 4 || (std::string(argv[1]) != "game" && std::string(argv[1]) != "editor"))
    Fail("usage: artwork_compiler game|editor <assets/art> <output.cpp>");
  const bool game = std::string(argv[1]) == "game";
  const std::string dir = std::string(argv[2]) + "/";

  // The storage order of the game; the editor keeps only the glyphs, the
  // 121 berry pictures, the palette and the fifteen bananas.
  Output output;
  Block first{"FirstBlock", {}}, berries{"BerryBlock", {}}, second{"SecondBlock", {}};
  const std::string icons = dir + "icons.png";
  if (game) {
    output.AddPictures(first, ReadSheet(dir + "panel.png", 55, 200, 1, 0, 1), "Panel");
    // The icon sheet is read in three parts, cells 0 to 3, 4 to 6 and 7, because other pictures
    // are stored between them. The Icons table still ends up in sheet order.
    output.AddPictures(first, ReadSheet(icons, 13, 13, 8, 0, 4), "Icons");
  }
  output.AddPictures(first, ReadGlyphs(dir + "glyphs.txt"), "SmallGlyphTable");
  // These fill entries 0 to 120 of PictureTable. The three banana sheets below add five each, so
  // the normal ones start at 121, the stretched at 126 and the laser ones at 131. The order of
  // these calls fixes those indexes for the game and the editor alike.
  output.AddPictures(berries, ReadSheet(dir + "berries.png", 13, 13, 11, 0, 121), "PictureTable");
  const std::vector<uint8_t> palette = ReadPalette(dir + "palette.txt");
  if (game) {
    output.AddPictures(second, ReadSheet(dir + "title.png", 314, 50, 1, 0, 1), "Title");
    output.AddPictures(second, ReadSheet(dir + "sides.png", 46, 146, 2, 0, 2), "Sides");
  }
  output.AddPictures(second, ReadSheet(dir + "bananas_normal.png", 41, 13, 1, 0, 5), "PictureTable");
  output.AddPictures(second, ReadSheet(dir + "bananas_stretched.png", 82, 13, 1, 0, 5), "PictureTable");
  output.AddPictures(second, ReadSheet(dir + "bananas_laser.png", 41, 13, 1, 0, 5), "PictureTable");
  if (game) {
    output.AddPictures(second, ReadSheet(dir + "quib.png", 7, 7, 1, 0, 1), "Quib");
    output.AddPictures(second, ReadSheet(icons, 13, 13, 8, 4, 3), "Icons");
    output.AddPictures(second, ReadSheet(dir + "fizz.png", 27, 23, 1, 0, 1), "Fizz");
    output.AddPictures(second, ReadSheet(icons, 13, 13, 8, 7, 1), "Icons");
    // The bananas whose ends catch, after everything the DOS game stored.
    for (const std::string look : {"normal", "stretched", "laser"}) {
      const int width = look == "stretched" ? 82 : 41;
      output.AddPictures(second, ReadSheet(dir + "bananas_" + look + "_rules2.png", width, 13, 1, 0, 5),
                         "CatchingBananaTable");
    }
  }

  std::ofstream out(argv[3]);
  out << "// Generated by tools/art/artwork_compiler from assets/art: edit those.\n"
         "#include \"gfx/artwork.h\"\n\nnamespace {\n";
  WriteArray(out, "const uint8_t FirstBlock[" + std::to_string(first.Bytes.size()) + "]", first.Bytes);
  out << "// The second block: the 121 berry pictures, the palette, then the rest.\n";
  WriteArray(out, "const uint8_t BerryBlock[" + std::to_string(berries.Bytes.size()) + "]", berries.Bytes);
  out << "}  // namespace\n\n";
  // A const object at namespace scope is private to its source file unless declared extern, so
  // what other files use carries the word and the blocks don't.
  WriteArray(out, "extern const uint8_t StoredPalette[768]", palette);
  out << "\nnamespace {\n";
  WriteArray(out, "const uint8_t SecondBlock[" + std::to_string(second.Bytes.size()) + "]", second.Bytes);
  out << "}  // namespace\n\n";
  WriteTable(out, "extern const Image* const SmallGlyphTable[36]", output.Tables["SmallGlyphTable"]);
  // The size is 121 berries plus 15 bananas. The compiler refuses more entries than the size, but
  // fills up missing ones with null pointers, so a change to the sheets must change the number
  // too.
  WriteTable(out, "extern const Image* const PictureTable[136]", output.Tables["PictureTable"]);
  if (game) {
    std::vector<std::string> icon = output.Tables["Icons"];
    // Gadgets count from 1: sheet cell 0 becomes GadgetIcons[1], and the null in front brings the
    // eight icons to nine entries.
    icon.insert(icon.begin(), "nullptr");
    out << "extern const Image* const PanelPicture = " << output.Tables["Panel"][0] << ";\n";
    WriteTable(out, "extern const Image* const GadgetIcons[9]", icon);
    out << "extern const Image* const TitlePicture = " << output.Tables["Title"][0] << ";\n";
    WriteTable(out, "extern const Image* const TitleSidePictures[2]", output.Tables["Sides"]);
    out << "extern const Image* const QuibPicture = " << output.Tables["Quib"][0] << ";\n";
    out << "extern const Image* const FizzPicture = " << output.Tables["Fizz"][0] << ";\n";
    WriteTable(out, "extern const Image* const CatchingBananaTable[15]", output.Tables["CatchingBananaTable"]);
  }
  // A stream stays failed once an operation on it fails, so this one test also covers the opening
  // and the writes before it.
  if (!out) Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
