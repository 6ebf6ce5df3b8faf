// The version and commit, from the header the build writes.
#include "app/Version.h"

#include "BuildVersion.h"

const char* vilarejoVersion() { return VILAREJO_VERSION; }

const char* vilarejoCommit() { return VILAREJO_COMMIT; }

std::string versionLine() { return std::string("vilarejo ") + VILAREJO_VERSION + " (commit " + VILAREJO_COMMIT + ")"; }
