#pragma once

class QWidget;

namespace tavrolo::planning {
struct TrainingSessionTemplate;
}

namespace tavrolo::training_details_view {

/// Draws a training template's step structure for the page's planned-session block. The
/// template editor registers it; without one the block shows its title alone.
class TemplateGraphFactory
{
public:
    static constexpr int graphHeight = 400;

    virtual ~TemplateGraphFactory() = default;

    /// The intensity profile of the template's steps, `graphHeight` high with both display
    /// flags set; null when it has nothing to draw.
    virtual QWidget *buildTemplateGraph(const planning::TrainingSessionTemplate &shown) = 0;
};

} // namespace tavrolo::training_details_view
