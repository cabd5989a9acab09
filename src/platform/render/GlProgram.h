#pragma once
// A linked GLSL program with its uniform locations looked up once, and the GL error check that
// DRIFTLINE_GL_CHECK=1 turns on.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "render/Matrix.h"

namespace dl {

class GlProgram {
public:
    GlProgram() = default;
    // Throws std::runtime_error with the compiler's first lines when a stage fails.
    GlProgram(const std::string& name, const char* vertex, const char* fragment);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, Color c) { glUniform3f(uniform(name), c.r, c.g, c.b); }
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, m.data()); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

// True when DRIFTLINE_GL_CHECK=1 asks for a check after every pass.
bool gl_checks_enabled();
// Logs one line per pending GL error, naming the pass; returns how many there were.
int gl_check(const char* pass);

}  // namespace dl
