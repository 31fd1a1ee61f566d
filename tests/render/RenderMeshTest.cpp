/*
 * Checks the GPU side of a mesh by reading back what RenderMesh has put into GL. A Mesh holds the
 * streams and indices, update uploads them when they have changed, and bind selects the vertex
 * array for drawing, so update has to come before the first bind and draw. The tests look at drawn
 * pixels, at buffer contents and at GL bindings, and they change the shared geometry between
 * updates to see what is loaded again. The helpers leave no vertex array bound, so one check
 * cannot disturb the next.
 */
#include <quilm3d/RenderMesh.h>

#include "support/ColourQuads.h"
#include "support/GLTest.h"

#include <vector>

namespace {

using namespace quilm3d;
using gltest::GLTest;
using gltest::QuadPoints;

class RenderMeshTest : public GLTest {
protected:
    // Needs a RenderMesh that has geometry, because the index count is an empty optional without
    // it and is dereferenced here.
    void draw(RenderMesh& mesh, const gltest::TestTarget& target)
    {
        target.clear({0, 0, 0, 1});
        shader->use();
        mesh.update();
        mesh.bind();
        // With an element buffer in the bound vertex array, the null pointer means offset 0 in
        // that buffer.
        gl().glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(*mesh.getIndicesCount()), GL_UNSIGNED_INT, nullptr);
        gl().glBindVertexArray(0);
    }

    // Reads `count` values of a buffer bound at `binding` of the mesh's vertex array.
    template <typename T>
    std::vector<T> bufferContents(RenderMesh& mesh, GLenum query, GLuint location, std::size_t count)
    {
        mesh.bind();
        GLint buffer = 0;
        // The index buffer is a property of the bound vertex array, whereas vertex buffers are
        // recorded per attribute. So location only matters for the second query.
        if (query == GL_ELEMENT_ARRAY_BUFFER_BINDING)
            gl().glGetIntegerv(query, &buffer);
        else
            gl().glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        const GLenum target = query == GL_ELEMENT_ARRAY_BUFFER_BINDING ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
        gl().glBindBuffer(target, static_cast<GLuint>(buffer));
        std::vector<T> values(count);
        gl().glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(count * sizeof(T)), values.data());
        // The array buffer binding belongs to the context and is cleared here. The index buffer
        // binding belongs to the vertex array: clearing it while the array is bound would take the
        // indices away from the mesh.
        if (target == GL_ARRAY_BUFFER)
            gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl().glBindVertexArray(0);
        return values;
    }

    // Returns whichever attribute property is asked for, so it serves for the component count as
    // well as for the buffer name.
    GLint attributeBuffer(RenderMesh& mesh, GLuint location, GLenum what)
    {
        mesh.bind();
        GLint value = 0;
        gl().glGetVertexAttribiv(location, what, &value);
        gl().glBindVertexArray(0);
        return value;
    }

    std::unique_ptr<Shader> shader = gltest::vertexColourShader();
};

TEST_F(RenderMeshTest, DrawsEveryStreamAtItsAttributeLocation)
{
    ASSERT_TRUE(shader->isReady());
    RenderMesh mesh(gltest::twoColourQuads());
    gltest::TestTarget target;
    draw(mesh, target);

    EXPECT_PIXEL_NEAR("left", target.pixel(QuadPoints::leftX, QuadPoints::lowY), glm::u8vec4(255, 0, 0, 255), 1);
    EXPECT_PIXEL_NEAR("right", target.pixel(QuadPoints::rightX, QuadPoints::lowY), glm::u8vec4(0, 0, 255, 255), 1);
    // The quads do not reach this strip, so it must still show the black of the clear.
    EXPECT_PIXEL_NEAR("top strip", target.pixel(QuadPoints::leftX, QuadPoints::topY), glm::u8vec4(0, 0, 0, 255), 1);
}

// Makes an upload visible in two ways: the stored positions are overwritten with zeros, which an
// upload would repair, and foreign bindings are left in place, which an upload would replace.
TEST_F(RenderMeshTest, UpdateWithoutChangeTouchesNothingAndSetIndicesUploadsAgain)
{
    auto geometry = gltest::twoColourQuads();
    RenderMesh mesh(geometry);
    mesh.update();

    // Spoil the GPU copy of the positions behind the mesh's back, and leave sentinel bindings.
    const std::vector<float> zeros(3, 0.f);
    const GLint positionBuffer = attributeBuffer(mesh, 0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING);
    gl().glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(positionBuffer));
    gl().glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(float) * 3, zeros.data());
    GLuint sentinel = 0;
    gl().glGenVertexArrays(1, &sentinel);
    // The position buffer also stays bound to GL_ARRAY_BUFFER and serves as the second sentinel.
    gl().glBindVertexArray(sentinel);

    mesh.update();

    GLint boundArray = 0, boundBuffer = 0;
    gl().glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    gl().glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    EXPECT_EQ(boundArray, static_cast<GLint>(sentinel)) << "an unchanged mesh makes no GL call";
    EXPECT_EQ(boundBuffer, positionBuffer);
    gl().glBindVertexArray(0);
    gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl().glDeleteVertexArrays(1, &sentinel);
    // The zeros are still there, so the update above uploaded nothing.
    EXPECT_EQ(bufferContents<float>(mesh, 0, 0, 3), zeros);

    // Only the indices change, but the mesh counts as changed as a whole, so the spoiled positions
    // come back as (-1, -1, 0) too.
    geometry->setIndices({4, 5, 6});
    mesh.update();
    EXPECT_EQ(bufferContents<float>(mesh, 0, 0, 3), (std::vector<float>{-1, -1, 0})) << "every stream is reloaded";
    EXPECT_EQ(bufferContents<std::uint32_t>(mesh, GL_ELEMENT_ARRAY_BUFFER_BINDING, 0, 3),
              (std::vector<std::uint32_t>{4, 5, 6}));
    EXPECT_EQ(mesh.getIndicesCount(), 3u);
}

// Replaces the four-component colours at location 3 with three-component ones. The buffer name
// must stay, while its size and the attribute layout must follow the new data.
TEST_F(RenderMeshTest, StreamStoredAgainIsReloadedWholeInTheSameBuffer)
{
    auto geometry = gltest::twoColourQuads();
    RenderMesh mesh(geometry);
    mesh.update();
    const GLint colourBuffer = attributeBuffer(mesh, 3, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING);
    EXPECT_EQ(attributeBuffer(mesh, 3, GL_VERTEX_ATTRIB_ARRAY_SIZE), 4);

    const std::vector<float> grey(16 * 3, 0.5f);
    geometry->setDataBuffer(DataStream::Color, grey.data(), grey.size() * sizeof(float), Type::Float, 3);
    mesh.update();

    EXPECT_EQ(attributeBuffer(mesh, 3, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), colourBuffer);
    EXPECT_EQ(attributeBuffer(mesh, 3, GL_VERTEX_ATTRIB_ARRAY_SIZE), 3);
    gl().glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(colourBuffer));
    GLint size = 0;
    gl().glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
    // 16 x 3 floats of 4 bytes make 192 bytes. The exact match shows that the storage was set anew
    // and not just partly overwritten.
    EXPECT_EQ(size, static_cast<GLint>(grey.size() * sizeof(float)));
}

TEST_F(RenderMeshTest, IndexCountIsEmptyWithoutMeshAndZeroWithoutIndices)
{
    RenderMesh bare;
    EXPECT_FALSE(bare.getIndicesCount().has_value());
    EXPECT_EQ(bare.getGeoMesh(), nullptr);
    // Has no expectation of its own: an update without a mesh simply has to return.
    bare.update();

    auto geometry = std::make_shared<Mesh>();
    RenderMesh empty(geometry);
    empty.update();
    // Comparing the optional with 0 also requires that it holds a value, which separates a mesh
    // without indices from no mesh at all.
    EXPECT_EQ(empty.getIndicesCount(), 0u);
    EXPECT_EQ(empty.getGeoMesh(), geometry.get());
}

} // namespace
