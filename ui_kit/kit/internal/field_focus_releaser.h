#pragma once

#include <QObject>

class QWidget;

namespace tavrolo::kit::internal {

/// The one filter per window that takes the focus from a field when the user presses somewhere
/// outside it, for the fields that ask for it.
class FieldFocusReleaser final : public QObject
{
public:
    /// Installs the filter of the widget's window, once.
    static void ensureFor(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FieldFocusReleaser(QWidget *window);

    QWidget *m_window;
};

} // namespace tavrolo::kit::internal
