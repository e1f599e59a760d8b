// Stage 1: the forest, and Ein.
#pragma once

#include "core/bosses.h"

constexpr int STAGE1_TRACK = 2; // the music the stage plays to
constexpr int EIN_ENTRY = 5098; // the stage clock her sequence begins at

void stage1Frame();
void sentinelVolley();
void einRings();
void einEmitters();

extern const BossDefinition einBoss;
