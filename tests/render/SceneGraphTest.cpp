/*
 * Tests the tree of object instances and the scene's list of them without an OpenGL context. World
 * matrices are compared with products built directly from glm after changes at every level of a
 * three-level chain, which shows whether cached matrices are refreshed. Parents refer to their
 * children without owning them, so the tests hold the shared pointers themselves. The scene's list
 * keeps insertion order, treats its first entry as the root and accepts an instance only while it
 * is not already in the list.
 */
#include "support/MatrixChecks.h"

#include <quilm3d/Scene.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using namespace quilm3d;

// Scale acts first, then rotation, then translation. With a scale of 2 and a shift of 1 along x,
// the point at x = 1 goes to 3; shifting first would give 4.
glm::mat4 trs(const glm::vec3& t, const glm::quat& r, const glm::vec3& s)
{
    return glm::translate(glm::mat4(1.f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.f), s);
}

const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));

TEST(WorldTransforms, FollowTheirOwnAndEveryAncestorsChanges)
{
    auto root = std::make_shared<ObjectInstance>();
    auto parent = std::make_shared<ObjectInstance>();
    auto child = std::make_shared<ObjectInstance>();
    child->setLocalPRS(Node(glm::vec3(0, 1, 0), turn, glm::vec3(2, 1, 3)));
    const glm::mat4 local = trs({0, 1, 0}, turn, {2, 1, 3});
    // Without a parent the world matrix is the local one.
    expectMatrixNear(child->getTm(), local, 1e-5f);

    ObjectInstance::setParent(parent, root);
    ObjectInstance::setParent(child, parent);
    parent->setLocalPosition({1, 0, 0});
    expectMatrixNear(child->getTm(), glm::translate(glm::mat4(1.f), {1, 0, 0}) * local, 1e-5f);

    // The child's matrix is cached now; changes above it must still reach it.
    root->setLocalScale({2, 2, 2});
    expectMatrixNear(child->getTm(), glm::scale(glm::mat4(1.f), glm::vec3(2)) *
                                         glm::translate(glm::mat4(1.f), {1, 0, 0}) * local, 1e-5f);
    // Only the rotation is replaced, so the parent's shift by 1 and the root's scale of 2 remain
    // in the expected product.
    parent->setLocalRotation(turn);
    expectMatrixNear(child->getTm(), glm::scale(glm::mat4(1.f), glm::vec3(2)) * trs({1, 0, 0}, turn, glm::vec3(1)) *
                                         local, 1e-5f);
    // The identity replaces the root's scale of 2. If it were multiplied on instead, the scale
    // would still show in the child.
    root->applyTransformation(glm::mat4(1.f));
    expectMatrixNear(child->getTm(), trs({1, 0, 0}, turn, glm::vec3(1)) * local, 1e-5f);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_FALSE(root->hasParent());
}

TEST(WorldTransforms, ApplyTransformationReplacesTheLocalTransform)
{
    ObjectInstance instance;
    // Starts far from the target in all three parts, so anything left of the old transform would
    // show.
    instance.setLocalPRS(Node(glm::vec3(9), glm::angleAxis(1.f, glm::vec3(0, 1, 0)), glm::vec3(5)));
    const glm::mat4 matrix = trs({1, 2, 3}, turn, {2, 2, 2});
    instance.applyTransformation(matrix);
    const Node node = instance.getLocalPRS();
    EXPECT_NEAR(glm::length(node.position - glm::vec3(1, 2, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(node.scale - glm::vec3(2)), 0.f, 1e-5f);
    expectMatrixNear(instance.getTm(), matrix, 1e-5f);
}

TEST(ChildLinks, ExpiredChildrenAreSkippedAndNeverFound)
{
    auto parent = std::make_shared<ObjectInstance>();
    auto kept = std::make_shared<ObjectInstance>();
    auto released = std::make_shared<ObjectInstance>();
    ObjectInstance::setParent(kept, parent);
    ObjectInstance::setParent(released, parent);
    const ObjectInstance* releasedPointer = released.get();
    // Drops the only owner, as the parent's link does not keep the child alive. The saved pointer
    // is from here on just an address to search for.
    released.reset();

    // The expired link still counts, so the number of links is not the number of living children.
    EXPECT_EQ(parent->getChildren().size(), 2u);
    EXPECT_EQ(parent->findChild(releasedPointer), nullptr);
    // An expired link also yields null when locked, so a search for null must not take it for a
    // match.
    EXPECT_EQ(parent->findChild(static_cast<const ObjectInstance*>(nullptr)), nullptr);
    EXPECT_EQ(parent->findChild(kept), kept);
    EXPECT_EQ(parent->findChild(parent), nullptr);
    // Fills the cached matrix first. The move of the parent then has to reach this child although
    // an expired link sits in the same list.
    kept->getTm();
    parent->setLocalPosition({0, 0, 4});
    EXPECT_EQ(kept->getTm()[3], glm::vec4(0, 0, 4, 1));
}

TEST(UserDataTags, ReplaceReadAndErase)
{
    ObjectInstance instance;
    instance.setUserData("type", std::uint32_t{1});
    // A new value may have another type than the old one; the tag is replaced as a whole.
    instance.setUserData("type", std::string("grouping"));
    ASSERT_TRUE(instance.getUserData("type").has_value());
    EXPECT_EQ(std::get<std::string>(*instance.getUserData("type")), "grouping");
    EXPECT_FALSE(instance.getUserData("uvIndex").has_value());
    // Erasing a tag that was never set is allowed and does nothing.
    instance.eraseUserData("uvIndex");
    instance.unsetUserData("type");
    EXPECT_FALSE(instance.getUserData("type").has_value());

    auto seam = std::make_shared<ObjectInstance>();
    // Stored as a weak pointer, so the tag does not keep the other instance alive and readers have
    // to lock it.
    instance.setUserData("seam", std::weak_ptr<ObjectInstance>(seam));
    EXPECT_EQ(std::get<std::weak_ptr<ObjectInstance>>(*instance.getUserData("seam")).lock(), seam);
}

TEST(SceneLists, FindByNameAndPointerAndRemoveKeepingOrder)
{
    Scene scene(uuids::uuid_system_generator{}());
    EXPECT_EQ(scene.getName(), "unnamed");
    std::vector<std::shared_ptr<ObjectInstance>> made;
    for (const char* name : {"root", "twin", "twin", "last"}) {
        made.push_back(std::make_shared<ObjectInstance>());
        made.back()->setName(name);
        scene.addObjectInstance(made.back());
    }
    EXPECT_EQ(scene.getRoot(), made[0].get());
    // Names need not be unique; the first match in list order is returned. The second twin can
    // only be told apart by pointer or id.
    EXPECT_EQ(scene.findOiByName("twin"), made[1]);
    EXPECT_EQ(scene.findOiByName("none"), nullptr);
    EXPECT_EQ(scene.findOiByPointer(made[2].get()), made[2]);

    // An id that is not in the scene leaves the list as it was.
    scene.removeObjectInstance(uuids::uuid_system_generator{}());
    EXPECT_EQ(scene.getOIs().size(), 4u);
    scene.removeObjectInstance(made[1]->getUuid());
    scene.removeObjectInstance(made[0].get());
    // The later entries move up without changing their order.
    EXPECT_EQ(scene.getOIs(), (Scene::InstanceList{made[2], made[3]}));
    EXPECT_EQ(scene.findOiByPointer(made[0].get()), nullptr);

    // Removed instances (by pointer or by id) may be added again.
    scene.addObjectInstance(made[0]);
    // Added instances go to the end, not back to their former places, so the old root is now
    // third.
    scene.addObjectInstance(made[1]);
    EXPECT_EQ(scene.getOIs(), (Scene::InstanceList{made[2], made[3], made[0], made[1]}));
}

TEST(SceneLists, ScenesWithoutGeometryHaveAnEmptySphere)
{
    Scene scene(uuids::uuid_system_generator{}());
    // An instance without a mesh adds no extent, so both calculations must fall back to a zero
    // sphere at the origin.
    scene.addObjectInstance(std::make_shared<ObjectInstance>());
    for (const BoundingSphere& sphere :
         {scene.calculateBoundingSphereByObjectAABB(), scene.calculateBoundingSphereByObjectSpheres()}) {
        EXPECT_EQ(sphere.center, glm::vec3(0.f));
        EXPECT_EQ(sphere.radius, 0.f);
    }
}

TEST(SceneListsDeathTest, AnInstanceAddedTwiceEndsTheProcess)
{
    // In this style the child process runs the test afresh from the start instead of continuing
    // from a fork, which is more reliable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scene scene(uuids::uuid_system_generator{}());
    auto instance = std::make_shared<ObjectInstance>();
    scene.addObjectInstance(instance);
    EXPECT_DEATH(scene.addObjectInstance(instance), "insane, we are inserting an object instance that is already");
}

} // namespace
