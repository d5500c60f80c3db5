/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting GL program. build
 * works on local names and replaces _program only after a successful link, so a failed rebuild
 * leaves the earlier program in use. Building, looking up uniforms and deleting need the owning
 * context current.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"

namespace eng::detail {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length counts the terminating null, so 1 means an empty log.
  if (length <= 1) return "no message";
  std::vector<char> text(static_cast<size_t>(length));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint compile(const char* label, GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  log("renderer: %s %s shader does not compile: %s", label,
      type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::build(const char* label, const char* vertexSource,
                          const char* fragmentSource) {
  GLuint vs = compile(label, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(label, GL_FRAGMENT_SHADER, fragmentSource);
  // Both shaders are compiled before this check, so one build logs the errors of both; whichever
  // did compile is deleted here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute bindings take effect at link time, so they must precede glLinkProgram.
  glBindAttribLocation(program, PositionSlot, "a_position");
  glBindAttribLocation(program, TexCoordSlot, "a_texCoord");
  glBindAttribLocation(program, ColorSlot, "a_color");
  glLinkProgram(program);
  // Attached shaders are only marked for deletion; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    log("renderer: %s program does not link: %s", label, infoLog(program, true).c_str());
    glDeleteProgram(program);
    return false;
  }
  if (_program) glDeleteProgram(_program);
  _program = program;
  return true;
}

int ShaderProgram::uniform(const char* name) const {
  // -1 is also GL's answer for an unknown name, and glUniform calls silently ignore that location.
  return _program ? glGetUniformLocation(_program, name) : -1;
}

}  // namespace eng::detail
