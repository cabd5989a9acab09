/*
 * Builds a shader program from two sources, owns it as a move-only handle and remembers where its
 * uniforms are. A stage that fails to compile or a failed link throws with the first line of the
 * driver's log, after the GL objects made so far are deleted. Error polling stands apart from the
 * class: an environment variable read once says whether callers should ask for it.
 */
#include "render/GlProgram.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/Log.h"

namespace dl {
namespace {

std::string first_line(std::string text) {
    const auto nl = text.find('\n');
    if (nl != std::string::npos) text.resize(nl);
    return text;
}

// Hands back a shader the caller must delete; on failure it deletes the shader itself and throws.
GLuint compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The array starts zeroed and its last byte is never offered to GL, so the text stays
        // terminated even if nothing is written.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + first_line(log));
    }
    return s;
}

const char* error_name(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown GL error";
    }
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertex, const char* fragment) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        // The vertex shader belongs to nobody else yet, so it is freed before the error goes on.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log - 1, nullptr, log);
        // A constructor that throws never gets its destructor run, so the program is deleted by
        // hand.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error("the " + name + " program does not link: " + first_line(log));
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// The source is left with id 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

// Looks a location up once per name. A name the linker dropped gives -1, which is cached too, and
// GL ignores writes to -1. Locations belong to this id_, which is why moves carry the map along.
GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(id_, name)).first;
    return it->second;
}

// Unset, empty or exactly "0" means off and any other value means on. The first call settles it
// for the whole run.
bool gl_checks_enabled() {
    static const bool on = [] {
        const char* v = std::getenv("DRIFTLINE_GL_CHECK");
        return v && std::strcmp(v, "0") != 0 && *v != '\0';
    }();
    return on;
}

// GL can hold several errors at once, so it is asked until none is left. The cap of 16 ends the
// loop if the context keeps reporting errors, and also limits the returned count.
int gl_check(const char* pass) {
    int n = 0;
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 16; e = glGetError(), ++n)
        log_line(std::string("render: GL error ") + error_name(e) + " in the " + pass);
    return n;
}

}  // namespace dl
