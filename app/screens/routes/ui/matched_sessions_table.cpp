/*
 * Turns matches, sections and efforts into plain row texts and lays these out as table lines.
 * matchedSessionRows() does the look-ups without touching a widget; the constructor keeps its
 * result in m_rows and builds one line per entry, with a divider between neighbours. paintEvent()
 * then draws the outer border around the lines.
 */
#include "screens/routes/ui/matched_sessions_table.h"

#include "screens/routes/ui/route_ui_parts.h"
#include "screens/routes/ui/section_compare.h"
#include "screens/training/charts/session_chart_texts.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::routes {

namespace {

// A section without a time keeps its dot, faded to 0.3 of its colour, so the colours stay
// comparable from row to row.
QWidget *makeDot(const SectionEffortDotText &dot, QWidget *parent)
{
    auto *slot = new QWidget(parent);
    auto *row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(4);
    row->addWidget(new kit::ColorDot(
        dot.hasDuration ? dot.color : kit::withOpacityScaled(dot.color, 0.3), 8, slot));
    kit::TextStyle style = kit::ThemeService::current().app.text.bodySmall;
    style.pixelSize = 10;
    row->addWidget(styledLabel(dot.text, style, 1.0, slot));
    return slot;
}

QWidget *makeDivider(QWidget *parent)
{
    auto *line = new RoundedBox(0, parent);
    line->setFixedHeight(1);
    line->setColors(kit::withOpacityScaled(kit::ThemeService::current().app.scheme.onSurface, 0.1),
                    Qt::transparent);
    return line;
}

} // namespace

std::vector<MatchedSessionRowText>
matchedSessionRows(const std::vector<database::RouteSessionMatch> &matches,
                   const std::vector<database::RouteSection> &sections,
                   const std::map<QString, std::vector<database::SectionEffort>> &effortsBySection,
                   const std::vector<QColor> &sectionColors)
{
    std::vector<MatchedSessionRowText> rows;
    for (const database::RouteSessionMatch &match : matches) {
        // The score is held as a fraction and shown without decimals: 0.874 becomes 87.4 and reads
        // "87%".
        MatchedSessionRowText row{
            .date = formatEffortDate(match.matchedAt),
            .score = match.similarityScore ? QString::number(*match.similarityScore * 100.0, 'f', 0)
                                                 + QStringLiteral("%")
                                           : QStringLiteral("-"),
            .dots = {}};
        // Each section adds a dot, also when the session has no effort on it, so dots[i] belongs
        // to sections[i] in every row.
        for (std::size_t i = 0; i < sections.size(); ++i) {
            std::optional<std::int64_t> duration;
            if (const auto found = effortsBySection.find(sections[i].id);
                found != effortsBySection.end()) {
                const auto &efforts = found->second;
                // The first hit wins, so when a session has several efforts on one section, the
                // order of the given list decides which time is shown.
                const auto effort =
                    std::find_if(efforts.begin(), efforts.end(), [&match](const auto &candidate) {
                        return candidate.sessionId == match.sessionId;
                    });
                if (effort != efforts.end())
                    duration = effort->durationSeconds;
            }
            // The colour list may be shorter than the sections: with two colours, the third
            // section (i = 2) falls back to grey.
            row.dots.push_back(
                {.color = i < sectionColors.size() ? sectionColors[i] : QColor(Qt::gray),
                 .hasDuration = duration.has_value(),
                 .text = training_charts::formatMinutesSeconds(duration)});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

MatchedSessionsTable::MatchedSessionsTable(
    const std::vector<database::RouteSessionMatch> &matches,
    const std::vector<database::RouteSection> &sections,
    const std::map<QString, std::vector<database::SectionEffort>> &efforts,
    const std::vector<QColor> &sectionColors,
    QWidget *parent)
    : QWidget(parent)
    , m_rows(matchedSessionRows(matches, sections, efforts, sectionColors))
{
    setObjectName(QStringLiteral("matchedSessionsTable"));
    auto *column = new QVBoxLayout(this);
    // One pixel on each side keeps the lines off the border that paintEvent() draws on this
    // widget.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    // An explicitly hidden widget stays hidden when its parent is shown, and the parent's layout
    // leaves it out.
    if (m_rows.empty()) {
        hide();
        return;
    }
    const auto &text = kit::ThemeService::current().app.text;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i > 0)
            column->addWidget(makeDivider(this));
        auto *line = new QWidget(this);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(0);
        // Date and score share the spare width three to one, while the dots keep their natural
        // width.
        row->addWidget(styledLabel(m_rows[i].date, text.bodySmall, 1.0, line), 3);
        row->addWidget(styledLabel(m_rows[i].score, text.bodySmall, 1.0, line), 1);
        if (!sections.empty()) {
            row->addSpacing(12);
            for (const SectionEffortDotText &dot : m_rows[i].dots)
                row->addWidget(makeDot(dot, line));
        }
        column->addWidget(line);
    }
}

void MatchedSessionsTable::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kit::ThemeService::current().app.scheme.outlineVariant, 1.0));
    painter.setBrush(Qt::NoBrush);
    // A pen of width 1 is centred on its path, so the path is moved in by half a pixel. At a width
    // of 100 it runs from 0.5 to 99.5 and the stroke covers 0 to 100; on the bare rectangle, half
    // of the stroke would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace tavrolo::routes
