#pragma once

#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

// Every element of the matrix within `tolerance` of the expected one, naming the first that is not.
inline void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "column " << c << ", row " << r;
}
