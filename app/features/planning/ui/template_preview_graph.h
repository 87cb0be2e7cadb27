#pragma once

#include "features/planning/ui/template_preview_data.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::kit {
class TavroloCheckbox;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::planning_ui {

class TemplatePreviewChart;
class TemplatePreviewLegend;

/// The intensity profile of a template's steps: a unit choice and a zone-band switch above the
/// chart, the phase legend below it. Zones and the speed unit come from the athlete settings
/// notifier when one is given.
class TemplatePreviewGraph final : public QWidget
{
    Q_OBJECT

public:
    TemplatePreviewGraph(std::vector<planning::WorkoutStepPtr> steps,
                         int chartHeight,
                         std::shared_ptr<settings::AthleteSettingsNotifier> athlete,
                         planning::WorkoutType workoutType = planning::WorkoutType::run,
                         QWidget *parent = nullptr);
    ~TemplatePreviewGraph() override;

    /// Another step list picks its preferred unit again.
    void setSteps(std::vector<planning::WorkoutStepPtr> steps);

    [[nodiscard]] PreviewUnit displayUnit() const { return m_display.unit; }

    [[nodiscard]] const PreviewDisplay &display() const { return m_display; }

    /// As the unit control does.
    void chooseUnit(PreviewUnit unit);
    /// As the zone switch does for the shown unit.
    void setZonesShown(bool shown);

    /// Null without steps.
    [[nodiscard]] TemplatePreviewChart *chart() const { return m_chart; }

    /// Whether the "Add intensity targets" hint shows.
    [[nodiscard]] bool showsHint() const;

    /// Wide: an owner that centres the graph gives it this much of its width.
    [[nodiscard]] QSize sizeHint() const override;

private:
    void rebuild();
    void redraw();
    void takeSettings();

    std::vector<planning::WorkoutStepPtr> m_steps;
    int m_chartHeight;
    std::shared_ptr<settings::AthleteSettingsNotifier> m_notifier;
    std::optional<settings::AthleteSettings> m_athlete;
    planning::WorkoutType m_workoutType;
    PreviewDisplay m_display;
    QWidget *m_body = nullptr;
    kit::TavroloDropdownButton<PreviewUnit> *m_unit = nullptr;
    kit::TavroloCheckbox *m_zones = nullptr;
    TemplatePreviewChart *m_chart = nullptr;
    QLabel *m_hint = nullptr;
    TemplatePreviewLegend *m_legend = nullptr;
};

/// The phase names with their colours, wrapped into centred lines.
class TemplatePreviewLegend final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int swatch = 12;
    static constexpr int swatchGap = 6;
    static constexpr int entryGap = 16;
    static constexpr int lineGap = 4;

    explicit TemplatePreviewLegend(std::vector<PreviewLegendEntry> entries,
                                   QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<PreviewLegendEntry> &entries() const { return m_entries; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// The entries' boxes for a width, each line centred.
    [[nodiscard]] std::vector<QRectF> boxes(double width) const;

    std::vector<PreviewLegendEntry> m_entries;
};

} // namespace tavrolo::planning_ui
