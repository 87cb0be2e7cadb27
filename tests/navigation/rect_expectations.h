#pragma once

#include <QRectF>

#include <gtest/gtest.h>

namespace tavrolo::navigation::testing {

/// The rectangle is the expected one to within 0.005 px on each edge and extent: window
/// geometry is worked out in reals.
inline void expectRectNear(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 0.005);
    EXPECT_NEAR(actual.top(), expected.top(), 0.005);
    EXPECT_NEAR(actual.width(), expected.width(), 0.005);
    EXPECT_NEAR(actual.height(), expected.height(), 0.005);
}

} // namespace tavrolo::navigation::testing
