#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"

#include <QWidget>

#include <chrono>
#include <optional>

namespace tavrolo::calendars {

/// What a planned session's hover card shows.
struct PlannedSessionCardContent
{
    QString title{};
    QString sportType{};
    CalendarTimeOfDay startTime{};
    std::optional<std::chrono::seconds> duration{};
    std::optional<QString> distanceText{};
    std::optional<int> splitCount{};
    QString statusLabel{};
};

/// A planned session at a glance, 220 wide: sport and title, info pills (duration, distance,
/// splits), the start time and the status.
class PlannedSessionHoverCard final : public QWidget
{
    Q_OBJECT

public:
    explicit PlannedSessionHoverCard(PlannedSessionCardContent content, QWidget *parent = nullptr);

    [[nodiscard]] const PlannedSessionCardContent &content() const { return m_content; }

    /// The texts of the info pills, in order.
    [[nodiscard]] QStringList pillTexts() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PlannedSessionCardContent m_content;
};

} // namespace tavrolo::calendars
