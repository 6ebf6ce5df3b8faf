// A GLSL program built from one source for both OpenGL 3.3 core and OpenGL ES 3.0: the
// version header and the precision lines are put in front, nothing else differs.
#pragma once
#include "platform/core/Math.h"

#include <string>
#include <unordered_map>

enum class GlslDialect { Core330, Es300 };

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // The version header and precision lines of a dialect, then `defines`, then the source.
    static std::string preamble(GlslDialect dialect, bool fragment);
    // False with the compiler's log (naming `name` and the stage) in `error`.
    bool build(const std::string& name, GlslDialect dialect, const std::string& vertex, const std::string& fragment, std::string& error);

    void use() const;
    unsigned id() const { return program_; }
    // -1 when the program has no such uniform (the compiler dropped it).
    int location(const char* uniform);
    void set(const char* uniform, int v);
    void set(const char* uniform, float v);
    void set(const char* uniform, const Vec2& v);
    void set(const char* uniform, const Vec3& v);
    void set(const char* uniform, const Vec4& v);
    void set(const char* uniform, const Mat4& v);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};
