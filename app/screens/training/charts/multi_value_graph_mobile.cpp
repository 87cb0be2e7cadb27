/*
 * Builds and opens the sheet in which the user picks the metrics, axes, zones and modes the graph
 * draws. openVariableSelectionSheet gives the dialog a builder that wraps a
 * MetricSelectionSheetContent in a scroll area and, when not on a phone, in a card. An edit goes
 * to the notifier or to the axis callbacks, then refresh copies the resulting state back into the
 * controls, then onChanged runs. The notifier's changed signal leads to the same refresh, so
 * changes made elsewhere show up too. The notifier and the chart are held by QPointer, as either
 * may go away while the sheet is open.
 */
#include "screens/training/charts/multi_value_graph_mobile.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/training/charts/chart_variables.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/multi_value_graph_menus.h"
#include "screens/training/charts/threshold_lines_panel.h"
#include "screens/training/charts/zone_overlays.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

using l10n::L10n;
using widget_spec::YAxisSide;

// Limits the rows' width and also sets the minimum width of the card around them.
constexpr int contentMaxWidth = 500;

QString manageText(std::size_t count)
{
    return QStringLiteral("Manage Thresholds (") + QString::number(count) + u')';
}

} // namespace

// Creates the rows once, for the metrics and zones available now. refresh later updates these rows
// but never adds or removes one.
MetricSelectionSheetContent::MetricSelectionSheetContent(GraphSettingsNotifier &settings,
                                                         GraphAxisSides axisSides,
                                                         std::function<void()> onChanged,
                                                         QWidget *chart,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_settings(&settings)
    , m_axisSides(std::move(axisSides))
    , m_onChanged(std::move(onChanged))
    , m_chart(chart)
{
    setObjectName(QStringLiteral("metricSelectionSheet"));
    setMaximumWidth(contentMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QPointer<GraphSettingsNotifier> notifier(&settings);
    // Refreshed at once: a refused change (the last shown metric) notifies nothing.
    auto changed = [this] {
        // The controls are brought in line before onChanged, which runs whether or not the
        // notifier accepted the change.
        refresh();
        if (m_onChanged)
            m_onChanged();
    };
    std::vector<QWidget *> rows;
    const QStringList available = settings.availableMetrics();
    for (const QString &key : available) {
        auto *row = kit::FormRow::checkbox(
            TrainingMultiValueGraphMobile::variableDisplayName(key),
            [notifier, key, changed](bool) {
                // The checkbox's new value is ignored, because toggleVariable flips the notifier's
                // own state. If the user unticks the last shown metric, the notifier refuses, and
                // the refresh in changed() ticks the box again.
                if (!notifier)
                    return;
                notifier->toggleVariable(key);
                changed();
            },
            settings.isVisible(key),
            QStringLiteral("metricRow_") + key);
        // The map lets refresh find the row by metric key. The axis row is added right after the
        // checkbox row, so each metric's axis choice sits directly beneath it.
        m_metricRows[key] = row;
        rows.push_back(row);
        rows.push_back(buildAxisRow(key));
    }
    // Adds a checkbox for one on/off setting, named by its getter and setter. Unlike the metric
    // rows, it passes the checkbox value on, since these setters take the wanted state.
    auto addFlag = [&](const QString &label,
                       bool (GraphSettingsNotifier::*shown)() const,
                       void (GraphSettingsNotifier::*toggle)(bool),
                       const QString &key) {
        auto *row = kit::FormRow::checkbox(
            label,
            [notifier, toggle, changed](bool on) {
                if (!notifier)
                    return;
                ((*notifier).*toggle)(on);
                changed();
            },
            (settings.*shown)(),
            key);
        // The getter is kept beside the row so that refresh can read the same setting again
        // without knowing which one it is.
        m_flagRows.emplace_back(row, shown);
        rows.push_back(row);
    };
    for (const ZoneOverlay &zone : zoneOverlays()) {
        // A zone without its metric in this session gets no row; the threshold and graph-mode rows
        // below are added regardless.
        if (available.contains(zone.metric))
            addFlag(L10n::pick(zone.sheetEnglish, zone.sheetFinnish),
                    zone.shown,
                    zone.toggle,
                    QStringLiteral("zoneRow_") + zone.metric.toString());
    }
    addFlag(L10n::pick(u"Show threshold lines", u"Näytä kynnysviivat"),
            &GraphSettingsNotifier::showThresholdLines,
            &GraphSettingsNotifier::toggleThresholdLines,
            QStringLiteral("thresholdLinesRow"));
    addFlag(L10n::pick(u"Multiple graphs", u"Useita kuvaajia"),
            &GraphSettingsNotifier::showMultipleGraphs,
            &GraphSettingsNotifier::toggleMultipleGraphs,
            QStringLiteral("multipleGraphsRow"));

    const auto &tokens = kit::ThemeService::current();
    // Kept as a member because refresh rewrites the count in it.
    m_manageLabel =
        kit::makeStyledLabel(manageText(settings.thresholdLines().size()),
                             tokens.app.text.bodyMedium.withColor(tokens.app.scheme.onSurface),
                             nullptr,
                             true);
    auto *manageButton =
        new kit::TavroloIconButton(graph_icons::list,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [this] { manageThresholds(); }, .iconSize = 16});
    manageButton->setObjectName(QStringLiteral("manageThresholdsButton"));
    rows.push_back(new kit::FormRow({.label = m_manageLabel, .trailing = manageButton}));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The rows are moved into the section, so all of them must be in the list by this point.
    column->addWidget(new kit::IosSettingsSection({.children = std::move(rows)}));
    column->addStretch(1);
    // Connected last, when all rows and maps are filled. An accepted edit may run refresh twice,
    // through this signal and through the row's handler, so refresh must stay harmless to repeat.
    // With `this` as receiver Qt drops the connection when the sheet is destroyed.
    connect(
        &settings, &GraphSettingsNotifier::changed, this, &MetricSelectionSheetContent::refresh);
}

// Creates the left/right control of a metric and enters both the control and its collapsible row
// in the maps that refresh reads.
QWidget *MetricSelectionSheetContent::buildAxisRow(const QString &key)
{
    auto *control = new kit::TavroloSegmentedControl<YAxisSide>(
        {.segments = {{YAxisSide::Left, L10n::pick(u"Left", u"Vasen")},
                      {YAxisSide::Right, L10n::pick(u"Right", u"Oikea")}},
         .value = m_axisSides.sideOf ? m_axisSides.sideOf(key) : YAxisSide::Left,
         .onChanged = [this, key](const YAxisSide &side) {
             if (m_axisSides.setSide)
                 m_axisSides.setSide(key, side);
             // A side is written through the callback and not through the notifier, so this does
             // not count on the changed signal. Reading the side back shows what the chart really
             // stored.
             refresh();
             if (m_onChanged)
                 m_onChanged();
         }});
    control->setObjectName(QStringLiteral("axisControl_") + key);
    control->setFixedWidth(180);
    m_axisControls[key] = control;
    const auto &tokens = kit::ThemeService::current();
    auto *row =
        new kit::FormRow({.label = kit::makeStyledLabel(L10n::pick(u"Axis", u"Akseli"),
                                                        tokens.app.text.bodyMedium.withColor(
                                                            tokens.app.scheme.onSurfaceVariant),
                                                        nullptr,
                                                        true),
                          .trailing = control,
                          .padding = {32, 8, 16, 8}});
    auto *reveal = new kit::SizeReveal(row, Qt::Vertical, nullptr, kit::MotionKind::CardExpand);
    reveal->setObjectName(QStringLiteral("axisRow_") + key);
    // The row of a hidden metric starts collapsed; refresh opens it once the metric is shown.
    reveal->setRevealed(m_settings && m_settings->isVisible(key), false);
    m_axisRows[key] = reveal;
    return reveal;
}

// Uses find because operator[] would add a null entry for an unknown key.
kit::SizeReveal *MetricSelectionSheetContent::axisRow(const QString &key) const
{
    const auto it = m_axisRows.find(key);
    return it == m_axisRows.end() ? nullptr : it->second;
}

// Sets every control from the notifier and the axis callbacks. The state lives there, and the
// controls only mirror it.
void MetricSelectionSheetContent::refresh()
{
    if (!m_settings)
        return;
    for (const auto &[key, row] : m_metricRows) {
        const bool visible = m_settings->isVisible(key);
        row->checkboxControl()->setValue(visible);
        // Relies on each key in m_metricRows having an entry in both axis maps, which the
        // constructor ensures by calling buildAxisRow for every metric. For a missing key
        // operator[] would insert a null pointer and this call would go through it.
        m_axisRows[key]->setRevealed(visible);
        m_axisControls[key]->setValue(m_axisSides.sideOf ? m_axisSides.sideOf(key)
                                                         : YAxisSide::Left);
    }
    for (const auto &[row, shown] : m_flagRows)
        row->checkboxControl()->setValue(((*m_settings).*shown)());
    m_manageLabel->setText(manageText(m_settings->thresholdLines().size()));
}

void MetricSelectionSheetContent::manageThresholds()
{
    // The panel opens over the chart's window with the chart's notifier: the sheet that asks
    // is closed by then.
    const QPointer<QWidget> chart = m_chart;
    // Both pointers are copied to locals so that nothing after finish(this) reads a member, as the
    // sheet may be gone by then.
    const QPointer<GraphSettingsNotifier> settings = m_settings;
    kit::OverlayHost::finish(this);
    // Tested after closing, since the chart or the notifier may have gone away with it.
    if (!chart || !settings)
        return;
    // The panel's task is not awaited here, so this method returns without waiting for the panel
    // to close.
    runtime::fireAndForget(showThresholdLinesPanel(settings->availableMetrics(), chart, *settings),
                           QStringLiteral("threshold lines panel"));
}

QCoro::Task<void>
TrainingMultiValueGraphMobile::openVariableSelectionSheet(QWidget *chart,
                                                          GraphSettingsNotifier &settings,
                                                          std::function<void()> onChanged,
                                                          GraphAxisSides axisSides)
{
    const QString title = L10n::pick(u"Metrics", u"Mittarit");
    // Decided once on opening; the builder captures the result, so resizing the window does not
    // switch an open sheet between the two forms.
    const bool phone = kit::isPhone(kit::OverlayHost::of(chart)->width());
    const QPointer<GraphSettingsNotifier> notifier(&settings);
    const QPointer<QWidget> chartGuard(chart);
    // Captures by value, with QPointers for the notifier and the chart, so the builder does not
    // depend on this function's locals or parameters still existing when the dialog calls it.
    kit::SurfaceBuilder builder = [=]() -> QWidget * {
        // The builder has to return a widget in any case, so a vanished notifier gives an empty
        // one.
        if (!notifier)
            return new QWidget;
        auto *content =
            new MetricSelectionSheetContent(*notifier, axisSides, onChanged, chartGuard);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("metricSelectionScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                             " { background: transparent; }"));
        // As wide as the sheet up to the content's maximum, centred.
        auto *holder = new QWidget;
        auto *centre = new QHBoxLayout(holder);
        centre->setContentsMargins(0, 8, 0, 8);
        centre->addStretch(1);
        // The stretch of 100 against 1 on each side gives the content nearly all the width until
        // it reaches its maximum, and the sides share the rest: in 800 pixels the content takes
        // 500 and each side 150.
        centre->addWidget(content, 100, Qt::AlignTop);
        centre->addStretch(1);
        scroll->setWidget(holder);
        // On a phone the scroll area is returned bare and the title goes only through the sheet's
        // options; the card below draws the title itself.
        if (phone)
            return scroll;
        // Between the phone and the shell's mobile width the sheet draws its own frame.
        auto *card = new kit::SurfaceCard({.fill = kit::raisedSurfaceColor(), .radius = 12.0});
        card->setObjectName(QStringLiteral("metricSelectionCard"));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(16, 16, 16, 16);
        const auto &tokens = kit::ThemeService::current();
        column->addWidget(kit::makeStyledLabel(
            title, tokens.app.text.titleMedium.withColor(tokens.app.scheme.onSurface), card, true));
        column->addWidget(scroll);
        // The extra 32 makes up for the card's side margins of 16 each, so the content can reach
        // its full 500.
        card->setMinimumSize(contentMaxWidth + 32, 520);
        return card;
    };
    // Drops the sheet's optional result so that callers get a plain Task<void>. The lambda is a
    // coroutine and must stay without captures: the lambda object is a temporary that is gone once
    // the coroutine suspends, while the task passed as a parameter lives in the coroutine's frame.
    return [](QCoro::Task<std::optional<bool>> sheet) -> QCoro::Task<void> {
        co_await std::move(sheet);
    }(kit::TavroloDialog::showPageSheet<bool>(chart, builder, {.title = title}));
}

QString TrainingMultiValueGraphMobile::variableDisplayName(const QString &key)
{
    // The session variables by their chart names, and the two others the sheet may list.
    if (chartVariableFromKey(key) || key == u"temperature" || key == u"elevation")
        return formatVariableName(key);
    return key;
}

} // namespace tavrolo::training_charts
