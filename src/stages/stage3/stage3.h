// Stage 3: the lake, and Almana.
#pragma once

#include "core/bosses.h"

constexpr int STAGE3_TRACK = 6;    // the music the stage plays to
constexpr int ALMANA_ENTRY = 3798; // the stage clock her sequence begins at

void stage3Frame();
void aimedDrip(int n);
void aimedTwin(int n);
void spinFan(int n);
void almanaGarden();
void almanaGate();
void almanaSpiral();
void almanaMines();

extern const BossDefinition almanaBoss;
