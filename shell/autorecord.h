// Whether the games played are kept as demos: the user's own setting, the
// line "autorecord = off" (or "on") in demos.txt of the config folder, kept
// apart from BRAMBO.INI, whose format is the DOS game's.
#pragma once

// True unless the setting says off; a missing file leaves it on. The
// game's main asks before it starts keeping (DemoKeepGamesIn).
bool AutoRecordWanted();
