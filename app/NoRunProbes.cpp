/*
 * Installs nothing, so no environment variable changes how the window runs.
 */
#include "RunProbes.h"

void installRunProbes(FrmMain &) {}
