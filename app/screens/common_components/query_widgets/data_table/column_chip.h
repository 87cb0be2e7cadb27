#pragma once

#include "ui_kit/kit/animated_chip.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace tavrolo::query_widgets {

/// Where the parts of a column chip stand.
struct ColumnChipLayout
{
    QSizeF size;
    QRectF text;
    QRectF icon; ///< the remove button or the required mark; empty without either
};

/// The wide chip: 10 of padding, a 16 icon box; the narrow (tag-chip) one: 6 and a 12 icon.
[[nodiscard]] ColumnChipLayout columnChipLayout(QSizeF textSize, bool hasIcon, bool narrow);

/// One selected column of a table as a chip: its short name, and a remove button that shrinks
/// the chip away before calling onRemove, or a required mark that does nothing.
class ColumnChip final : public kit::AnimatedChip
{
    Q_OBJECT

public:
    ColumnChip(QString label,
               std::optional<QString> variable,
               std::function<void()> onRemove,
               bool isRequired,
               QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] bool isRequired() const { return m_isRequired; }

    [[nodiscard]] bool isRemovable() const { return bool(m_onRemove); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintChip(QPainter &painter, const QRectF &rect) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] bool isNarrow() const;
    [[nodiscard]] ColumnChipLayout layout() const;

    QString m_label;
    std::optional<QString> m_variable;
    std::function<void()> m_onRemove;
    bool m_isRequired;
    /// The label's size in m_measuredFont.
    mutable QFont m_measuredFont;
    mutable std::optional<QSizeF> m_measuredText;
};

} // namespace tavrolo::query_widgets
