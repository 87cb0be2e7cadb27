#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"
#include "ui_kit/kit/flow_row_widget.h"
#include "ui_kit/kit/tap_area.h"

#include <QColor>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::calendars {

/// A session's tags as chips wrapped over lines, at most maxVisible and a "+n" chip for the
/// rest; the plain names, in the primary colour, when there are no rich tags.
class TagChipRow final : public kit::FlowRowWidget
{
    Q_OBJECT

public:
    TagChipRow(QStringList tags,
               std::vector<CalendarSessionTag> richTags,
               int maxVisible,
               QWidget *parent = nullptr);

    /// The chips' texts in order, the overflow chip last.
    [[nodiscard]] QStringList chipTexts() const;

protected:
    [[nodiscard]] std::vector<QSizeF> itemSizes(double width) const override;
    /// All chips on one line.
    [[nodiscard]] int preferredWidth() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    /// A tag chip in its colour, or the overflow chip without one.
    struct Chip
    {
        QString text;
        std::optional<QColor> color;
    };

    [[nodiscard]] std::vector<Chip> chips() const;
    [[nodiscard]] std::vector<QSizeF> chipSizes(const std::vector<Chip> &chips) const;

    QStringList m_tags;
    std::vector<CalendarSessionTag> m_richTags;
    int m_maxVisible;
};

/// A month cell's mark of a session: its sport glyph in a small rounded box, filled when
/// completed, outlined when planned.
class SessionMarker final : public kit::TapArea
{
    Q_OBJECT

public:
    SessionMarker(CalendarSession session, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarSession m_session;
};

} // namespace tavrolo::calendars
