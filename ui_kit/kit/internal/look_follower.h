#pragma once

#include "ui_kit/kit/form_factor.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tavrolo::kit {
class WindowMetrics;
} // namespace tavrolo::kit

namespace tavrolo::kit::internal {

/// Runs a widget's sync again whenever the theme changes or the window the widget lies in
/// crosses a size class, so that sized controls are never rebuilt for either.
class LookFollower final : public QObject
{
public:
    LookFollower(QWidget *widget, std::function<void()> sync);

    /// The size class of the followed window; the desktop until the widget is in one.
    [[nodiscard]] FormFactor formFactor() const;

    [[nodiscard]] bool isPhone() const { return formFactor() == FormFactor::Phone; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();

    QWidget *m_widget;
    std::function<void()> m_sync;
    QPointer<WindowMetrics> m_metrics;
};

} // namespace tavrolo::kit::internal
