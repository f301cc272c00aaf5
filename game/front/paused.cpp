// The paused picture: "PAUSED" in the large font on a black panel in the
// middle of the screen, drawn over a copy of the shown frame, so that the
// game's screen is never touched and comes back exactly as it was.
#include "game/front/front.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"

void DrawPausedPicture(uint8_t frame[64000]) {
  uint8_t* const screen = GfxSwapTarget(frame);
  FillBox(66, 78, 188, 46, 0);
  HLine(66, 78, 188, 146);
  HLine(66, 123, 188, 146);
  DrawLine(66, 78, 66, 123, 146);
  DrawLine(253, 78, 253, 123, 146);
  DrawText(77, 86, "PAUSED", 68);
  DrawSmallTextCentred(108, "PRESS ANY KEY");
  GfxSwapTarget(screen);
}
