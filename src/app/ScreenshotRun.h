// `vilarejo run --screenshot OUT.png`: the headless run, then its last frame drawn without a
// window (the 3D frame and the interface over it) and written as a PNG.
#pragma once
#include "app/HeadlessRun.h"

#include <ostream>
#include <string>

// `size` is WIDTHxHEIGHT ("1280x720"). Exit codes as runHeadless; 2 also for a bad size or
// a file the picture may not go to (outputFileProblem), 1 when no picture could be drawn or
// written (a full disk among them).
int runScreenshot(RunOptions options, const std::string& png, const std::string& size, std::ostream& out, std::ostream& err);
// "1280x720" as its two sides; false for anything else (each side 1 to 8192).
bool parsePictureSize(const std::string& text, int& width, int& height);
