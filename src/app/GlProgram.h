#pragma once

#include <string>

namespace app {

// Compiles a vertex and a fragment shader and links them into a program of the current GL
// context. Returns the program, or 0 with `error` saying which of `what`'s shaders failed and the
// driver's log; nothing is left behind on failure.
unsigned int LinkGlProgram(const char* what, const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace app
