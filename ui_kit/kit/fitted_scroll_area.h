#pragma once

#include <QScrollArea>

namespace tavrolo::kit {

/// A vertical scroll area as tall as its content asks, up to its maximum height, and
/// scrolling past that. QScrollArea keeps the first size hint of its widget for good, so a
/// form that grows or is put in later would stay squeezed in the first one's height.
class FittedScrollArea final : public QScrollArea
{
    Q_OBJECT

public:
    explicit FittedScrollArea(QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// Wrapped text grows taller as the area narrows: the height for a width is the content's
    /// own for the width it gets, so that a dialog placed at that width needs no scroll bar.
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// No scroll bar while the content fits at the area's full width: a bar decided at an
    /// earlier, narrower size would otherwise stay and cover the text's right edge.
    void fitScrollBar();
};

} // namespace tavrolo::kit
