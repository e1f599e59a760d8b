// Stage 1: the forest, and Ein.
#pragma once

void stage1Frame();
void sentinelVolley();
void einFight();
void einRings();
void einEmitters();
