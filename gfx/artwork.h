// The compiled-in pictures, small-font glyphs and start-up palette, built
// from assets/art by the artwork compiler. Both programs link the same
// tables, byte for byte.
#pragma once
#include <cstdint>
#include "gfx/image.h"

// The two address tables of the picture data.
extern const Image* const SmallGlyphTable[36];  // by SmallGlyphIndex 1..36, entry i-1
extern const Image* const PictureTable[136];    // 121 berry pictures, then the 15 bananas

// BerryPictures[q][p]: row q 1..11 (frame), column p 1..11 (colour),
// picture 11(q-1)+(p-1) of PictureTable. Index 0 unused.
const Image* BerryPicture(int row, int column);

// BananaPictures[look][bend]: look 0 normal, 1 stretched, 2 laser; bend 1..5.
const Image* BananaPicture(int look, int bend);

extern const uint8_t StoredPalette[768];

// Game-only pictures.
extern const Image* const PanelPicture;          // 55 x 200
extern const Image* const GadgetIcons[9];        // 1..8, 13 x 13 (index 0 unused)
extern const Image* const TitlePicture;          // 314 x 50
extern const Image* const TitleSidePictures[2];  // 46 x 146, left and right
extern const Image* const QuibPicture;           // 7 x 7
extern const Image* const FizzPicture;           // 27 x 23, also the cheat picture
// The bananas of rules 2 on, whose ends catch the quib, in the order of
// the fifteen in PictureTable.
extern const Image* const CatchingBananaTable[15];
