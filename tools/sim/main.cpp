/*
 * Hands the command line to simMain and exits with its result.
 */
#include "sim.h"

int main(int argc, char **argv) { return simMain(argc, argv); }
