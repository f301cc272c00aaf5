/*
 * After a zero byte, a second read fetches the scan code.
 */
#include "game/front/menukeys.h"

#include <cctype>

#include "pc/bioskeys.h"

uint8_t ReadMenuKey() {
  const uint8_t key = BiosReadKey();
  if (key == 0) {
    BiosReadKey();
    return 0;
  }
  return uint8_t(std::toupper(key));
}
