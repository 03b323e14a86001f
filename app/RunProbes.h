#pragma once

class FrmMain;

// Hooks for the start-up benchmark and the screenshot scripts, read from the environment.
// Builds with tests or benchmarks get them (RunProbes.cpp); the program a seller runs has
// none (NoRunProbes.cpp). Called once the window is built, before its sales load.
void installRunProbes(FrmMain &window);
