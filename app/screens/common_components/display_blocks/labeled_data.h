#pragma once

#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace tavrolo::display_blocks {

class HoverFill;

enum class DataOrientation { horizontal, vertical };

/// Where a labelled value's texts go in its box of `width`, from their natural sizes.
struct LabeledDataLayout
{
    QRectF label;
    QRectF value; ///< narrower than the value's natural width when it is cut
    QSizeF box;   ///< the size the block asks for
};

[[nodiscard]] LabeledDataLayout
labeledDataLayout(DataOrientation orientation, QSizeF labelSize, QSizeF valueSize, double width);

/// A label with its formatted value. Its box fades to the theme's focus colour while hovered.
/// `vertical`: the label over the value, as wide as the pair needs, the value ellipsed when
/// narrower. `horizontal`: the value and, 4 to its right and raised 2, the label, on one line
/// across the full width, the value clipped.
class LabeledData final : public QWidget
{
    Q_OBJECT

public:
    LabeledData(QString label,
                QString value,
                DataOrientation orientation = DataOrientation::vertical,
                QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const;

    /// The box colour the fade is heading to.
    [[nodiscard]] QColor targetFill() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_value;
    DataOrientation m_orientation;
    HoverFill *m_fill;
};

/// A label in the small body style over the value in bold medium title, with an optional unit
/// at 70 % opacity beside it on the value's baseline.
class CompactLabeledData final : public QWidget
{
    Q_OBJECT

public:
    CompactLabeledData(QString label,
                       QString value,
                       std::optional<QString> unit = std::nullopt,
                       QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] const QString &value() const { return m_value; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// The size measured for the theme's text styles, kept while they stay the same: every
    /// layout pass of a page asks again, and shaping the texts each time is its largest cost.
    struct Measure
    {
        kit::TextStyle label;
        kit::TextStyle value;
        QSize size;
    };

    QString m_label;
    QString m_value;
    std::optional<QString> m_unit;
    mutable std::optional<Measure> m_measure;
};

/// A text in the small label style inside a 1-wide rounded border of the given colour.
class OutlinedText final : public QWidget
{
    Q_OBJECT

public:
    OutlinedText(QString text, QColor borderColor, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_borderColor;
};

} // namespace tavrolo::display_blocks
