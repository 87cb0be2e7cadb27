#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace tavrolo::widget_spec {

/// The sample series of a training session.
struct TrainingSessionSamplesPresentation
{
    static constexpr WidgetView view = WidgetView::TrainingSessionSamples;

    std::vector<QString> sampleVariables{QStringLiteral("hr"),
                                         QStringLiteral("speed"),
                                         QStringLiteral("pace"),
                                         QStringLiteral("power")};
    bool showAverages = false;
    bool showMultipleGraphs = false;
    TrainingSessionSamplesXAxisMode xAxisMode = TrainingSessionSamplesXAxisMode::TimeFromStart;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<TrainingSessionSamplesPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    bool operator==(const TrainingSessionSamplesPresentation &) const = default;
};

std::size_t qHash(const TrainingSessionSamplesPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
