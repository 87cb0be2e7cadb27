#pragma once

#include <QWidget>

#include <functional>

namespace tavrolo::kit {
struct ThemeTokens;
}

namespace tavrolo::gallery {

/// A fixed-height painted sample of the gallery, repainted when the theme changes.
class GalleryCanvas final : public QWidget
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &, const QRectF &, const kit::ThemeTokens &)>;

    GalleryCanvas(int height, Paint paint, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {200, m_height}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_height;
    Paint m_paint;
};

} // namespace tavrolo::gallery
