#pragma once
// A linked GL program from vertex and fragment source, and its uniforms by name.
#include <string>

#include <epoxy/gl.h>

namespace dv::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    // False with the compiler's or linker's words.
    bool build(const char* vertex, const char* fragment, std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace dv::render
