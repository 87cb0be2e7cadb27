#pragma once

#include "screens/planning/ui/template_preview_data.h"
#include "ui_kit/kit/flow_row_widget.h"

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
class TemplatePreviewLegend final : public kit::FlowRowWidget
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

    /// 200 wide, as high as the entries are at its own width once it has one.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    [[nodiscard]] std::vector<QSizeF> itemSizes(double width) const override;

    [[nodiscard]] int preferredWidth() const override { return 200; }

    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<PreviewLegendEntry> m_entries;
};

} // namespace tavrolo::planning_ui
