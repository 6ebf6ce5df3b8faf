// The interface's OpenGL back end for Dear ImGui's draw lists.
#include "platform/overlay/ImGuiBackend.h"

#include "platform/render/GlApi.h"
#include "platform/render/ShaderSources.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <string>

ImGuiBackend::~ImGuiBackend() {
    // Until init has succeeded there is nothing to delete, so no GL call is made. Afterwards the
    // GL context must still be current here. A font texture that was never made is 0, which
    // glDeleteTextures ignores.
    if (!ready_) return;
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

// The program is built before the array and the buffers are generated, so a failed build leaves
// none of them behind, and ready_ stays false. Once ready, a further call changes nothing.
bool ImGuiBackend::init(std::string& error) {
    if (ready_) return true;
    const GlslDialect dialect = glIsDesktop() ? GlslDialect::Core330 : GlslDialect::Es300;
    if (!program_.build("interface", dialect, shaders::InterfaceVertex, shaders::InterfaceFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    ready_ = true;
    return true;
}

bool ImGuiBackend::uploadFonts(ImFontAtlas& atlas, std::string& error) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    if (!pixels) {
        error = "the font atlas could not be built";
        return false;
    }
    // The texture's name is made once. A later atlas replaces the pixels under the same name, so
    // rebuilding the fonts for a new size leaves no old texture behind.
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The atlas hands this id to the draw commands that use its glyphs, and render casts it back
    // to the GL name to bind.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    return true;
}

void ImGuiBackend::render(const ImDrawData& data, int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends by the source's alpha, while alpha itself takes a factor of one, so drawing
    // over an opaque frame leaves its alpha at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    program_.use();
    const float l = data.DisplayPos.x, r = l + data.DisplaySize.x, t = data.DisplayPos.y, b = t + data.DisplaySize.y;
    // Column by column, this maps the display rectangle to clip space with y pointing down. For
    // 800 x 600 at the origin, x = 800 gives 2 - 1 = 1 and y = 600 gives -2 + 1 = -1, the bottom
    // edge.
    const float ortho[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUniformMatrix4fv(program_.location("projection"), 1, GL_FALSE, ortho);
    program_.set("image", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)), list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)), list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            const ImVec4 clip = cmd.ClipRect;
            // An empty clip rectangle shows nothing, and a negative width or height would make
            // glScissor fail.
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // Clip rectangles count from the top and glScissor from the bottom. With a height of
            // 600, a clip from y 100 to 300 starts at 300 and is 200 high.
            glScissor(int(clip.x), int(float(height) - clip.w), int(clip.z - clip.x), int(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(cmd.TextureId)));
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(intptr_t(cmd.IdxOffset * sizeof(ImDrawIdx))));
        }
    }
    // A scissor left on would also cut whatever is cleared or drawn next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}
