/*
 * Edits a time of day in three wrapping spin boxes and reports the combined time after a user's
 * change. The boxes themselves hold the time, and time() reads it back from them. setTime() writes
 * all three under a flag that keeps report() silent, so the owner hears only of changes it did not
 * make.
 */
#include "ui_kit/kit/input/tavrolo_time_of_day_picker.h"

#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace tavrolo::kit {

namespace {

/// Shows its value with two digits, as a clock does.
class TwoDigitSpinBox final : public QSpinBox
{
public:
    TwoDigitSpinBox(int maximum, const QString &name, QWidget *parent)
        : QSpinBox(parent)
    {
        setObjectName(name);
        setRange(0, maximum);
        // Each box wraps alone with no carry: minutes going from 59 to 0 leave the hours as they
        // are.
        setWrapping(true);
        setAlignment(Qt::AlignCenter);
        setAccelerated(true);
        setFixedWidth(56);
        restyle();
        if (const auto theme = ThemeService::registered())
            connect(theme.get(), &ThemeService::themeChanged, this, [this] { restyle(); });
    }

    // The style sheet holds the colours as text, so it has to be built again whenever the theme
    // changes.
    void restyle()
    {
        const ThemeTokens &tokens = ThemeService::current();
        QColor border = tokens.app.scheme.onSurface;
        border.setAlphaF(0.5f);
        setStyleSheet(QStringLiteral("QSpinBox { border: 1px solid %1; border-radius: 4px; "
                                     "padding: 2px 2px; background: transparent; color: %2; "
                                     "selection-background-color: %3; }")
                          .arg(cssColor(border),
                               cssColor(tokens.app.scheme.onSurface),
                               cssColor(tokens.app.textSelection)));
    }

protected:
    [[nodiscard]] QString textFromValue(int value) const override
    {
        // Pads to two places with zeros, so 7 shows as "07".
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

QLabel *separator(QWidget *parent)
{
    auto *colon = new QLabel(QStringLiteral(":"), parent);
    colon->setStyleSheet(cssFont(ThemeService::current().app.text.bodyMedium));
    return colon;
}

} // namespace

TavroloTimeOfDayPicker::TavroloTimeOfDayPicker(TavroloTimeOfDayPickerOptions options,
                                               QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(options.onChanged))
    , m_hours(new TwoDigitSpinBox(23, QStringLiteral("time-of-day-hours"), this))
    , m_minutes(new TwoDigitSpinBox(59, QStringLiteral("time-of-day-minutes"), this))
    , m_seconds(new TwoDigitSpinBox(59, QStringLiteral("time-of-day-seconds"), this))
{
    setObjectName(QStringLiteral("time-of-day-picker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_hours);
    row->addWidget(separator(this));
    row->addWidget(m_minutes);
    // Kept in a variable so that it can be hidden along with the seconds.
    auto *secondsColon = separator(this);
    row->addWidget(secondsColon);
    row->addWidget(m_seconds);
    row->addStretch(1);
    m_hours->setToolTip(QStringLiteral("Hours"));
    m_minutes->setToolTip(QStringLiteral("Minutes"));
    m_seconds->setToolTip(QStringLiteral("Seconds"));
    secondsColon->setVisible(options.showSeconds);
    // A hidden box keeps its value: given 10:20:30 without seconds shown, time() still returns 30
    // seconds.
    m_seconds->setVisible(options.showSeconds);
    // Set before the connections below, so the starting time is not reported.
    setTime(options.time);
    for (QSpinBox *box : {m_hours, m_minutes, m_seconds})
        connect(box, &QSpinBox::valueChanged, this, [this] { report(); });
}

QTime TavroloTimeOfDayPicker::time() const
{
    return {m_hours->value(), m_minutes->value(), m_seconds->value()};
}

void TavroloTimeOfDayPicker::setTime(const QTime &time)
{
    // An invalid time shows as midnight. Milliseconds have no box and are lost.
    const QTime shown = time.isValid() ? time : QTime(0, 0, 0);
    // Each setValue() that changes a box emits valueChanged. Without the flag, going from 10:59:00
    // to 11:00:00 would first report 11:59:00.
    m_setting = true;
    m_hours->setValue(shown.hour());
    m_minutes->setValue(shown.minute());
    m_seconds->setValue(shown.second());
    m_setting = false;
}

// Spin boxes signal while a number is being typed, so typing 12 over the hours can report 1 and
// then 12.
void TavroloTimeOfDayPicker::report()
{
    if (!m_setting && m_onChanged)
        m_onChanged(time());
}

} // namespace tavrolo::kit
