#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace tavrolo::calendars {

/// The calendars' compact navigation button: a 26-pixel chevron whose text is its tooltip,
/// accessible name and object name.
[[nodiscard]] QWidget *makeCompactNavButton(bool forward,
                                            const QString &text,
                                            std::function<void()> action,
                                            QWidget *parent = nullptr);

/// A calendar's header row: the title, cut with an ellipsis, then previous and next buttons.
class CalendarNavHeader final : public QWidget
{
    Q_OBJECT

public:
    struct Step
    {
        QString text;
        std::function<void()> action;
    };

    CalendarNavHeader(const QString &title, Step previous, Step next, QWidget *parent = nullptr);

    [[nodiscard]] QString title() const;

private:
    QLabel *m_title;
};

} // namespace tavrolo::calendars
