// A linked GLSL ES 1.00 program with the quad attributes at fixed locations.
#pragma once

#include <string>

namespace eng::detail {

// Attribute slots shared by every program, so one vertex layout serves all of them.
enum AttributeSlot : unsigned { PositionSlot = 0, TexCoordSlot = 1, ColorSlot = 2 };

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; on failure logs the compiler's message under `label` and returns false.
  bool build(const char* label, const char* vertexSource, const char* fragmentSource);
  // Forgets the GL name without deleting it (the context that owned it is gone).
  void abandon() { _program = 0; }
  unsigned id() const { return _program; }
  int uniform(const char* name) const;

 private:
  unsigned _program = 0;
};

}  // namespace eng::detail
