#pragma once

#include <string>

namespace gx {

// Compiles and links a vertex and a fragment shader; 0 with the compiler's message in `error`.
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace gx
