/*
 * Shows the graph's display switches and keeps them in step with the controller. A click builds a
 * changed config or calls a setter on the controller, and sync() reads the config back and sets
 * ticks, visibility and choices. The rows are made once for the wide or the narrow form, which
 * differ in labels and in the height row. The correlation boxes are the exception: they follow the
 * series in the graph and are made again when the labels change.
 */
#include "screens/common_components/graph/graph_editor/graph_editor_display_options.h"

#include "l10n/l10n.h"
#include "screens/common_components/graph/graph_editor/editor_labels.h"
#include "screens/common_components/graph/graph_editor/graph_widget_editor_controller.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/wrap_row.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::graph {

namespace {

constexpr int pairDropdownWidth = 130;

/// A row's wide label, and the narrow one in English and Finnish.
struct RowText
{
    // Read as Latin-1 by checkboxRow(), so it must hold no other characters.
    const char *key;
    // Used as it is in the wide form, which has no Finnish text.
    const char16_t *wide;
    const char16_t *narrowEnglish;
    const char16_t *narrowFinnish;
    // Null when the row has no tooltip.
    const char16_t *tooltip;
};

constexpr RowText legendText{
    "graphEditorLegend", u"Show Legend", u"Show legend", u"Näytä selite", nullptr};
constexpr RowText yZeroText{"graphEditorYZero",
                            u"Y-Axis from Zero",
                            u"Y axis from zero",
                            u"Y-akseli alkaa nollasta",
                            nullptr};
constexpr RowText periodText{
    "graphEditorPeriod",
    u"Period over Period Comparison",
    u"Period over period comparison",
    u"Jaksojen vertailu",
    u"Display data from different periods on the same timeline for comparison"};
// The tooltip serves twice: checkboxRow() sets it first, and syncDifference() later uses it as the
// English text beside a Finnish one.
constexpr RowText differenceText{
    "graphEditorDifference",
    u"Show difference between two series",
    u"Show difference between two series",
    u"Näytä ero kahden sarjan välillä",
    u"Shade the gap between two same-axis line series and show it on hover"};
constexpr RowText correlationsText{"graphEditorCorrelations",
                                   u"Show Correlations",
                                   u"Show correlations",
                                   u"Näytä korrelaatiot",
                                   nullptr};
constexpr RowText tagsText{"graphEditorTags",
                           u"Show Tags",
                           u"Show tags",
                           u"Näytä tagit",
                           u"Display tag indicators as colored dots at corresponding dates"};

// Takes no state from the config; the tick is set by the sync() that ends the constructor.
kit::FormRow *checkboxRow(const RowText &text, bool narrow, std::function<void(bool)> onChanged)
{
    const QString label = narrow ? l10n::L10n::pick(text.narrowEnglish, text.narrowFinnish)
                                 : QString::fromUtf16(text.wide);
    return kit::FormRow::checkbox(label,
                                  std::move(onChanged),
                                  false,
                                  QString::fromLatin1(text.key),
                                  text.tooltip ? QString::fromUtf16(text.tooltip) : QString());
}

// Writes only a value that differs, so a sync() without changes leaves the checkbox alone.
void setChecked(kit::FormRow *row, bool value)
{
    if (row->checkboxControl()->value() != value) {
        row->checkboxControl()->setValue(value);
    }
}

QString heightLabel(MobileWidgetHeight height)
{
    switch (height) {
    case MobileWidgetHeight::Compact:
        return QStringLiteral("Compact");
    case MobileWidgetHeight::Normal:
        return QStringLiteral("Normal");
    case MobileWidgetHeight::Tall:
        return QStringLiteral("Tall");
    }
    // Reached only by a value outside the three named heights. As the switch has no default, a
    // compiler can warn when a new height is missing from it.
    return {};
}

} // namespace

// The form is fixed for the life of the section; GraphEditorDisplayColumn makes a new one when the
// window changes form. The controller must outlive it.
GraphEditorDisplayOptions::GraphEditorDisplayOptions(GraphWidgetEditorController &controller,
                                                     bool narrow,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_narrow(narrow)
{
    std::vector<QWidget *> rows;
    // In the narrow form the axis card offers the size, so the row is left out and sync() passes
    // over the missing dropdown.
    if (!narrow) {
        m_heightDropdown = new kit::TavroloDropdownButton<MobileWidgetHeight>(
            {.onChanged =
                 [this](const MobileWidgetHeight &height) { m_controller.setMobileHeight(height); },
             .items = {MobileWidgetHeight::Compact,
                       MobileWidgetHeight::Normal,
                       MobileWidgetHeight::Tall},
             .itemLabel = heightLabel,
             .look = {.placeholder = QStringLiteral("Widget height"), .width = 160}});
        m_height = new kit::FormRow({.label = editorLabel(QStringLiteral("Widget Height"), false),
                                     .trailing = m_heightDropdown});
        rows.push_back(m_height);
    }
    m_legend = checkboxRow(legendText, narrow, [this](bool on) {
        // The config is read at the click and not captured earlier, so the copy starts from the
        // controller's present state and changes one field. The other plain switches work the same
        // way.
        m_controller.setConfig(m_controller.config().copyWith({.showLegend = on}));
    });
    m_yZero = checkboxRow(yZeroText, narrow, [this](bool on) {
        m_controller.setConfig(m_controller.config().copyWith({.startYAxisFromZero = on}));
    });
    m_period = checkboxRow(periodText, narrow, [this](bool on) {
        m_controller.setConfig(m_controller.config().copyWith({.periodOverPeriodComparison = on}));
    });

    // Switch, hint and pair row share one block, so syncDifference() can hide them together when
    // the graph has no series.
    m_differenceBlock = new QWidget;
    auto *difference = new QVBoxLayout(m_differenceBlock);
    difference->setContentsMargins(0, 0, 0, 0);
    difference->setSpacing(0);
    m_difference = checkboxRow(
        differenceText, narrow, [this](bool on) { m_controller.setDifferenceShown(on); });
    difference->addWidget(m_difference);
    m_differenceHint = editorLabel(
        l10n::L10n::pick(u"Only line, area, and point series can be compared. Add at least two of "
                         u"them to use this.",
                         u"Vain viiva-, alue- ja pistesarjoja voi vertailla. Lisää vähintään kaksi "
                         u"niistä käyttääksesi tätä."),
        false);
    m_differenceHint->setContentsMargins(16, 0, 16, 12);
    difference->addWidget(m_differenceHint);
    m_pairRow = new QWidget;
    auto *pair = new QHBoxLayout(m_pairRow);
    pair->setContentsMargins(16, 0, 16, 12);
    pair->setSpacing(8);
    // Makes either side of the pair; first tells which of the two places in differenceSeriesKeys a
    // pick replaces.
    const auto pairDropdown = [this](const QString &placeholder, bool first) {
        return new kit::TavroloDropdownButton<QString>(
            {.onChanged =
                 [this, first](const QString &key) {
                     // The controller takes the pair as a whole, so the other side is read from
                     // the config and sent along. With the keys "p" and "q" stored, picking "r" in
                     // B sends "p" and "r"; with none stored, picking "r" in A sends "r" and an
                     // empty B. Both are copies, so they stay valid when the controller changes
                     // its list.
                     const QStringList &keys = m_controller.config().differenceSeriesKeys;
                     std::optional<QString> a =
                         keys.isEmpty() ? std::nullopt : std::optional(keys.at(0));
                     std::optional<QString> b =
                         keys.size() < 2 ? std::nullopt : std::optional(keys.at(1));
                     (first ? a : b) = key;
                     m_controller.setDifferencePair(a, b);
                 },
             .itemLabel =
                 [this](const QString &key) {
                     // Looks the label up in the current metrics, so the dropdown need not store
                     // the names.
                     return differenceKeyLabel(m_controller.config().metrics, key);
                 },
             .look = {.placeholder = placeholder, .width = pairDropdownWidth}});
    };
    m_seriesA = pairDropdown(QStringLiteral("Series A"), true);
    m_seriesB = pairDropdown(QStringLiteral("Series B"), false);
    pair->addWidget(m_seriesA);
    pair->addWidget(editorLabel(QStringLiteral("vs"), false));
    pair->addWidget(m_seriesB);
    pair->addStretch(1);
    difference->addWidget(m_pairRow);

    m_correlations = checkboxRow(
        correlationsText, narrow, [this](bool on) { m_controller.setCorrelationsShown(on); });
    // Holds just the heading for now; syncCorrelationMetrics() adds the boxes below it.
    m_correlationBlock = new QWidget;
    m_correlationLayout = new QVBoxLayout(m_correlationBlock);
    m_correlationLayout->setContentsMargins(16, 4, 16, 12);
    m_correlationLayout->setSpacing(4);
    m_correlationLayout->addWidget(editorLabel(QStringLiteral("Correlation Metrics"), true));
    m_tags = checkboxRow(tagsText, narrow, [this](bool on) {
        m_controller.setConfig(m_controller.config().copyWith({.showTags = on}));
    });
    // The order of this list is the order on screen, after the height row if there is one. The
    // casts give the entries the one type that the braced list needs.
    for (QWidget *row : {static_cast<QWidget *>(m_legend),
                         static_cast<QWidget *>(m_yZero),
                         static_cast<QWidget *>(m_period),
                         m_differenceBlock,
                         static_cast<QWidget *>(m_correlations),
                         m_correlationBlock,
                         static_cast<QWidget *>(m_tags)}) {
        rows.push_back(row);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new kit::IosSettingsSection(
        {.header = narrow ? l10n::L10n::pick(u"Show", u"Näytä") : QStringLiteral("Display Options"),
         .children = std::move(rows)}));
    sync();
}

// The search goes through all levels, so it also reaches rows nested in blocks such as the
// difference switch. The result is null when no row has that object name.
kit::FormRow *GraphEditorDisplayOptions::row(const QString &key) const
{
    return findChild<kit::FormRow *>(key);
}

void GraphEditorDisplayOptions::sync()
{
    const chart_core::GraphConfiguration &config = m_controller.config();
    const bool calendar = isCalendarAxis(config.xAxisType);
    if (m_heightDropdown) {
        m_heightDropdown->setValue(m_controller.mobileHeight());
    }
    setChecked(m_legend, config.showLegend);
    setChecked(m_yZero, config.startYAxisFromZero);
    setChecked(m_period, config.periodOverPeriodComparison);
    // Period comparison and tags are offered on calendar axes only. Hiding a row leaves its
    // setting in the config, so it shows the same tick when a calendar axis returns.
    m_period->setVisible(calendar);
    syncDifference();
    setChecked(m_correlations, config.showCorrelations);
    syncCorrelationMetrics();
    setChecked(m_tags, config.showTags);
    m_tags->setVisible(calendar);
}

// Sets the difference block from two facts: whether at least two series can be compared, and
// whether the config asks for the difference.
void GraphEditorDisplayOptions::syncDifference()
{
    const chart_core::GraphConfiguration &config = m_controller.config();
    m_differenceBlock->setVisible(!config.metrics.empty());
    const bool comparable = comparableSeriesKeys(config.metrics).size() >= 2;
    // The stored flag counts only while there is something to compare. With the flag on and one
    // comparable series the switch is unticked, the hint shows and the pair row is hidden; a
    // second such series brings tick and pair back, as the flag is not touched here.
    const bool shown = comparable && config.fillBetweenPeriodOverPeriod;
    setChecked(m_difference, shown);
    // Unusable until two series can be compared: shown faded, deaf to taps.
    m_difference->setEnabled(comparable);
    if (!comparable && !m_difference->graphicsEffect()) {
        auto *fade = new QGraphicsOpacityEffect(m_difference);
        fade->setOpacity(0.5);
        m_difference->setGraphicsEffect(fade);
    } else if (m_difference->graphicsEffect()) {
        m_difference->setGraphicsEffect(nullptr);
    }
    // The tooltip explains a usable switch; while it is unusable the hint below speaks instead.
    m_difference->checkboxControl()->setToolTip(
        comparable ? l10n::L10n::pick(differenceText.tooltip,
                                      u"Varjosta kahden samaa akselia käyttävän viivasarjan "
                                      u"välinen alue ja näytä se osoittamalla")
                   : QString());
    m_differenceHint->setVisible(!comparable);
    m_pairRow->setVisible(shown);
    // The dropdowns are filled only while visible; the sync() that shows them again brings them up
    // to date.
    if (shown) {
        const QStringList &keys = config.differenceSeriesKeys;
        const std::optional<QString> a = keys.isEmpty() ? std::nullopt : std::optional(keys.at(0));
        const std::optional<QString> b = keys.size() < 2 ? std::nullopt : std::optional(keys.at(1));
        // The choices of one side depend on the key held by the other, so a pick in A also renews
        // the list of B. Items go in before the value, so the value is set against the new list.
        const QStringList choicesA = differenceChoices(config.metrics, b);
        const QStringList choicesB = differenceChoices(config.metrics, a);
        m_seriesA->setItems({choicesA.begin(), choicesA.end()});
        m_seriesA->setValue(a);
        m_seriesB->setItems({choicesB.begin(), choicesB.end()});
        m_seriesB->setValue(b);
    }
}

void GraphEditorDisplayOptions::syncCorrelationMetrics()
{
    const chart_core::GraphConfiguration &config = m_controller.config();
    m_correlationBlock->setVisible(config.showCorrelations);
    // Boxes made earlier stay as they are while hidden; the comparison below catches any change of
    // series when the block is shown again.
    if (!config.showCorrelations) {
        return;
    }
    QStringList labels;
    for (const widget_spec::TavroloVariable &series : config.metrics) {
        const QString label = seriesDisplayLabel(series);
        // A series without a label gets no box, since the label is both the text and the key of
        // the selection.
        if (!label.isEmpty()) {
            labels.append(label);
        }
    }
    // Making the boxes again only for other labels means that a sync() caused by a tick does not
    // delete the very box that was clicked. The order counts too: "A, B" turned into "B, A" gives
    // new boxes.
    if (!m_correlationBoxes || labels != m_correlationLabels) {
        // Harmless the first time, when the pointer is null. Deleting the row takes its child
        // boxes with it and removes it from the layout.
        delete m_correlationBoxes;
        m_correlationBoxes = new kit::WrapRow(12, 4);
        for (const QString &label : labels) {
            auto *box = new kit::TavroloCheckbox(
                false,
                [this, label](bool checked) { m_controller.setCorrelationMetric(label, checked); },
                label);
            // The object name carries the label to the loop below, which finds the boxes again
            // without a list of its own.
            box->setObjectName(label);
            m_correlationBoxes->addWidget(box);
        }
        m_correlationLayout->addWidget(m_correlationBoxes);
        m_correlationLabels = labels;
    }
    for (auto *box : m_correlationBoxes->findChildren<kit::TavroloCheckbox *>(
             QString(), Qt::FindDirectChildrenOnly)) {
        // With boxes "A" and "B" and only "A" selected, the first is ticked and the second
        // cleared. This runs for new and kept boxes alike, so a new box need not know its state.
        box->setValue(config.selectedCorrelationMetrics.contains(box->objectName()));
    }
}

} // namespace tavrolo::graph
