#pragma once

#include "ui_kit/kit/overlay/surface_outcome.h"

#include <QSizeF>

#include <any>
#include <memory>

class QWidget;

namespace tavrolo::navigation {

/// A window's page stack: its root page and the pages pushed over it.
class Navigator
{
public:
    virtual ~Navigator();

    /// The logical size of the window the navigator shows in.
    [[nodiscard]] virtual QSizeF mediaSize() const = 0;

    /// The widget that stands for the navigator's current context (snackbars, dialogs); null
    /// when it has none.
    [[nodiscard]] virtual QWidget *context() const = 0;

    /// Shows the page over the current one and takes ownership of it. The outcome resolves
    /// with the value the page is closed with, empty for a back step.
    virtual std::shared_ptr<kit::SurfaceOutcome> push(QWidget *page) = 0;

    [[nodiscard]] virtual bool canPop() const = 0;

    /// Closes the top page with the result when one was pushed; false on the root page.
    virtual bool maybePop(std::any result = {}) = 0;
};

/// The main window's root navigator, for callers that have no navigator of their own. A
/// navigator attaches itself when shown and detaches when it goes away.
class RootNavigatorKey final
{
public:
    [[nodiscard]] static Navigator *current();
    static void attach(Navigator *navigator);
    /// Clears the key only when it holds this navigator.
    static void detach(Navigator *navigator);
};

} // namespace tavrolo::navigation
