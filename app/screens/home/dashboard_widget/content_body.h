#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tavrolo::home {

/// The one view a content view shows at a time (spinner, text or data), replaced whole.
class ContentBody final
{
public:
    /// Lays the owner out as a margin-free column holding the body.
    explicit ContentBody(QWidget *owner);

    [[nodiscard]] QWidget *current() const { return m_current; }

    /// Replaces the shown view by next.
    void show(QWidget *next, Qt::Alignment alignment = {});
    void showSpinner(int maxWidth = QWIDGETSIZE_MAX);
    /// Centred, wrapped text.
    void showText(const QString &text);

private:
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_current;
};

} // namespace tavrolo::home
