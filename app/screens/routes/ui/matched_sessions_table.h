#pragma once

#include "data/database/route_sections_table.h"
#include "data/database/route_session_matches_table.h"
#include "data/database/section_efforts_table.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::routes {

/// One section's place in a matched session's row: the session's time on it, or none.
struct SectionEffortDotText
{
    QColor color;
    bool hasDuration = false;
    QString text;

    bool operator==(const SectionEffortDotText &) const = default;
};

struct MatchedSessionRowText
{
    QString date;
    QString score;
    std::vector<SectionEffortDotText> dots;

    bool operator==(const MatchedSessionRowText &) const = default;
};

/// One row per match: its date, its score in whole per cent ("-" without one) and, per section
/// in order, the first effort of the match's session on it. A section beyond the colours gets
/// grey.
[[nodiscard]] std::vector<MatchedSessionRowText>
matchedSessionRows(const std::vector<database::RouteSessionMatch> &matches,
                   const std::vector<database::RouteSection> &sections,
                   const std::map<QString, std::vector<database::SectionEffort>> &effortsBySection,
                   const std::vector<QColor> &sectionColors);

/// The bordered table of the sessions matched to the route; takes no space without matches.
class MatchedSessionsTable final : public QWidget
{
    Q_OBJECT

public:
    MatchedSessionsTable(const std::vector<database::RouteSessionMatch> &matches,
                         const std::vector<database::RouteSection> &sections,
                         const std::map<QString, std::vector<database::SectionEffort>> &efforts,
                         const std::vector<QColor> &sectionColors,
                         QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<MatchedSessionRowText> &rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<MatchedSessionRowText> m_rows;
};

} // namespace tavrolo::routes
