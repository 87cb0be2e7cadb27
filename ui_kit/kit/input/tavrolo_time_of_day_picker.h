#pragma once

#include <QTime>
#include <QWidget>

#include <functional>

class QSpinBox;

namespace tavrolo::kit {

struct TavroloTimeOfDayPickerOptions
{
    QTime time{0, 0, 0};
    /// After each change by the user, with the whole time.
    std::function<void(const QTime &)> onChanged{};
    bool showSeconds = true;
};

/// A time of day as hours (0 to 23), minutes and seconds (0 to 59), each a two-digit field that
/// steps with the arrow keys or the wheel and wraps round at its ends.
class TavroloTimeOfDayPicker final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloTimeOfDayPicker(TavroloTimeOfDayPickerOptions options,
                                    QWidget *parent = nullptr);

    [[nodiscard]] QTime time() const;
    /// The owner's time, shown without reporting it.
    void setTime(const QTime &time);

    [[nodiscard]] QSpinBox *hours() const { return m_hours; }

    [[nodiscard]] QSpinBox *minutes() const { return m_minutes; }

    [[nodiscard]] QSpinBox *seconds() const { return m_seconds; }

private:
    void report();

    std::function<void(const QTime &)> m_onChanged;
    QSpinBox *m_hours;
    QSpinBox *m_minutes;
    QSpinBox *m_seconds;
    bool m_setting = false;
};

} // namespace tavrolo::kit
