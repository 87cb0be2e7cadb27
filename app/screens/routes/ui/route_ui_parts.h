#pragma once

#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace tavrolo::routes {

/// Text in a style of the theme, at an opacity of its colour.
[[nodiscard]] QLabel *styledLabel(const QString &text,
                                  const kit::TextStyle &style,
                                  double opacity = 1.0,
                                  QWidget *parent = nullptr);

/// A heading of the route screens ("SECTIONS"): the small title style, spaced 0.5.
[[nodiscard]] QLabel *headingLabel(const QString &text, QWidget *parent = nullptr);

/// Sets the label's text colour.
void setLabelColor(QLabel *label, const QColor &color);

/// A rounded box painted behind its children: fill and 1-pixel border.
class RoundedBox : public QWidget
{
    Q_OBJECT

public:
    explicit RoundedBox(double radius, QWidget *parent = nullptr);

    void setColors(const QColor &fill, const QColor &border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
    QColor m_fill{Qt::transparent};
    QColor m_border{Qt::transparent};
};

/// A chip that is on or off; toggling reports the new state and leaves the look to the owner
/// (the owner's set may refuse the change).
class ToggleChip final : public QWidget
{
    Q_OBJECT

public:
    ToggleChip(const QString &label,
               bool selected,
               std::function<void(bool)> onToggled,
               QWidget *parent = nullptr);

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] QString label() const { return m_label; }

    void setSelected(bool selected);
    /// Reports the opposite of the shown state.
    void toggle();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    bool m_selected;
    std::function<void(bool)> m_onToggled;
};

} // namespace tavrolo::routes
