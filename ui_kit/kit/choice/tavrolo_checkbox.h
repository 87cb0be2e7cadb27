#pragma once

#include <QWidget>

#include <functional>

class QPainter;

namespace tavrolo::kit {

struct AppColorScheme;

using CheckedChanged = std::function<void(bool)>;

/// Paints the 18 × 18 tick box centred on a point: an outline, or filled with its tick. Lists
/// paint it in their cells instead of holding a checkbox per row.
void paintTickBox(QPainter &painter, QPointF centre, bool ticked, const AppColorScheme &scheme);

/// A painted two-state box in a 36 × 36 target. It shows the owner's value and reports a tap
/// as the opposite value; the owner sets the value again.
class TavroloDataTickCheckbox final : public QWidget
{
    Q_OBJECT

public:
    TavroloDataTickCheckbox(bool value, CheckedChanged onChanged, QWidget *parent = nullptr);

    [[nodiscard]] bool value() const { return m_value; }

    void setValue(bool value);

    /// Reports the opposite of the value, as a tap does.
    void toggle();

    [[nodiscard]] QSize sizeHint() const override { return {36, 36}; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_value;
    CheckedChanged m_onChanged;
};

/// The tick box alone, or with a label beside it that toggles it too.
class TavroloCheckbox final : public QWidget
{
    Q_OBJECT

public:
    TavroloCheckbox(bool value,
                    CheckedChanged onChanged,
                    const QString &label = {},
                    QWidget *parent = nullptr);

    [[nodiscard]] bool value() const { return m_box->value(); }

    void setValue(bool value) { m_box->setValue(value); }

    [[nodiscard]] TavroloDataTickCheckbox *box() const { return m_box; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TavroloDataTickCheckbox *m_box;
};

} // namespace tavrolo::kit
