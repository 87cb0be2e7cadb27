#pragma once

#include "screens/home/widget_add/widget_editor_rules.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tavrolo::home {
class TavroloWidgetWidget;
}

namespace tavrolo::home_widget_add {

class AddEditWidgetController;

/// The live preview of the edited widget: a hint while the widget still lacks a metric, a
/// spinner until its controllers are registered, else the dashboard's own tile under the
/// editor's tag. While the editor highlights a change the tile is framed by a primary border
/// and glow and grows by up to 2 %.
class WidgetPreview final : public QWidget
{
    Q_OBJECT

public:
    /// height: a box of that height with 8-px corners; none fills the space given.
    WidgetPreview(AddEditWidgetController &editor,
                  std::optional<int> height = std::nullopt,
                  QWidget *parent = nullptr);
    ~WidgetPreview() override;

    [[nodiscard]] PreviewContent shownContent() const { return m_shown; }

    [[nodiscard]] home::TavroloWidgetWidget *tile() const;

    static constexpr auto awaitingMetricText = "Pick a metric to see a preview";

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    void placeContent();
    void restartHighlight();

    AddEditWidgetController &m_editor;
    QVariantAnimation *m_highlight;
    double m_highlightValue = 0.0;
    PreviewContent m_shown = PreviewContent::Spinner;
    QPointer<QWidget> m_content;
    QPointer<home::TavroloWidgetWidget> m_tile;
};

} // namespace tavrolo::home_widget_add
