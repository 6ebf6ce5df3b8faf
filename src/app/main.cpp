// The vilarejo executable.
#include "app/Cli.h"

int main(int argc, char** argv) { return runVilarejo(argc, argv); }
