/*
 * Stands in for the window frame by tallying requests in public fields that a test reads back; no
 * real window is moved, resized or closed.
 */
#pragma once

#include "platform/window_frame.h"

#include <vector>

namespace tavrolo::testing {

/// Counts what the application asked of the main window's frame.
class FakeWindowFrame final : public platform::WindowFrame
{
public:
    void startSystemMove() override { ++moves; }

    void startSystemResize(Qt::Edges edges) override { resizes.push_back(edges); }

    void toggleMaximized() override
    {
        ++toggles;
        // Flips with each call, so two toggles from the default give false again while toggles
        // reads 2.
        maximized = !maximized;
    }

    void minimize() override { ++minimizes; }

    void close() override { ++closes; }

    [[nodiscard]] bool isMaximized() const override { return maximized; }

    int moves = 0;
    int toggles = 0;
    int minimizes = 0;
    int closes = 0;
    bool maximized = false;
    std::vector<Qt::Edges> resizes;
};

} // namespace tavrolo::testing
