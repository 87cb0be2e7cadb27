#pragma once

#include "features/wellness/readiness.h"
#include "screens/home/dashboard_widget/widget_content_registry.h"

#include <QColor>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace tavrolo::home {

/// Which parts of the readiness content fit the space it gets (height none: unbounded).
struct ReadinessSections
{
    bool compact = false;
    int circleSize = 60;
    bool factors = false;
    bool limitedDataNote = false;
    bool insight = false;

    /// Centred vertically when none of the three optional parts shows.
    [[nodiscard]] bool centred() const { return !factors && !limitedDataNote && !insight; }

    bool operator==(const ReadinessSections &) const = default;
};

[[nodiscard]] ReadinessSections
readinessSections(double width, std::optional<double> height, double confidence, bool hasInsight);

/// The level a factor score would have: 80 and above optimal, 60 good, 40 reduced, else poor.
[[nodiscard]] wellness::ReadinessLevel readinessFactorLevel(int score);

/// "Optimal", "Good", "Reduced" or "Poor" in the user's language.
[[nodiscard]] QString readinessLevelText(wellness::ReadinessLevel level);

/// The level's colour on a light or a dark theme.
[[nodiscard]] QColor readinessLevelColor(wellness::ReadinessLevel level, bool dark);

/// The "readiness" widget: today's score in a circle of its level's colour, the level and the
/// recommendation, and as the space allows the four factors, a note on limited data and the
/// first insight. The score is computed once, when the view is made.
class ReadinessWidgetContent final : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<wellness::ReadinessScore>()>;

    explicit ReadinessWidgetContent(Loader load, QWidget *parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] bool hasFailed() const { return m_failed; }

    /// The parts shown now.
    [[nodiscard]] const ReadinessSections &sections() const { return m_sections; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> load(Loader loader);
    void rebuild();
    [[nodiscard]] ReadinessSections sectionsFor(QSize size) const;

    bool m_loading = true;
    bool m_failed = false;
    std::optional<wellness::ReadinessScore> m_score;
    ReadinessSections m_sections;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};

/// The content factory of the readiness widget: today's score of the registered sleep services.
[[nodiscard]] std::vector<std::pair<widget_spec::WidgetView, WidgetContentFactory>>
readinessWidgetContents();

} // namespace tavrolo::home
