#pragma once

#include "navigation/navigator.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QStackedLayout;

namespace tavrolo::navigation {

/// A window's page stack as a widget: the root page, with pushed pages over it. Only the top
/// page is shown. The main window's root navigator is reachable through RootNavigatorKey while
/// it exists.
class RootNavigator final : public QWidget, public Navigator
{
    Q_OBJECT

public:
    /// Takes the root page; with `isRoot` it attaches itself to the RootNavigatorKey.
    RootNavigator(QWidget *rootPage, bool isRoot, QWidget *parent = nullptr);
    /// Builds the root page inside the navigator: a page moved in afterwards is restyled whole
    /// under the application's style sheet.
    RootNavigator(const std::function<QWidget *(QWidget *parent)> &buildRootPage,
                  bool isRoot,
                  QWidget *parent = nullptr);
    ~RootNavigator() override;

    [[nodiscard]] QSizeF mediaSize() const override;
    [[nodiscard]] QWidget *context() const override;
    std::shared_ptr<kit::SurfaceOutcome> push(QWidget *page) override;
    [[nodiscard]] bool canPop() const override;
    bool maybePop(std::any result = {}) override;

    /// Root page first.
    [[nodiscard]] int depth() const;
    [[nodiscard]] QWidget *topPage() const;

private:
    struct PushedPage
    {
        QWidget *page;
        std::shared_ptr<kit::SurfaceOutcome> outcome;
    };

    QStackedLayout *m_stack;
    QWidget *m_rootPage = nullptr;
    std::vector<PushedPage> m_pushed;
};

} // namespace tavrolo::navigation
