// Stage 3: the lake, and Almana.
#pragma once

void stage3Frame();
void aimedDrip(int n);
void aimedTwin(int n);
void spinFan(int n);
void almanaFight();
void almanaGarden();
void almanaGate();
void almanaSpiral();
void almanaMines();
