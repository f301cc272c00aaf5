// The desktop icons, painted from the compiled-in berries at each size of
// the hicolor theme: a plum berry for the game, a red one in a grid cell
// for the editor, each scaled by whole pixels and centred.
//
//   art_icons <output folder>    writes <size>x<size>/apps/<name>.png
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/artwork.h"
#include "shell/screenshot.h"

namespace {

constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr uint8_t Clear = 0, GridColour = 7;

struct Picture {
  int Size;
  std::vector<uint8_t> Pixels;
};

Picture Berry(int column) {
  const Image* berry = BerryPicture(1, column);  // square, unbroken
  const int size = ImageWidth(berry);
  return {size, std::vector<uint8_t>(ImagePixels(berry), ImagePixels(berry) + size * size)};
}

// The berry in an editor cell: one pixel of grid around it.
Picture InCell(const Picture& berry) {
  Picture cell{berry.Size + 2, std::vector<uint8_t>(size_t(berry.Size + 2) * size_t(berry.Size + 2), Clear)};
  for (int y = 0; y < cell.Size; y++)
    for (int x = 0; x < cell.Size; x++) {
      const bool edge = x == 0 || y == 0 || x == cell.Size - 1 || y == cell.Size - 1;
      cell.Pixels[size_t(y * cell.Size + x)] = edge ? GridColour : berry.Pixels[size_t((y - 1) * berry.Size + x - 1)];
    }
  return cell;
}

bool WriteIcon(const Picture& picture, int size, const std::string& path) {
  const int scale = size / picture.Size, offset = (size - picture.Size * scale) / 2;
  std::vector<uint8_t> pixels(size_t(size) * size_t(size), Clear);
  for (int y = 0; y < picture.Size * scale; y++)
    for (int x = 0; x < picture.Size * scale; x++)
      pixels[size_t((offset + y) * size + offset + x)] = picture.Pixels[size_t(y / scale * picture.Size + x / scale)];
  return WriteIndexedPng(path, pixels.data(), size, size, StoredPalette, Clear);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: art_icons <output folder>\n");
    return 2;
  }
  const std::string root = argv[1];
  const Picture game = Berry(9), editor = InCell(Berry(2));
  for (int size : Sizes) {
    std::string dir = root;
    for (const std::string& part : {"/" + std::to_string(size) + "x" + std::to_string(size), std::string("/apps")}) {
      dir += part;
      mkdir(dir.c_str(), 0755);
    }
    if (!WriteIcon(game, size, dir + "/bramboberry.png") || !WriteIcon(editor, size, dir + "/bramboberry-editor.png")) {
      std::fprintf(stderr, "art_icons: cannot write into %s\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}
