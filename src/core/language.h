// Which text catalogue the game shows: set from settings.txt at start-up and by the settings screen.
#pragma once

enum Language : int { LANG_JA = 0, LANG_EN = 1 };
extern int gameLanguage; // Language; LANG_JA unless settings.txt says otherwise
