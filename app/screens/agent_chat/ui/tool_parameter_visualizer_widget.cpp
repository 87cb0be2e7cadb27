/*
 * Shows the arguments of a tool call either as a summary or as JSON. The first widget makes that
 * choice once, in its constructor, and holds a single child. For the summary, the second widget
 * has metricQueryParameterSections() split the arguments into sections, keeps them in m_sections
 * and stacks one labelled line per section, with chips below the metrics and filters lines. The
 * helpers above them return widgets without a parent, so the caller has to put them into a layout.
 */
#include "screens/agent_chat/ui/tool_parameter_visualizer_widget.h"

#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/agent_chat/ui/tool_approval_icons.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "screens/common_components/display_blocks/metric_chip.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {

namespace {

constexpr int rawJsonMaxHeight = 200;

// The value goes on this line when the section has no items; chips are added below it by the
// caller.
QWidget *labelLine(const ParameterSection &section)
{
    const auto &theme = currentTheme();
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(
        new kit::IconGlyph(parameterSectionIcon(section.kind), theme.kit.colors.primary, 16),
        0,
        Qt::AlignTop);
    QLabel *label = makePlainLabel(
        section.label, theme.app.text.bodySmall.withWeight(600), theme.kit.colors.foreground);
    label->setWordWrap(false);
    row->addWidget(label, 0, Qt::AlignTop);
    if (section.items.isEmpty() && !section.value.isEmpty()) {
        QLabel *value = makePlainLabel(
            section.value, theme.app.text.bodySmall, theme.kit.colors.mutedForeground);
        value->setObjectName(QStringLiteral("parameter_value"));
        row->addWidget(value, 1);
    } else {
        // Without a value to fill the row, the stretch keeps icon and label at the left.
        row->addStretch(1);
    }
    return line;
}

QWidget *filterChip(const QString &text)
{
    const auto &theme = currentTheme();
    QLabel *chip = makePlainLabel(text, theme.app.text.bodySmall, theme.kit.colors.foreground);
    chip->setWordWrap(false);
    // The style sheet selects the chip by this name, so the two must change together.
    chip->setObjectName(QStringLiteral("parameter_filter_chip"));
    chip->setStyleSheet(
        QStringLiteral("QLabel#parameter_filter_chip { background: %1; border: 1px solid %2;"
                       " border-radius: 8px; padding: 6px 10px; }")
            .arg(theme.kit.colors.secondary.name(QColor::HexArgb),
                 theme.kit.colors.border.name(QColor::HexArgb)));
    return chip;
}

QWidget *filterChips(const QStringList &filters)
{
    auto *wrap = new kit::WrapRow(8, 8);
    for (const QString &filter : filters)
        wrap->addWidget(filterChip(filter));
    return wrap;
}

} // namespace

ToolParameterVisualizerWidget::ToolParameterVisualizerWidget(
    const QString &toolName,
    const nlohmann::ordered_json &arguments,
    bool showRawJson,
    QWidget *parent)
    : QWidget(parent)
    , m_showsSummary(!showRawJson && isMetricQueryTool(toolName))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_showsSummary)
        column->addWidget(new TavroloQueryParameterVisualizerWidget(arguments));
    else
        column->addWidget(new display_blocks::JsonHighlightedView(arguments, rawJsonMaxHeight));
}

TavroloQueryParameterVisualizerWidget::TavroloQueryParameterVisualizerWidget(
    const nlohmann::ordered_json &parameters, QWidget *parent)
    : QWidget(parent)
    , m_sections(metricQueryParameterSections(parameters))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const ParameterSection &section = m_sections[i];
        column->addWidget(labelLine(section));
        // Chosen by kind, not by whether items is empty, so a new section kind with chips needs
        // its own branch here.
        if (section.kind == ParameterSectionKind::metrics) {
            column->addSpacing(8);
            column->addWidget(new display_blocks::TavroloMetricChipList(section.items, 1.1));
        } else if (section.kind == ParameterSectionKind::filters) {
            column->addSpacing(8);
            column->addWidget(filterChips(section.items));
        }
        // The gap separates a section from the next one. With three sections, i = 0 and i = 1 get
        // it, while i = 2 fails 3 < 3 and leaves no space at the bottom.
        if (section.kind != ParameterSectionKind::dateCombining && i + 1 < m_sections.size())
            column->addSpacing(12);
    }
}

} // namespace tavrolo::agent_chat
