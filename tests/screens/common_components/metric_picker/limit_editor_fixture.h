#pragma once

#include "runtime/clock.h"
#include "screens/common_components/metric_picker/graph_limit_editor_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::metric_picker {

/// A black "more than" limit.
inline GraphLimit blackMoreThanLimit(const char *id, double value)
{
    return {QString::fromLatin1(id), value, ArgbColor{0xFF000000U}, LimitType::MoreThan};
}

/// A limit editor of type Editor whose owner writes every change back into it, as the series
/// row and the edit-metric sheet do; the changes are kept in order.
template<typename Editor>
class WrittenBackLimitsTest : public ::testing::Test
{
protected:
    void makeEditor(std::vector<GraphLimit> limits)
    {
        m_editor = std::make_unique<Editor>(
            std::move(limits),
            [this](const std::vector<GraphLimit> &next) {
                m_changes.push_back(next);
                m_editor->setLimits(next);
            },
            m_clock);
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::unique_ptr<Editor> m_editor;
    std::vector<std::vector<GraphLimit>> m_changes;
};

} // namespace tavrolo::metric_picker
