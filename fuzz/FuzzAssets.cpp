// Fuzzing the model and texture loaders: any bytes are read as a glTF binary model, a glTF
// text model and a PNG texture from a data folder of their own; each is loaded or refused
// with its fault, and nothing may crash, hang, leak or swell the memory.
#include "platform/render/MeshLibrary.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path root;

void write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "vilarejo-fuzz-assets-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    fs::create_directories(root / "assets/models");
    fs::create_directories(root / "assets/textures");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write(root / "assets/models/binary.glb", data, size);
    write(root / "assets/models/text.gltf", data, size);
    write(root / "assets/textures/picture.png", data, size);
    MeshLibrary& library = MeshLibrary::global();
    library.setDataRoot(root);  // forgets what the last input loaded
    std::string error;
    for (const char* name : {"binary", "text"})
        if (const auto mesh = library.find(name, error))
            for (const MeshPart& p : mesh->parts)
                for (uint32_t i : p.indices)
                    if (i >= p.positions.size()) std::abort();  // every index names a vertex
    ImageData image;
    if (readTexture("picture", image, error) && image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) std::abort();
    return 0;
}
