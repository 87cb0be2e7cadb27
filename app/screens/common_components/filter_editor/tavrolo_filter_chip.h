#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "ui_kit/kit/animated_chip.h"

#include <QRectF>
#include <QSizeF>

#include <functional>

namespace tavrolo::filter_editor {

/// Where the parts of a desktop filter chip stand.
struct FilterChipLayout
{
    QSizeF size;
    QRectF text;
    QRectF edit; ///< empty without an edit action
    QRectF remove;
};

[[nodiscard]] FilterChipLayout filterChipLayout(QSizeF textSize, bool hasEdit);

/// One filter as a chip: its text in the metric's domain colour, an edit button when editing
/// is offered and a remove button that shrinks the chip away before calling onRemove.
class TavroloFilterChip final : public kit::AnimatedChip
{
    Q_OBJECT

public:
    TavroloFilterChip(widget_spec::TavroloFilter filter,
                      std::function<void()> onRemove,
                      std::function<void()> onEdit = {},
                      QWidget *parent = nullptr);

    [[nodiscard]] const widget_spec::TavroloFilter &filter() const { return m_filter; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintChip(QPainter &painter, const QRectF &rect) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] FilterChipLayout layout() const;

    widget_spec::TavroloFilter m_filter;
    QString m_text;
    std::function<void()> m_onRemove;
    std::function<void()> m_onEdit;
};

} // namespace tavrolo::filter_editor
