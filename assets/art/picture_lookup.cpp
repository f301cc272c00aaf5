// Row-and-column access to the picture table, shared by both programs.
#include "gfx/artwork.h"

const Image* BerryPicture(int row, int column) { return PictureTable[11 * (row - 1) + (column - 1)]; }

const Image* BananaPicture(int look, int bend) { return PictureTable[121 + 5 * look + (bend - 1)]; }
