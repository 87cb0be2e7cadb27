#pragma once

#include "core/widget_spec/argb_color.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::kit {

/// Where the parts of the colour picker stand at a width: the saturation/value square, the
/// hue slider, the alpha slider (empty without one) and the three value labels.
struct HsvPickerLayout
{
    QRect square;
    QRect hueBar;
    QRect alphaBar;
    QRect labels;
    int height = 0;
};

/// The palettes of the picker: the saturation/value square with the hue slider below it, or
/// with a vertical hue strip joined to the square's right edge.
enum class HsvPalette { hsv, hsvWithHue };

[[nodiscard]] HsvPickerLayout
hsvPickerLayout(int width, bool showAlpha, HsvPalette palette = HsvPalette::hsv);

/// Saturation (x) and value (y, 1 at the top) at a point, clamped into the square.
[[nodiscard]] QPointF saturationValueAt(const QRect &square, QPoint point);
/// The slider's fraction (0..1) at an x, clamped into the bar.
[[nodiscard]] double sliderFractionAt(const QRect &bar, int x);

/// "RGB 68, 138, 255", "HSV 218°, 73%, 100%", "HSL 218°, 100%, 63%" (alpha appended when the
/// colour is not opaque).
[[nodiscard]] QStringList colorValueLabels(const QColor &color);

struct HsvColorPickerOptions
{
    widget_spec::ArgbColor initial{};
    bool showAlpha = true;
    std::function<void(widget_spec::ArgbColor)> onChanged{};
    /// When set: the hue-strip palette while the window is narrower than this, the plain one
    /// from it on.
    std::optional<int> paletteSwitchWidth{};
};

/// The kit's colour picker, 300 wide: a saturation/value square, a hue slider, an optional
/// alpha slider and the RGB, HSV and HSL values of the colour. It has no hex entry.
class HsvColorPicker final : public QWidget
{
    Q_OBJECT

public:
    explicit HsvColorPicker(HsvColorPickerOptions options, QWidget *parent = nullptr);

    [[nodiscard]] widget_spec::ArgbColor color() const;
    void setColor(widget_spec::ArgbColor color);

    [[nodiscard]] QSize sizeHint() const override;

    /// The palette drawn now, from the window's width.
    [[nodiscard]] HsvPalette palette() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Drag { None, Square, Hue, Alpha };

    void dragTo(QPoint point);
    void paintSquare(QPainter &painter, const HsvPickerLayout &layout) const;
    void paintSliders(QPainter &painter, const HsvPickerLayout &layout) const;
    void paintLabels(QPainter &painter, const HsvPickerLayout &layout) const;

    HsvColorPickerOptions m_options;
    double m_hue = 0.0; ///< kept apart so that grey colours keep their hue
    double m_saturation = 0.0;
    double m_value = 0.0;
    double m_alpha = 1.0;
    Drag m_drag = Drag::None;
    QPointer<QWidget> m_watchedWindow;
};

inline constexpr int kHsvColorPickerWidth = 300;

} // namespace tavrolo::kit
