// Pictures out: an image written as a PNG file.
#pragma once
#include "platform/render/MeshLibrary.h"

#include <string>

// Writes `image` (top row first) to `path` as a whole file (replaceWholeFile: the file is all
// there or as it was); false with the file and the fault in `error`.
bool writePng(const std::string& path, const ImageData& image, std::string& error);
// Reads a PNG file of any path (the picture tests read screenshots back).
bool readPng(const std::string& path, ImageData& out, std::string& error);
