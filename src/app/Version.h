// The build's version and the commit it was built from, as `vilarejo --version`, the log's
// first line and the AppStream metainfo give them.
#pragma once
#include <string>

// "0.1.0"
const char* vilarejoVersion();
// The commit's short hash, with "-dirty" when the tree had changes not committed; "unknown"
// when built outside a git checkout.
const char* vilarejoCommit();
// "vilarejo 0.1.0 (commit 1c6168b3a2f0)"
std::string versionLine();
