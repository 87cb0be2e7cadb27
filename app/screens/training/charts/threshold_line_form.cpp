/*
 * Holds the rules of the threshold dialog without any widgets: which presets a metric has, which
 * characters a value may contain and when the input makes a valid line. Setters store the input
 * and drop the matching error, and submit() runs validate() before it builds the line.
 */
#include "screens/training/charts/threshold_line_form.h"

#include "common/number_format.h"
#include "screens/training/charts/chart_variables.h"

namespace tavrolo::training_charts {

QStringList thresholdLinePresets(const QString &variable)
{
    static const std::pair<const char *, QStringList> presets[] = {
        {"hr", {"LT HR", "Max HR", "Aerobic HR", "Recovery HR"}},
        {"power", {"FTP", "MAP", "Sweet Spot"}},
        {"pace", {"Threshold", "Goal Pace", "Easy Pace"}},
        {"speed", {"Target Speed", "Max Speed"}},
    };
    for (const auto &[key, labels] : presets) {
        // Keys are compared exactly and with case, so "hr" finds its labels while "HR" gets an
        // empty list.
        if (variable == QLatin1String(key))
            return labels;
    }
    return {};
}

QString filterThresholdValueText(const QString &text)
{
    qsizetype end = 0;
    bool point = false;
    // Stops at the first character that does not fit. In "1.2.3" the second point fails the first
    // test, sorts below '0' and ends the loop at index 3, leaving "1.2".
    for (; end < text.size(); ++end) {
        const QChar c = text.at(end);
        if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
    }
    return text.left(end);
}

QString thresholdValueText(double value)
{
    return common::formatDoubleShortest(value);
}

ThresholdLineForm::ThresholdLineForm(std::optional<ThresholdLine> initialLine,
                                     QStringList availableMetrics)
    : m_initialLine(std::move(initialLine))
    , m_availableMetrics(std::move(availableMetrics))
    , m_color(kThresholdLineColors.front())
{
    // Editing copies the line's fields over the defaults. A new line starts with the first palette
    // colour, a dashed style and the first available metric, or "hr" when the list is empty.
    if (m_initialLine) {
        m_labelText = m_initialLine->label;
        m_valueText = thresholdValueText(m_initialLine->value);
        m_color = m_initialLine->color;
        m_variable = m_initialLine->variable;
        m_lineStyle = m_initialLine->lineStyle;
    } else {
        m_variable =
            m_availableMetrics.isEmpty() ? QStringLiteral("hr") : m_availableMetrics.first();
    }
}

void ThresholdLineForm::setLabelText(const QString &text)
{
    m_labelText = text;
    m_labelError.reset();
}

void ThresholdLineForm::setValueText(const QString &text)
{
    m_valueText = filterThresholdValueText(text);
    m_valueError.reset();
}

bool ThresholdLineForm::validate()
{
    m_labelError = m_labelText.trimmed().isEmpty()
                       ? std::optional<QString>(QStringLiteral("Please enter a label"))
                       : std::nullopt;
    // Checked against the metric chosen now, so the same text can be judged differently after a
    // change of metric.
    m_valueError = validateThresholdValue(m_valueText, m_variable);
    return !m_labelError && !m_valueError;
}

std::optional<ThresholdLine> ThresholdLineForm::submit(std::int64_t nowMilliseconds)
{
    if (!validate())
        return std::nullopt;
    // The label is stored trimmed, so " FTP " becomes "FTP", matching the blank check in
    // validate().
    return ThresholdLine{
        .id = m_initialLine ? m_initialLine->id : QString::number(nowMilliseconds),
        .label = m_labelText.trimmed(),
        .value = m_valueText.toDouble(),
        .color = m_color,
        .variable = m_variable,
        .isAlertEnabled = false,
        .lineStyle = m_lineStyle,
    };
}

} // namespace tavrolo::training_charts
