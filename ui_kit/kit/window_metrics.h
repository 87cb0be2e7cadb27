#pragma once

#include "ui_kit/kit/form_factor.h"

#include <QObject>

class QWidget;

namespace tavrolo::kit {

/// The width of one window and the size classes it falls in. Emits formFactorChanged when the
/// window crosses 600 (the kit's phone width) or 850 (the shell's mobile size), so that sized
/// controls re-sync without being rebuilt.
class WindowMetrics final : public QObject
{
    Q_OBJECT

public:
    /// The metrics of the widget's window, made at first use and owned by that window.
    [[nodiscard]] static WindowMetrics *of(QWidget *widget);

    [[nodiscard]] double width() const { return m_width; }

    [[nodiscard]] FormFactor formFactor() const { return formFactorForWidth(m_width); }

    [[nodiscard]] bool isMobileSize() const;

signals:
    void formFactorChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowMetrics(QWidget *window);
    void updateWidth(double width);

    double m_width;
};

/// Runs the widget's sync whenever the window it is in crosses a size class. Meant for
/// showEvent, where the widget first has its window; a second call adds no second connection.
template<typename Widget>
void followFormFactor(Widget *widget, void (Widget::*sync)())
{
    QObject::connect(WindowMetrics::of(widget),
                     &WindowMetrics::formFactorChanged,
                     widget,
                     sync,
                     Qt::UniqueConnection);
}

} // namespace tavrolo::kit
