#pragma once

#include <QString>

class QWidget;

namespace tavrolo::navigation {

/// The one way screens open a further page: pushed as a full page on a window narrower than
/// 850 px, else in an in-app detail window of the registered window manager (made and
/// registered here when there is none).
class TavroloNavigator final
{
public:
    /// Takes the page; does not wait for it to close. Throws std::logic_error, opening
    /// nothing, when the main window has no root navigator.
    static void to(QWidget *page, const QString &title);

    /// Closes what `to` opened the page in: the detail window holding it, else its pushed page
    /// when that is on top. A page already gone closes nothing.
    static void close(QWidget *page);
};

} // namespace tavrolo::navigation
