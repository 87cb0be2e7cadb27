#pragma once

#include <QWidget>

namespace tavrolo::kit {

/// Lays its children out left to right, wrapping into lines as wide as itself.
class WrapRow final : public QWidget
{
    Q_OBJECT

public:
    WrapRow(double spacing, double runSpacing, QWidget *parent = nullptr);

    void addWidget(QWidget *child);
    /// Puts the child at that place of the lines (clamped to the end).
    void insertWidget(int index, QWidget *child);

    /// Places the children again after one was shown, hidden or changed its size.
    void relayout();

    /// New gaps between children and between lines; the children are placed again.
    void setSpacing(double spacing, double runSpacing);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// A child deleted or moved elsewhere leaves the lines.
    void childEvent(QChildEvent *event) override;

private:
    /// Places the children for the width; returns the height they take.
    int arrange(int width, bool move) const;

    double m_spacing;
    double m_runSpacing;
    QList<QWidget *> m_children;
};

} // namespace tavrolo::kit
