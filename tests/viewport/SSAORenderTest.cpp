// The occlusion pass on a box standing on a plane: darker in the crease than on the open plane, and the
// same picture whatever viewport an earlier pass left behind.
#include <vector>

#include <glm/ext/matrix_projection.hpp>

#include <SSAO.h>
#include <quilm3d/Mesh.h>
#include <quilm3d/ObjectInstance.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/TargetCamera.h>

#include "ViewportGLTest.h"

namespace {

using namespace quilm3d;

struct Quad {
    glm::vec3 corners[4]; // counter-clockwise seen from outside
    glm::vec3 normal;
};

std::shared_ptr<ObjectInstance> solidOf(const std::vector<Quad>& quads, int kind = 0)
{
    std::vector<float> positions, normals;
    std::vector<std::uint32_t> indices;
    for (const Quad& q : quads) {
        const auto base = std::uint32_t(positions.size() / 3);
        for (const glm::vec3& c : q.corners) {
            positions.insert(positions.end(), {c.x, c.y, c.z});
            normals.insert(normals.end(), {q.normal.x, q.normal.y, q.normal.z});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->setDataBuffer(DataStream::Position, positions.data(), positions.size() * sizeof(float), Type::Float, 3);
    mesh->setDataBuffer(DataStream::Normal, normals.data(), normals.size() * sizeof(float), Type::Float, 3);
    mesh->setIndices(indices);
    auto instance = std::make_shared<ObjectInstance>();
    instance->setRenderMesh(std::make_shared<RenderMesh>(mesh));
    instance->getRenderTechnique().kind = kind;
    return instance;
}

std::shared_ptr<ObjectInstance> plane()
{
    const float s = 150.0f;
    return solidOf({{{{-s, 0, s}, {s, 0, s}, {s, 0, -s}, {-s, 0, -s}}, {0, 1, 0}}});
}

// A 50-unit box on the plane, centred on the origin.
std::shared_ptr<ObjectInstance> box(int kind = 0)
{
    const float h = 25.0f, top = 50.0f;
    return solidOf({
        {{{-h, 0, h}, {h, 0, h}, {h, top, h}, {-h, top, h}}, {0, 0, 1}},
        {{{h, 0, -h}, {-h, 0, -h}, {-h, top, -h}, {h, top, -h}}, {0, 0, -1}},
        {{{h, 0, h}, {h, 0, -h}, {h, top, -h}, {h, top, h}}, {1, 0, 0}},
        {{{-h, 0, -h}, {-h, 0, h}, {-h, top, h}, {-h, top, -h}}, {-1, 0, 0}},
        {{{-h, top, h}, {h, top, h}, {h, top, -h}, {-h, top, -h}}, {0, 1, 0}},
    }, kind);
}

class SSAORender : public ViewportGLTest {
protected:
    static constexpr int width = 320, height = 200;

    SSAORender() : camera({0.0f, 110.0f, 190.0f}, {0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f})
    {
        camera.setViewport(glm::ivec4(0, 0, width, height));
        camera.setFov(45.0f);
        camera.setNearZ(1.0f);
        camera.setFarZ(1000.0f);
    }

    // The blurred occlusion of every pixel, row by row from the bottom.
    std::vector<float> run(const renderer::SSAO::Instances& instances)
    {
        renderer::SSAO ssao;
        ssao.initialize(width, height, 1);
        ssao.setRadiusAndBias({16.0f, 0.2f});
        ssao.render(camera, instances);
        std::vector<float> values(std::size_t(width) * height, -1.0f);
        gl().glBindFramebuffer(GL_READ_FRAMEBUFFER, ssao.getSSAORenderResultBuffer()->getId());
        gl().glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl().glReadPixels(0, 0, width, height, GL_RED, GL_FLOAT, values.data());
        return values;
    }

    glm::ivec2 pixelOf(glm::vec3 world)
    {
        const glm::vec3 window = glm::project(world, camera.getLookAt(), camera.getProjection(), glm::vec4(0, 0, width, height));
        return glm::ivec2(window);
    }

    float at(const std::vector<float>& values, glm::ivec2 p) { return values[std::size_t(p.y) * width + p.x]; }

    TargetCamera camera;
};

TEST_F(SSAORender, CreaseIsDarkerThanTheOpenPlane)
{
    const std::vector<float> occlusion = run({plane(), box()});
    const glm::ivec2 crease = pixelOf({0.0f, 0.0f, 27.0f});  // on the plane at the foot of the box's front face
    const glm::ivec2 open = pixelOf({-95.0f, 0.0f, 70.0f});  // far from the box
    const glm::ivec2 roof = pixelOf({0.0f, 50.0f, 0.0f});    // the middle of the box's flat top
    for (glm::ivec2 p : {crease, open, roof})
        ASSERT_TRUE(p.x >= 2 && p.y >= 2 && p.x < width - 2 && p.y < height - 2) << p.x << "," << p.y;
    EXPECT_GT(at(occlusion, open), 0.9f);
    EXPECT_GT(at(occlusion, roof), 0.9f);
    EXPECT_LT(at(occlusion, crease), at(occlusion, open) - 0.1f);
    EXPECT_GT(at(occlusion, crease), 0.0f);
}

TEST_F(SSAORender, OnlySolidInstancesOcclude)
{
    const std::vector<float> withLines = run({plane(), box(2)}); // the box as a wireframe-kind instance
    const std::vector<float> planeOnly = run({plane()});
    EXPECT_EQ(withLines, planeOnly);
    EXPECT_GT(at(planeOnly, pixelOf({0.0f, 0.0f, 27.0f})), 0.9f);
}

// A UV icon leaves a 144 x 144 viewport; the next frame's occlusion must be the same as without it.
TEST_F(SSAORender, SameResultAfterAForeignViewport)
{
    const renderer::SSAO::Instances scene{plane(), box()};
    const std::vector<float> plain = run(scene);
    const std::vector<float> again = run(scene);
    EXPECT_EQ(again, plain) << "kernel and noise differ between runs";
    gl().glViewport(0, 0, 144, 144);
    const std::vector<float> afterIcon = run(scene);
    EXPECT_EQ(afterIcon, plain);
}

} // namespace
