// Dear ImGui's draw data drawn with OpenGL 3.3 core or ES 3.0: the font atlas as a texture and
// the interface's program (textured, coloured triangles) built through ShaderProgram.
#pragma once
#include "platform/render/ShaderProgram.h"

#include <string>

struct ImDrawData;
struct ImFontAtlas;

class ImGuiBackend {
public:
    ImGuiBackend() = default;
    ~ImGuiBackend();
    ImGuiBackend(const ImGuiBackend&) = delete;
    ImGuiBackend& operator=(const ImGuiBackend&) = delete;

    // Needs a current OpenGL 3.3 core or ES 3.0 context. False, with the reason, otherwise.
    bool init(std::string& error);
    // Sends the atlas's pixels (its fonts added already) to its texture and gives the atlas the
    // texture's id. False, with the reason, when the atlas cannot be built.
    bool uploadFonts(ImFontAtlas& atlas, std::string& error);
    // Draws `data` over the current framebuffer of `width` x `height` pixels.
    void render(const ImDrawData& data, int width, int height);

private:
    ShaderProgram program_;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
    bool ready_ = false;
};
