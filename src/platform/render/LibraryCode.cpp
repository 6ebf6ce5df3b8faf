// The code of the header-only image, font and model libraries, for the browser's build: the desktop
// links Debian's builds of them (libstb, libtinygltf) instead.
#ifdef __EMSCRIPTEN__
// tinygltf includes both stb headers itself.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

// The 3D labels' font baking (the interface's font keeps a private copy of its own).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#endif
