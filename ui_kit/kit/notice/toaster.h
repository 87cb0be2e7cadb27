#pragma once

#include "ui_kit/kit/notice/snackbar_rules.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tavrolo::kit {

/// A window's toast corner: one toast at a time at the bottom right, above the window's
/// overlays, replaced at once by the next and hidden 5 s after it showed. It never takes
/// presses outside the toast.
class Toaster final : public QWidget
{
    Q_OBJECT

public:
    /// The toaster of the widget's window, made at first use.
    [[nodiscard]] static Toaster *of(QWidget *widget);

    /// Shows the message (as plain text) with the action beside it, bordered in the accent.
    /// The toaster takes the action widget.
    void showToast(const QString &message, const QColor &accent, QWidget *action);

    void hideToast();

    /// The toast on screen, or null.
    [[nodiscard]] QWidget *currentToast() const { return m_toast; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Toaster(QWidget *window);
    void placeToast();

    QPointer<QWidget> m_toast;
    int m_timer = 0;
};

} // namespace tavrolo::kit
