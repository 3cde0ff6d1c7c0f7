/*
 * Compiles two shader stages and links them into one GL program. A failed step deletes the shaders
 * or program made so far, fills the error text and yields 0. A GL context must be current on the
 * calling thread.
 */
#include "app/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace app {
namespace {

GLuint Compile(const char* what, GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        std::string(what) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader does not compile: " + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

unsigned int LinkGlProgram(const char* what, const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(what, GL_VERTEX_SHADER, vertexSource, error);
    // When the vertex shader fails, the fragment shader is not tried, so the error text still
    // tells of the first failure.
    const GLuint fs = vs ? Compile(what, GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = std::string("the ") + what + " shaders do not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace app
