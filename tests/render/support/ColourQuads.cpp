/*
 * Builds a shader and a mesh to be drawn together: the shader takes a position at location 0 and a
 * colour at location 3, and the mesh fills its Position and Color streams.
 */
#include "ColourQuads.h"

#include <glm/glm.hpp>
#include <vector>

namespace gltest {

std::unique_ptr<quilm3d::Shader> vertexColourShader()
{
    auto shader = std::make_unique<quilm3d::Shader>();
    shader->compileShader(R"(
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
layout(location = 3) in vec4 vertexColor;
out vec4 colour;
void main() { colour = vertexColor; gl_Position = vec4(vertexPosition, 1.0); }
#endif
#ifdef FRAGMENT
in vec4 colour;
out vec4 fragColor;
void main() { fragColor = colour; }
#endif
)");
    return shader;
}

std::shared_ptr<quilm3d::Mesh> twoColourQuads()
{
    using quilm3d::DataStream;
    using quilm3d::Type;
    // The corners at x = 0 are stored once per quad, so each copy has its own colour and red does
    // not blend into blue. The top edge falls on row (0.5 + 1) / 2 * 100 = 75 of a 100-row target.
    const std::vector<glm::vec3> positions{
        {-1, -1, 0}, {0, -1, 0}, {0, 0.5f, 0}, {-1, 0.5f, 0}, // left
        {0, -1, 0},  {1, -1, 0}, {1, 0.5f, 0}, {0, 0.5f, 0},  // right
    };
    std::vector<glm::vec4> colours(4, glm::vec4(1, 0, 0, 1));
    // Growing the vector keeps the four reds and appends four blues, in the order of the
    // positions.
    colours.resize(8, glm::vec4(0, 0, 1, 1));
    auto mesh = std::make_shared<quilm3d::Mesh>();
    mesh->setDataBuffer(DataStream::Position, &positions[0].x, positions.size() * sizeof(glm::vec3), Type::Float, 3);
    mesh->setDataBuffer(DataStream::Color, &colours[0].x, colours.size() * sizeof(glm::vec4), Type::Float, 4);
    mesh->setIndices({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    return mesh;
}

} // namespace gltest
