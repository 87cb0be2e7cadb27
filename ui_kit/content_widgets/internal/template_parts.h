#pragma once

#include "ui_kit/content_widgets/training_session_template_data.h"
#include "ui_kit/kit/icons.h"

#include <QWidget>

namespace tavrolo::content_widgets::internal {

/// A planned value with its icon on a small grey chip.
class MetricChip final : public QWidget
{
    Q_OBJECT

public:
    MetricChip(kit::Icon icon, QString text, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    kit::Icon m_icon;
    QString m_text;
};

/// One top-level step of the structure list: badge, name, length and target.
class PhaseRow final : public QWidget
{
    Q_OBJECT

public:
    PhaseRow(int index, WorkoutStepData step, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {240, 34}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    WorkoutStepData m_step;
};

/// The planned-metric chips of a template, in their order; none for absent values.
[[nodiscard]] QWidget *makeTemplateMetricsRow(const TrainingSessionTemplateData &data);

/// The template's tags as squared chips at scale 0.8.
[[nodiscard]] QWidget *makeTemplateTagsRow(const TrainingSessionTemplateData &data);

/// The phase rows in a rounded, bordered box with dividers.
[[nodiscard]] QWidget *makeStructureList(const std::vector<WorkoutStepData> &steps);

} // namespace tavrolo::content_widgets::internal
