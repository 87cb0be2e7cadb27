#pragma once

#include "navigation/page_with_actions.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <any>

class QWidget;

namespace tavrolo::navigation {

class Navigator;

struct PushOptions
{
    /// Pushes on the navigator this widget shows in; the root navigator when null or when it
    /// shows in none.
    QWidget *context = nullptr;
    PageActions actions{};
    bool useTavroloAiHeader = false;
};

/// Pushes full pages with an app bar: the narrow layout's way of opening a page, and that of
/// the screens that always push.
class MobileNavigationHelper final
{
public:
    static constexpr auto noNavigatorMessage = "No navigator context is available for mobile push.";

    /// Pushes the page (taken) titled `title`; completes with the value it is closed with,
    /// empty for a back step. Throws std::logic_error, having pushed nothing, when there is no
    /// navigator.
    static QCoro::Task<std::any> push(QWidget *page, QString title, PushOptions options = {});

    /// push() without waiting for the page to close.
    static void to(QWidget *page, QString title, PushOptions options = {});

    /// The navigator a push from `context` goes to; null when there is none.
    [[nodiscard]] static Navigator *navigatorFor(QWidget *context);
};

} // namespace tavrolo::navigation
