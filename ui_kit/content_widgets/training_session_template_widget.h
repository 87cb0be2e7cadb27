#pragma once

#include "ui_kit/content_widgets/training_session_template_data.h"

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace tavrolo::content_widgets {

struct TrainingSessionTemplateWidgetInputs
{
    QString widgetId;
    TrainingSessionTemplateData data;
    TrainingSessionTemplateConfiguration configuration;
    bool tileLayout = false; ///< the dashboard tile instead of the expandable card
};

/// One workout template: an expandable card whose header tap reveals the list of phases, or a
/// dashboard tile that shows as much as its height allows.
class TrainingSessionTemplateWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingSessionTemplateWidget(TrainingSessionTemplateWidgetInputs inputs,
                                           QWidget *parent = nullptr);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    /// Flips the card between collapsed and expanded, animating the phase list.
    void toggleExpanded();

    /// The tile's parts at its current height (the card layout shows everything).
    [[nodiscard]] TemplateTileParts tileParts() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildCard();
    void buildTile();
    void applyTileBudget();
    void applyExpansion(double value);

    TrainingSessionTemplateWidgetInputs m_inputs;
    bool m_expanded = false;
    QVariantAnimation *m_animation;
    QWidget *m_header = nullptr;
    QLabel *m_chevron = nullptr;
    QWidget *m_expandedContent = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_metrics = nullptr;
    QLabel *m_description = nullptr;
    QWidget *m_tags = nullptr;
};

} // namespace tavrolo::content_widgets
