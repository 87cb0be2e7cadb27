#pragma once

#include "screens/training/charts/threshold_line.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tavrolo::training_charts {

/// The swatches of the threshold dialog, in order.
inline constexpr std::array<widget_spec::ArgbColor, 8> kThresholdLineColors{{{0xFFEF4444U},
                                                                             {0xFFF97316U},
                                                                             {0xFFEAB308U},
                                                                             {0xFF22C55EU},
                                                                             {0xFF3B82F6U},
                                                                             {0xFF8B5CF6U},
                                                                             {0xFFEC4899U},
                                                                             {0xFF06B6D4U}}};

/// The quick labels offered for a metric ("LT HR", "FTP", ...); empty for other metrics.
[[nodiscard]] QStringList thresholdLinePresets(const QString &variable);

/// The longest leading part of the text made of digits, at most one point and digits: what the
/// value field lets through ("12a" keeps "12", "-5" keeps "").
[[nodiscard]] QString filterThresholdValueText(const QString &text);

/// A line's value as the dialog and the panel write it: 250 as "250.0", 92.5 as "92.5".
[[nodiscard]] QString thresholdValueText(double value);

/// The state of the add and edit threshold dialog, without widgets.
class ThresholdLineForm
{
public:
    ThresholdLineForm(std::optional<ThresholdLine> initialLine, QStringList availableMetrics);

    [[nodiscard]] bool isEditing() const { return m_initialLine.has_value(); }

    [[nodiscard]] const QStringList &availableMetrics() const { return m_availableMetrics; }

    [[nodiscard]] const QString &labelText() const { return m_labelText; }

    [[nodiscard]] const QString &valueText() const { return m_valueText; }

    [[nodiscard]] widget_spec::ArgbColor color() const { return m_color; }

    [[nodiscard]] const QString &variable() const { return m_variable; }

    [[nodiscard]] LineStyle lineStyle() const { return m_lineStyle; }

    [[nodiscard]] const std::optional<QString> &labelError() const { return m_labelError; }

    [[nodiscard]] const std::optional<QString> &valueError() const { return m_valueError; }

    /// Typing clears the field's own error only.
    void setLabelText(const QString &text);
    void setValueText(const QString &text);

    void setColor(widget_spec::ArgbColor color) { m_color = color; }

    void setVariable(const QString &variable) { m_variable = variable; }

    void setLineStyle(LineStyle style) { m_lineStyle = style; }

    /// A preset replaces the label; value, colour and style stay.
    void choosePreset(const QString &label) { setLabelText(label); }

    /// Sets both errors at once; true when there is none.
    bool validate();
    /// The line to close with: validated, the id kept when editing, else the time in
    /// milliseconds as its id; none while a field is invalid.
    [[nodiscard]] std::optional<ThresholdLine> submit(std::int64_t nowMilliseconds);

private:
    std::optional<ThresholdLine> m_initialLine;
    QStringList m_availableMetrics;
    QString m_labelText;
    QString m_valueText;
    widget_spec::ArgbColor m_color{};
    QString m_variable;
    LineStyle m_lineStyle = LineStyle::Dashed;
    std::optional<QString> m_labelError;
    std::optional<QString> m_valueError;
};

} // namespace tavrolo::training_charts
