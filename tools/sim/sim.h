// The headless driver: runs the real loop on the headless kit with scripted input.
#pragma once

// The whole command line of veskaria-sim; returns the process exit code.
int simMain(int argc, char** argv);
