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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tavrolo::kit
