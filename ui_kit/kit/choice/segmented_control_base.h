#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tavrolo::kit {

/// The segment under x in a control of the width split into `count` equal shares (after the
/// 3-pixel padding); none outside every segment.
[[nodiscard]] std::optional<int> segmentIndexAt(double x, double width, int count);

/// The untyped part of TavroloSegmentedControl: equal segments, the selected one lifted on a
/// card-coloured fill that moves over 160 ms, a tap on any segment handed to choose().
class SegmentedControlBase : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] std::optional<int> selectedIndex() const { return m_selected; }

    [[nodiscard]] const QStringList &labels() const { return m_labels; }

    /// Reports the segment at the index as tapped, as a tap on it does.
    void tapSegment(int index) { choose(index); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    SegmentedControlBase(int height, QWidget *parent);

    void setEntries(QStringList labels, std::optional<int> selected);

    virtual void choose(int index) = 0;

    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF segmentRect(int index) const;
    void paintSegment(QPainter &painter, int index, double lift) const;

    QStringList m_labels;
    std::optional<int> m_selected;
    std::optional<int> m_previous;
    QVariantAnimation *m_switch;
};

} // namespace tavrolo::kit
