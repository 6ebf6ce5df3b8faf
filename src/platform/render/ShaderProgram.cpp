// Compiling and linking GLSL programs, and their uniforms by name.
#include "platform/render/ShaderProgram.h"

#include "platform/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace {

// Turns a vertex and a fragment source into a linked GL program. build() puts the dialect's
// preamble before each, compiles both stages through this helper, links them, and only then
// replaces the program held. The setters find uniforms by name through a cache that holds for that
// one program. They write to whichever program is current, so use() has to come before set().
bool compile(GLuint shader, const std::string& source, std::string& log) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length may be 0 when there is no log; one zeroed byte still gives an empty string to
    // read.
    std::vector<char> text2(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, GLsizei(text2.size()), nullptr, text2.data());
    log = text2.data();
    return false;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// The #version line has to come first in a shader, so defines can only follow this text. ES gives
// sampler2DShadow no default precision, hence the extra fragment line.
std::string ShaderProgram::preamble(GlslDialect dialect, bool fragment) {
    if (dialect == GlslDialect::Es300)
        return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") +
               (fragment ? "precision mediump sampler2DShadow;\n" : "");
    return "#version 330 core\n";
}

bool ShaderProgram::build(const std::string& name, GlslDialect dialect, const std::string& vertex, const std::string& fragment,
                          std::string& error) {
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    std::string log;
    bool ok = compile(vs, preamble(dialect, false) + vertex, log);
    if (!ok) error = "the " + name + " vertex shader does not compile: " + log;
    if (ok && !(ok = compile(fs, preamble(dialect, true) + fragment, log)))
        error = "the " + name + " fragment shader does not compile: " + log;
    GLuint program = 0;
    if (ok) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // The vertex layout every mesh shares (GpuMesh), fixed here so all programs agree.
        const char* attributes[] = {"aPosition", "aNormal", "aUv", "aModel0", "aModel1", "aModel2", "aModel3", "aColor", "aSurface"};
        // Locations take effect at the next link, so they are bound before it. aModel0 to aModel3
        // land on 3 to 6; names a shader does not declare are ignored.
        for (GLuint i = 0; i < 9; ++i) glBindAttribLocation(program, i, attributes[i]);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            char text[2048] = {0};
            glGetProgramInfoLog(program, sizeof text, nullptr, text);
            error = "the " + name + " shaders do not link: " + text;
            glDeleteProgram(program);
            program = 0;
            ok = false;
        }
    }
    // Shaders attached to a live program are only marked here and go when it is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!ok) return false;
    // A failed build has returned by now, leaving the earlier program and its locations usable.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    locations_.clear();
    return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* uniform) {
    const auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int l = glGetUniformLocation(program_, uniform);
    // A -1 is cached too, so a missing uniform is asked for once; glUniform calls ignore that
    // location.
    locations_.emplace(uniform, l);
    return l;
}

void ShaderProgram::set(const char* u, int v) { glUniform1i(location(u), v); }
void ShaderProgram::set(const char* u, float v) { glUniform1f(location(u), v); }
void ShaderProgram::set(const char* u, const Vec2& v) { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, const Vec3& v) { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, const Vec4& v) { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, const Mat4& v) { glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v)); }
