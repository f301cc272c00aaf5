// The game's screens outside play, and the course of a game.
#pragma once
#include <cstdint>
#include <string>

#include "pc/pause.h"

// GameMain's game: rounds of turns from startLevel until every player is
// out, then the hall of fame; Escape during play ends it at once.
void PlayGame(uint8_t playerCount, uint8_t startLevel);
// After each round of a game of two or more (PlayGame): the players ranked
// by score, with level and lives, for about a second or until a key.
void ShowScoreboard(uint8_t playerCount);

// Before every game (GameMain): the title, its music and the berries until
// P, Escape or a click; the effects are then loaded, and Escape quits.
void TitleScreen();
// Title key O: sound, start level by password, speed, players and names,
// until any other key; then BRAMBO.INI is written.
void OptionsScreen();
// Title key C: the play controls of our own, until Escape; then
// controls.txt is written.
void ControlsScreen();
// Title key L, offered to the PC while the title animates: the level sets
// over the standing title, until Enter or Escape.
extern const AsideScreen LevelSetScreen;
// The set chosen there ("" while none): the title ends, and GameMain starts
// the run over on it. Cleared by LevelSetScreenStateReset (GameStateReset).
const std::string& LevelSetChosen();
void LevelSetScreenStateReset();
// Title key G: three pages over the title, each until a key.
void InstructionsScreen();
// The table in the central box; with waitForKey (title key H) it waits
// under "PRESS ANY KEY" and clears the box again.
void ShowHallOfFame(bool waitForKey);
// At the end of a game (PlayGame): scores above the tenth go in, players
// still called PLAYER type a name, BRAMBO.HI is written, the table shown.
// 'breakCame': a Ctrl-Break came on the way here; the scores go in under
// the players' names, the file is written and the break passed on.
void EnterHallOfFame(uint8_t playerCount, bool breakCame = false);
// The input field for names and passwords: letters, spaces, Backspace, at
// most 12, until Enter (or Ctrl-Break, passed on); returns it upper-case.
std::string EnterText(int16_t x, uint8_t y);
// The score of a "name@score" entry (or a bare number): a signed decimal
// after leading spaces, 0 when it is not a 32-bit number.
int32_t ScoreOf(const std::string& entry);

// Registered with the PC at start-up: "PAUSED" over a shown frame.
void DrawPausedPicture(uint8_t frame[64000]);

// The title animation as loaded and its digest (the scroller's included).
class StateDigest;
void TitleStateReset();
void TitleStateDigest(StateDigest& digest);
