// The `vilarejo` command line: play, run headless, check scenes, read and repair a save.
#pragma once

int runVilarejo(int argc, char** argv);
