// The compiled-in artwork: every table holds pictures of the right sizes in
// the stored order, the palette follows its ramps, solid pictures stay
// above colour 15 and the editor carries the game's shared records.
#include "gfx/artwork.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

extern const Image* const EditorSmallGlyphTable[36];
extern const Image* const EditorPictureTable[136];
extern const uint8_t EditorStoredPalette[768];

namespace {

struct Size {
  int Width, Height;
};

void ExpectSize(const Image* image, Size size, const std::string& what) {
  ASSERT_NE(image, nullptr) << what;
  EXPECT_EQ(ImageWidth(image), size.Width) << what;
  EXPECT_EQ(ImageHeight(image), size.Height) << what;
  EXPECT_EQ(ImageBytes(image)[4] | ImageBytes(image)[5], 0) << what << ": reserved word";
}

// Records stored back to back: each starts where the one before ends.
void ExpectPacked(const std::vector<const Image*>& records, const std::string& what) {
  for (size_t i = 1; i < records.size(); i++) {
    const Image* before = records[i - 1];
    EXPECT_EQ(ImageBytes(records[i]), ImageBytes(before) + ImageSize(ImageWidth(before), ImageHeight(before)))
        << what << ", record " << i;
  }
}

std::vector<const Image*> Range(const Image* const* table, int first, int count) {
  return std::vector<const Image*>(table + first, table + first + count);
}

// Glyph sizes by character, A to Z then 0 to 9.
Size GlyphSize(char ch) {
  if (std::strchr("ACEFMNORSUVWXZ", ch)) return {6, 6};
  if (std::strchr("BDHGPQY023456789", ch)) return {6, 9};
  switch (ch) {
    case 'I': return {2, 8};
    case 'J': return {2, 11};
    case 'K': return {5, 9};
    case 'T': return {4, 9};
    default: return {2, 9};  // L and 1
  }
}

TEST(Artwork, TablesHoldPicturesOfTheirSizes) {
  const char* characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int i = 0; i < 36; i++)
    ExpectSize(SmallGlyphTable[i], GlyphSize(characters[i]), std::string("glyph ") + characters[i]);
  for (int i = 0; i < 121; i++) ExpectSize(PictureTable[i], {13, 13}, "berry picture " + std::to_string(i));
  for (int bend = 1; bend <= 5; bend++) {
    ExpectSize(BananaPicture(0, bend), {41, 13}, "normal banana");
    ExpectSize(BananaPicture(1, bend), {82, 13}, "stretched banana");
    ExpectSize(BananaPicture(2, bend), {41, 13}, "laser banana");
    ExpectSize(CatchingBananaTable[bend - 1], {41, 13}, "catching normal banana");
    ExpectSize(CatchingBananaTable[4 + bend], {82, 13}, "catching stretched banana");
    ExpectSize(CatchingBananaTable[9 + bend], {41, 13}, "catching laser banana");
  }
  ExpectSize(PanelPicture, {55, 200}, "panel");
  for (int k = 1; k <= 8; k++) ExpectSize(GadgetIcons[k], {13, 13}, "icon " + std::to_string(k));
  ExpectSize(TitlePicture, {314, 50}, "title");
  ExpectSize(TitleSidePictures[0], {46, 146}, "left side");
  ExpectSize(TitleSidePictures[1], {46, 146}, "right side");
  ExpectSize(QuibPicture, {7, 7}, "quib");
  ExpectSize(FizzPicture, {27, 23}, "fizz");
}

// The "1" and the "l" share their size; "l - start level - 1" must not
// read as two bars.
TEST(Artwork, SmallOneDiffersFromL) {
  const Image* one = SmallGlyphTable[26 + 1];
  const Image* l = SmallGlyphTable['L' - 'A'];
  ASSERT_EQ(ImageWidth(one) * ImageHeight(one), ImageWidth(l) * ImageHeight(l));
  EXPECT_NE(std::memcmp(ImagePixels(one), ImagePixels(l), size_t(ImageWidth(l) * ImageHeight(l))), 0);
}

TEST(Artwork, RecordsLieInTheStoredOrder) {
  std::vector<const Image*> first = {PanelPicture};
  for (int k = 1; k <= 4; k++) first.push_back(GadgetIcons[k]);
  for (int i = 0; i < 36; i++) first.push_back(SmallGlyphTable[i]);
  ExpectPacked(first, "first block");

  ExpectPacked(Range(PictureTable, 0, 121), "berry pictures");
  std::vector<const Image*> second = {TitlePicture, TitleSidePictures[0], TitleSidePictures[1]};
  for (int i = 121; i < 136; i++) second.push_back(PictureTable[i]);
  for (const Image* image : {QuibPicture, GadgetIcons[5], GadgetIcons[6], GadgetIcons[7], FizzPicture, GadgetIcons[8]})
    second.push_back(image);
  ExpectPacked(second, "second block after the palette");

  EXPECT_EQ(GadgetIcons[0], nullptr);
  EXPECT_EQ(BerryPicture(1, 1), PictureTable[0]);
  EXPECT_EQ(BerryPicture(2, 1), PictureTable[11]);
  EXPECT_EQ(BerryPicture(11, 11), PictureTable[120]);
  EXPECT_EQ(BananaPicture(0, 1), PictureTable[121]);
  EXPECT_EQ(BananaPicture(2, 5), PictureTable[135]);
}

TEST(Artwork, PaletteFollowsItsLayout) {
  struct Anchor {
    int Entry, Red, Green, Blue;
  };
  const Anchor anchors[] = {
      {0, 0, 0, 0},      {1, 0, 0, 42},     {6, 42, 21, 0},   {7, 42, 42, 42},   {8, 21, 21, 21},  {9, 21, 21, 63},
      {14, 63, 63, 21},  {15, 63, 63, 63},  {16, 59, 59, 59}, {27, 21, 21, 21},  {31, 9, 9, 9},    {32, 63, 0, 0},
      {47, 16, 0, 0},    {48, 63, 54, 54},  {55, 63, 0, 0},   {56, 62, 41, 23},  {63, 38, 19, 0},  {64, 62, 62, 53},
      {79, 16, 16, 0},   {80, 51, 62, 23},  {87, 24, 38, 0},  {88, 53, 62, 53},  {95, 0, 62, 0},   {96, 0, 63, 0},
      {111, 1, 16, 0},   {112, 54, 63, 63}, {127, 0, 16, 16}, {128, 23, 46, 62}, {135, 0, 23, 38}, {136, 54, 54, 63},
      {143, 0, 1, 63},   {144, 0, 0, 63},   {159, 0, 0, 16},  {160, 59, 54, 63}, {175, 10, 0, 16}, {176, 63, 54, 63},
      {191, 16, 0, 16},  {192, 63, 58, 55}, {223, 10, 8, 4},  {224, 0, 0, 0},    {231, 0, 0, 0},   {232, 49, 11, 11},
      {254, 49, 11, 11}, {255, 63, 63, 63},
  };
  for (const Anchor& a : anchors) {
    const uint8_t* rgb = StoredPalette + 3 * a.Entry;
    EXPECT_EQ(rgb[0], a.Red) << "entry " << a.Entry;
    EXPECT_EQ(rgb[1], a.Green) << "entry " << a.Entry;
    EXPECT_EQ(rgb[2], a.Blue) << "entry " << a.Entry;
  }
  for (int i = 0; i < 768; i++) EXPECT_LE(StoredPalette[i], 63) << "value " << i;

  // Every ramp runs from light to dark: the large font shades by index.
  const int ramps[][2] = {{16, 31},   {32, 47},   {56, 63},   {64, 79},   {80, 87},   {96, 111},
                          {112, 127}, {128, 135}, {144, 159}, {160, 175}, {176, 191}, {192, 223}};
  auto brightness = [](int i) { return StoredPalette[3 * i] + StoredPalette[3 * i + 1] + StoredPalette[3 * i + 2]; };
  for (const auto& ramp : ramps)
    for (int i = ramp[0]; i < ramp[1]; i++) EXPECT_GT(brightness(i), brightness(i + 1)) << "entry " << i;

  // The ring of hues shares one brightness: each entry spans 11 to 49.
  for (int i = 232; i <= 254; i++) {
    const uint8_t* rgb = StoredPalette + 3 * i;
    EXPECT_EQ(std::max({rgb[0], rgb[1], rgb[2]}), 49) << "entry " << i;
    EXPECT_EQ(std::min({rgb[0], rgb[1], rgb[2]}), 11) << "entry " << i;
  }
}

// The quib's pixel test treats colours above 15 as solid, so no visible
// pixel of a solid picture may use colours 1 to 15.
TEST(Artwork, SolidPicturesUseNoColoursOneToFifteen) {
  std::vector<std::pair<std::string, const Image*>> solid;
  for (int i = 0; i < 136; i++) solid.push_back({"picture " + std::to_string(i), PictureTable[i]});
  for (int k = 1; k <= 8; k++) solid.push_back({"icon " + std::to_string(k), GadgetIcons[k]});
  for (int i = 0; i < 15; i++) solid.push_back({"catching banana " + std::to_string(i), CatchingBananaTable[i]});
  solid.push_back({"quib", QuibPicture});
  solid.push_back({"fizz", FizzPicture});
  for (const auto& [name, image] : solid) {
    int pixels = ImageWidth(image) * ImageHeight(image), visible = 0;
    for (int i = 0; i < pixels; i++) {
      uint8_t colour = ImagePixels(image)[i];
      EXPECT_FALSE(colour >= 1 && colour <= 15) << name << " pixel " << i << " colour " << int(colour);
      visible += colour != 0;
    }
    EXPECT_GT(visible, 0) << name << " is empty";
  }
  for (int i = 0; i < 36; i++) {
    const Image* glyph = SmallGlyphTable[i];
    for (int p = 0; p < ImageWidth(glyph) * ImageHeight(glyph); p++) {
      uint8_t colour = ImagePixels(glyph)[p];
      EXPECT_TRUE(colour == 0 || colour == 15 || colour == 27) << "glyph " << i << " colour " << int(colour);
    }
  }
}

// The top row of the banana's column x, 13 when the column is empty.
int TopEdge(const Image* banana, int x) {
  for (int y = 0; y < 13; y++)
    if (ImagePixels(banana)[y * ImageWidth(banana) + x]) return y;
  return 13;
}

// Every banana is a bowl: its ends on the top row, its top edge sinking
// from both ends toward the column over the rebound's turning point (18,
// or 34 stretched), and no further than where a struck quib is held
// (y 170 + 2 x bend puts its lowest samples on row 2 x bend - 1).
TEST(Artwork, BananasAreBowlsDeeperWithEveryBend) {
  for (int look = 0; look < 6; look++) {  // 3 to 5: the catching ones
    for (int bend = 1; bend <= 5; bend++) {
      const Image* banana = look < 3 ? BananaPicture(look, bend) : CatchingBananaTable[5 * (look - 3) + bend - 1];
      const int w = ImageWidth(banana), lowest = w == 82 ? 34 : 18;
      const std::string what = "look " + std::to_string(look) + " bend " + std::to_string(bend);
      EXPECT_EQ(TopEdge(banana, 0), 0) << what << " left end";
      EXPECT_EQ(TopEdge(banana, w - 1), 0) << what << " right end";
      for (int x = 1; x <= lowest; x++) EXPECT_GE(TopEdge(banana, x), TopEdge(banana, x - 1)) << what << " x " << x;
      for (int x = lowest; x < w - 1; x++) EXPECT_GE(TopEdge(banana, x), TopEdge(banana, x + 1)) << what << " x " << x;
      EXPECT_EQ(TopEdge(banana, lowest), 2 * bend - 1) << what;
    }
  }
}

// The catching bananas are the old ones with peel added beneath, down to
// row 4 in every column; the laser look's peel lies where the normal
// one's does, so the normal banana's drops speak for both.
TEST(Artwork, CatchingBananasAddPeelDownToRowFour) {
  for (int look = 0; look < 3; look++) {
    for (int bend = 1; bend <= 5; bend++) {
      const Image* old = BananaPicture(look, bend);
      const Image* catching = CatchingBananaTable[5 * look + bend - 1];
      const Image* normal = CatchingBananaTable[bend - 1];
      const int w = ImageWidth(old);
      for (int y = 0; y < 13; y++) {
        for (int x = 0; x < w; x++) {
          const std::string at = "look " + std::to_string(look) + " bend " + std::to_string(bend) + " at " +
                                 std::to_string(x) + "," + std::to_string(y);
          const bool solid = ImagePixels(catching)[y * w + x] > 15;
          const bool wasSolid = ImagePixels(old)[y * w + x] > 15;
          EXPECT_TRUE(solid || !(wasSolid || (y <= 4 && y >= TopEdge(old, x)))) << at;
          if (look == 2) {
            EXPECT_EQ(solid, ImagePixels(normal)[y * w + x] > 15) << at;
          }
        }
      }
    }
  }
}

// The block digits (x 6 to 51, ten rows from y 17, 47, 77, 107) need a
// plain field, and un-highlighting a slot draws black under its icon.
TEST(Artwork, PanelFieldsArePlainAndTheGadgetWellBlack) {
  auto pixel = [](int x, int y) { return ImagePixels(PanelPicture)[y * 55 + x]; };
  for (int top : {17, 47, 77, 107}) {
    uint8_t field = pixel(6, top);
    EXPECT_FALSE(field >= 192 && field <= 201) << "field at y " << top << " has a digit colour";
    for (int y = top - 1; y <= top + 10; y++)
      for (int x = 5; x <= 52; x++)
        EXPECT_EQ(pixel(x, y), field) << "field at y " << top << ", (" << x << ", " << y << ")";
  }
  for (int y = 160; y < 190; y++)
    for (int x = 3; x < 48; x++) EXPECT_EQ(pixel(x, y), 0) << "gadget well (" << x << ", " << y << ")";
}

int VisiblePixels(const Image* image) {
  int count = 0;
  for (int i = 0; i < ImageWidth(image) * ImageHeight(image); i++) count += ImagePixels(image)[i] != 0;
  return count;
}

TEST(Artwork, BurstsFadeToTheFaintestLastRow) {
  for (int column = 1; column <= 11; column++) {
    EXPECT_LT(VisiblePixels(BerryPicture(10, column)), VisiblePixels(BerryPicture(4, column))) << column;
    EXPECT_LE(VisiblePixels(BerryPicture(11, column)), VisiblePixels(BerryPicture(10, column))) << column;
  }
}

TEST(Artwork, EditorHoldsTheGamesSharedRecordsByteForByte) {
  auto same = [](const Image* game, const Image* editor) {
    size_t size = ImageSize(ImageWidth(game), ImageHeight(game));
    return ImageWidth(game) == ImageWidth(editor) && ImageHeight(game) == ImageHeight(editor) &&
           std::memcmp(ImageBytes(game), ImageBytes(editor), size) == 0;
  };
  for (int i = 0; i < 36; i++) EXPECT_TRUE(same(SmallGlyphTable[i], EditorSmallGlyphTable[i])) << "glyph " << i;
  for (int i = 0; i < 136; i++) EXPECT_TRUE(same(PictureTable[i], EditorPictureTable[i])) << "picture " << i;
  EXPECT_EQ(std::memcmp(StoredPalette, EditorStoredPalette, 768), 0);
  ExpectPacked(Range(EditorSmallGlyphTable, 0, 36), "editor glyphs");
  ExpectPacked(Range(EditorPictureTable, 0, 121), "editor berry pictures");
  ExpectPacked(Range(EditorPictureTable, 121, 15), "editor bananas");
}

}  // namespace
