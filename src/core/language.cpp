/*
 * Holds the one shared language setting, Japanese until it is changed.
 */
#include "core/language.h"

int gameLanguage = LANG_JA;
