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

    /// As `to`, for a page opened from `from`: when `from` stands in a modal surface of its
    /// window (a dialog such as the settings), the page opens in a dialog above that surface,
    /// since a detail window or a pushed page would open below it, out of sight until it closes.
    static void toFrom(QWidget *page, const QString &title, QWidget *from);

    /// Closes what `to` or `toFrom` opened the page in: the dialog or the detail window holding it,
    /// else its pushed page when that is on top. A page already gone closes nothing.
    static void close(QWidget *page);
};

} // namespace tavrolo::navigation
