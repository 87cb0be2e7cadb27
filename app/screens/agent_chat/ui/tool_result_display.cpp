/*
 * Builds one line for a tool result, with status mark, name, summary, warning count and chevrons,
 * and up to two panels that unfold below it. The constructor creates both looks of each icon that
 * changes; toggleDetails() and toggleQueryDetails() flip a flag, build their panel when it is
 * first opened and end in sync(). sync() turns the two flags into visibility and repaints the
 * texts, so whatever depends on the open state belongs there. A panel is filled from m_result when
 * it is built and is then kept, hidden or shown.
 */
#include "screens/agent_chat/ui/tool_result_display.h"

#include "common/json_member.h"
#include "screens/agent_chat/ui/message_part_rules.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {
namespace {

const QColor successGreen(0x4C, 0xAF, 0x50);
const QColor failureRed(0xF4, 0x43, 0x36);
// The two text colours are darker than failureRed and warningOrange because they are drawn on
// boxes tinted with those colours.
const QColor errorText(0xD3, 0x2F, 0x2F);
const QColor warningOrange(0xFF, 0x98, 0x00);
const QColor warningText(0xF5, 0x7C, 0x00);

QLabel *label(const QString &text,
              const kit::TextStyle &style,
              const QColor &color,
              bool selectable = false)
{
    QLabel *shown = makePlainLabel(text, style, color);
    if (selectable)
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return shown;
}

// Returns the same label, so that the call can be nested where the label is added to a layout.
QLabel *selectable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Shared with the "Error:" and "Validation Warnings:" titles, which need the same font but their
// own colour and so do not go through heading().
kit::TextStyle headingStyle()
{
    return currentTheme().app.text.labelSmall.withWeight(600);
}

QLabel *heading(const QString &text)
{
    return makeSurfaceLabel(text, headingStyle(), 1.0);
}

/// A tinted box (errors, warnings) around its content.
QWidget *tintedBox(QWidget *content, const QColor &tint)
{
    auto *box = new QFrame;
    // The style sheet selects by this name. QLabel derives from QFrame, so a bare QFrame selector
    // would draw the border and background around the labels inside the box as well.
    box->setObjectName(QStringLiteral("tintedBox"));
    box->setStyleSheet(
        QStringLiteral(
            "QFrame#tintedBox { background: %1; border: 1px solid %2; border-radius: 4px; }")
            .arg(kit::withOpacityScaled(tint, 0.1).name(QColor::HexArgb),
                 kit::withOpacityScaled(tint, 0.3).name(QColor::HexArgb)));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content);
    return box;
}

// The text is capped before the view gets it, so the box height is that of the capped text.
QWidget *dataBox(const QString &text, std::optional<int> maxHeight)
{
    auto *box = new display_blocks::JsonHighlightedView(capDetailsText(text), maxHeight);
    // A box is as tall as its text up to its cap (its minimum), never taking the message's room.
    box->setFixedHeight(box->minimumHeight());
    return box;
}

// Without a colour the value takes the theme's surface text colour at full opacity; the status row
// passes green or red instead.
QWidget *infoRow(const QString &name, const QString &value, std::optional<QColor> color)
{
    const auto &theme = currentTheme();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *key =
        makeSurfaceLabel(name + QLatin1Char(':'), theme.app.text.bodySmall.withWeight(500), 0.7);
    // Each row has a layout of its own, so a fixed key width is what lines the values up from row
    // to row.
    key->setFixedWidth(80);
    layout->addWidget(key, 0, Qt::AlignTop);
    layout->addWidget(selectable(color ? makePlainLabel(value, theme.app.text.bodySmall, *color)
                                       : makeSurfaceLabel(value, theme.app.text.bodySmall, 1.0)),
                      1);
    return row;
}

// The icon is fixed when the button is made. That is why each toggle exists as an open and a
// closed button, of which sync() shows one.
QWidget *chevronToggle(bool open, const QString &tooltip, std::function<void()> onPressed)
{
    return new kit::TavroloIconButton(
        open ? kit::icons::chevronUp : kit::icons::chevronDown,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed), .tooltip = tooltip, .iconSize = 16});
}

// Writes strings without quotes and other items as formatJsonData() gives them: ["paid", "open"]
// becomes [paid, open]. The is_string() test has to come first, since get<std::string>() throws on
// any other JSON type.
QString plainListText(const Json &list)
{
    QStringList parts;
    for (const Json &item : list)
        parts << (item.is_string() ? QString::fromStdString(item.get<std::string>())
                                   : formatJsonData(item));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// m_summary and m_warnings are computed from m_result, not from the moved-from parameter, so
// m_result has to be declared before them in the class: members are initialised in declaration
// order.
ToolResultDisplay::ToolResultDisplay(AgentToolResult result, QWidget *parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_summary(toolResultSummary(m_result))
    , m_warnings(validationWarningCount(m_result))
{
    const auto &theme = currentTheme();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 4);
    m_column->setSpacing(0);

    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    const kit::Icon mark = m_result.success ? kit::icons::check : kit::icons::close;
    const QColor markColor = m_result.success ? successGreen : failureRed;
    // Same mark twice, at full strength for the open state and faded for the closed one. The
    // failure mark fades less, 0.8 against 0.7, and so stays a little stronger in a collapsed
    // line.
    m_statusOpen = new kit::IconGlyph(mark, markColor, 16);
    m_statusClosed = new kit::IconGlyph(
        mark, kit::withOpacityScaled(markColor, m_result.success ? 0.7 : 0.8), 16);
    row->addWidget(m_statusOpen);
    row->addWidget(m_statusClosed);
    row->addSpacing(8);
    // Asks textOpacity() whenever it is called rather than storing a colour, so after a toggle a
    // repaint of the texts is enough; sync() requests it.
    const auto textColor = [this](const kit::ThemeTokens &t) {
        return kit::withOpacityScaled(t.app.scheme.onSurface, textOpacity());
    };
    m_name = new PlainTextLine(
        m_result.toolName,
        [](const kit::ThemeTokens &t) { return t.app.text.bodySmall.withWeight(500); },
        textColor);
    row->addWidget(m_name);
    if (m_summary) {
        m_summaryLine = new PlainTextLine(
            QStringLiteral(" · ") + *m_summary,
            [](const kit::ThemeTokens &t) { return t.app.text.bodySmall.withSize(11); },
            textColor);
        row->addWidget(m_summaryLine);
    }
    if (m_warnings > 0 && m_result.metadata) {
        row->addSpacing(8);
        row->addWidget(new kit::IconGlyph(kit::icons::close, warningOrange, 12));
        row->addSpacing(2);
        row->addWidget(label(QStringLiteral("%1 warnings").arg(m_warnings),
                             theme.app.text.bodySmall.withSize(11),
                             warningOrange));
    }
    row->addStretch(1);
    // Both buttons call the same toggle. The flag decides the direction, not the button that was
    // pressed.
    m_detailsToggleOpen =
        chevronToggle(true, QStringLiteral("Tool call details"), [this] { toggleDetails(); });
    m_detailsToggleClosed =
        chevronToggle(false, QStringLiteral("Tool call details"), [this] { toggleDetails(); });
    row->addWidget(m_detailsToggleOpen);
    row->addWidget(m_detailsToggleClosed);
    // The two query buttons are created together or not at all; sync() relies on this and tests
    // just the first of them.
    if (isSqlTool(m_result.toolName) && m_result.metadata) {
        m_queryToggleOpen = chevronToggle(
            true, QStringLiteral("Toggle SQL query details"), [this] { toggleQueryDetails(); });
        m_queryToggleClosed = chevronToggle(
            false, QStringLiteral("Toggle SQL query details"), [this] { toggleQueryDetails(); });
        row->addWidget(m_queryToggleOpen);
        row->addWidget(m_queryToggleClosed);
    }
    m_column->addWidget(line);
    // Has to come last: it uses the widgets created above, and until it runs both halves of each
    // pair count as visible. With both flags false it leaves the faded mark and the downward
    // chevrons.
    sync();
}

// Either panel being open brings the texts to full opacity; 0.55 applies when both are closed.
double ToolResultDisplay::textOpacity() const
{
    return m_detailsOpen || m_queryDetailsOpen ? 1.0 : 0.55;
}

void ToolResultDisplay::toggleDetails()
{
    m_detailsOpen = !m_detailsOpen;
    if (m_detailsOpen && m_details == nullptr) {
        m_details = buildDetails();
        // Index 1 is right below the line, whichever panel was opened first. If the query panel
        // already sits there, it moves to index 2 and the details still come above it.
        m_column->insertWidget(1, m_details);
    }
    sync();
}

void ToolResultDisplay::toggleQueryDetails()
{
    m_queryDetailsOpen = !m_queryDetailsOpen;
    // A tool named for SQL that does not query keeps its toggle but has no panel to open.
    if (m_queryDetailsOpen && m_queryPanel == nullptr && isQueryTool(m_result.toolName)
        && m_result.metadata) {
        // buildQueryDetails() dereferences the metadata without a check, so the test above is its
        // precondition.
        m_queryPanel = buildQueryDetails();
        m_column->addWidget(m_queryPanel);
    }
    // Runs after the panel has joined the column. Showing a widget that has no parent yet would
    // open it as a window of its own.
    sync();
}

void ToolResultDisplay::sync()
{
    // The status mark follows either panel, while each chevron pair follows its own flag. With the
    // details closed and the query open, the mark is at full strength and the details chevron
    // still points down.
    const bool open = m_detailsOpen || m_queryDetailsOpen;
    m_statusOpen->setVisible(open);
    m_statusClosed->setVisible(!open);
    m_detailsToggleOpen->setVisible(m_detailsOpen);
    m_detailsToggleClosed->setVisible(!m_detailsOpen);
    if (m_queryToggleOpen) {
        m_queryToggleOpen->setVisible(m_queryDetailsOpen);
        m_queryToggleClosed->setVisible(!m_queryDetailsOpen);
    }
    // Null until the first opening, since the panels are built on demand.
    if (m_details)
        m_details->setVisible(m_detailsOpen);
    if (m_queryPanel)
        m_queryPanel->setVisible(m_queryDetailsOpen);
    m_name->update();
    if (m_summaryLine)
        m_summaryLine->update();
}

// Returns a panel without a parent; toggleDetails() hands it to the column. Name, status and time
// are unconditional, and the blocks after them appear when the result carries their data. Each
// block adds its own space above itself, so a skipped one leaves no gap.
QWidget *ToolResultDisplay::buildDetails() const
{
    const auto &theme = currentTheme();
    const QColor onSurface = theme.app.scheme.onSurface;
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("tool_result_details"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    column->addWidget(heading(QStringLiteral("Tool Call Information:")));
    column->addSpacing(8);
    column->addWidget(infoRow(QStringLiteral("Tool Name"), m_result.toolName, std::nullopt));
    column->addSpacing(4);
    column->addWidget(
        infoRow(QStringLiteral("Status"),
                m_result.success ? QStringLiteral("Success") : QStringLiteral("Failed"),
                m_result.success ? successGreen : failureRed));
    column->addSpacing(4);
    column->addWidget(
        infoRow(QStringLiteral("Executed At"), m_result.timestamp.toIso8601String(), std::nullopt));

    // An empty argument list counts as none, so the title does not stand above an empty box.
    const bool hasArguments = m_result.arguments && !m_result.arguments->empty();
    if (hasArguments) {
        column->addSpacing(8);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(4);
        titleRow->addWidget(heading(QStringLiteral("Tool Arguments:")));
        auto *info =
            new kit::IconGlyph(kit::icons::info, kit::withOpacityScaled(onSurface, 0.6), 14);
        info->setToolTip(
            QStringLiteral("The AI will have access to this data temporarily for this chat "
                           "session. Chat sessions are active for one day."));
        titleRow->addWidget(info);
        titleRow->addStretch(1);
        column->addLayout(titleRow);
        column->addSpacing(4);
        column->addWidget(dataBox(formatJsonData(*m_result.arguments), std::nullopt));
    }
    // A result equal to the arguments would show the same JSON twice, so it is left out.
    if (!m_result.result.is_null() && !argumentsAndResultIdentical(m_result)) {
        column->addSpacing(8);
        column->addWidget(heading(QStringLiteral("Tool Result:")));
        column->addSpacing(4);
        column->addWidget(dataBox(formatJsonData(m_result.result), std::nullopt));
    }
    // Tested apart from the success flag: an error text is shown whenever there is one.
    if (m_result.error) {
        column->addSpacing(8);
        column->addWidget(makePlainLabel(QStringLiteral("Error:"), headingStyle(), failureRed));
        column->addSpacing(4);
        column->addWidget(tintedBox(label(capDetailsText(*m_result.error),
                                          theme.app.text.bodySmall.withSize(12),
                                          errorText,
                                          true),
                                    failureRed));
    }
    if (m_result.metadata && !m_result.metadata->empty()) {
        column->addSpacing(8);
        column->addWidget(heading(QStringLiteral("Additional Metadata:")));
        column->addSpacing(4);
        column->addWidget(dataBox(formatJsonData(*m_result.metadata), 150));
    }
    return panel;
}

// Needs m_result.metadata to be set. The values are looked up by key and may be missing or of
// another type, which the two lambdas below turn into an empty text or a null pointer.
QWidget *ToolResultDisplay::buildQueryDetails() const
{
    const auto &theme = currentTheme();
    const Json &metadata = *m_result.metadata;
    // A number under the key also gives an empty string, so callers cannot tell a wrong type from
    // a missing value.
    const auto text = [&](const char *key) {
        const auto *found = common::jsonMember(metadata, key);
        return found && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                           : QString();
    };
    // An empty array counts as missing, which keeps its title from appearing without content. The
    // pointer refers into m_result.metadata and is not owned.
    const auto list = [&](const char *key) -> const Json * {
        const auto *found = common::jsonMember(metadata, key);
        return found && found->is_array() && !found->empty() ? &*found : nullptr;
    };
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("tool_result_query_details"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    column->addWidget(heading(QStringLiteral("SQL Query:")));
    column->addSpacing(4);
    // Not conditional, unlike the blocks below: without a query text the title and box are still
    // there.
    column->addWidget(dataBox(text("query"), 100000));
    if (const Json *parameters = list("parameters")) {
        column->addSpacing(8);
        column->addWidget(heading(QStringLiteral("Parameters:")));
        column->addSpacing(4);
        column->addWidget(dataBox(plainListText(*parameters), std::nullopt));
    }
    if (const Json *warnings = list("validationWarnings")) {
        column->addSpacing(8);
        column->addWidget(
            makePlainLabel(QStringLiteral("Validation Warnings:"), headingStyle(), warningOrange));
        column->addSpacing(4);
        auto *lines = new QWidget;
        auto *linesLayout = new QVBoxLayout(lines);
        linesLayout->setContentsMargins(0, 0, 0, 0);
        linesLayout->setSpacing(2);
        for (const Json &warning : *warnings) {
            // A warning that is not a string is shown as formatted JSON instead of being dropped,
            // so the list has one line per entry.
            const QString shown = warning.is_string()
                                      ? QString::fromStdString(warning.get<std::string>())
                                      : formatJsonData(warning);
            linesLayout->addWidget(label(
                QStringLiteral("• ") + shown, theme.app.text.bodySmall.withSize(11), warningText));
        }
        column->addWidget(tintedBox(lines, warningOrange));
    }
    // Uses the text as the metadata holds it, without parsing it as a date; the line is left out
    // when the text is empty.
    if (const QString executedAt = text("executedAt"); !executedAt.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(makeSurfaceLabel(QStringLiteral("Executed at: ") + executedAt,
                                           theme.app.text.bodySmall.withSize(11),
                                           0.5));
    }
    return panel;
}

} // namespace tavrolo::agent_chat
