/*
 * Reads the card settings from SOUND.CFG through a local copy, so a missing or short file returns
 * false and leaves the caller's settings unchanged.
 */
#include <cstdio>
#include <memory>

#include "pc/dos.h"
#include "soundkit/soundkit.h"

bool SoundKitReadConfig(CardSettings& settings) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(DosOpenRead("SOUND.CFG"), std::fclose);
  if (!file) return false;
  CardSettings read{};
  if (std::fread(read.Bytes, 1, sizeof read.Bytes, file.get()) != sizeof read.Bytes) return false;
  settings = read;
  return true;
}
