#pragma once

#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace tavrolo::navigation {

/// The app-bar actions of a pushed page. The first that is given wins: the widget builder,
/// then the list builder when it returns a list, then the fixed list.
struct PageActions
{
    /// Taken by the page.
    std::vector<QWidget *> actions{};
    std::function<std::optional<std::vector<QWidget *>>(QWidget *context)> actionsBuilder{};
    std::function<QWidget *(QWidget *context)> actionsWidgetBuilder{};
};

/// The title of a pushed page's app bar: the large title at semibold from 850 px of window
/// width on, the app bar's default below; in the AI accent colour with the AI header.
[[nodiscard]] kit::TextStyle
appBarTitleStyle(const kit::ThemeTokens &tokens, double windowWidth, bool useTavroloAiHeader);

/// Calls its builder with itself as context on every rebuild, and rebuilds once after it is
/// first shown so that actions reading state set up meanwhile appear without further events.
class DeferredActionsBuilder final : public QWidget
{
    Q_OBJECT

public:
    explicit DeferredActionsBuilder(std::function<QWidget *(QWidget *context)> builder,
                                    QWidget *parent = nullptr);

    void rebuild();

    [[nodiscard]] int builds() const { return m_builds; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<QWidget *(QWidget *context)> m_builder;
    QPointer<QWidget> m_built;
    bool m_rebuiltAfterFirstShow = false;
    int m_builds = 0;
};

/// A full page pushed on a navigator: an app bar with a back button, the title and the
/// actions, and the content below it.
class PageWithActions final : public QWidget
{
    Q_OBJECT

public:
    PageWithActions(QWidget *content,
                    QString title,
                    PageActions actions,
                    bool useTavroloAiHeader,
                    std::function<void()> onBack,
                    QWidget *parent = nullptr);

    [[nodiscard]] QString title() const;

    [[nodiscard]] QWidget *content() const { return m_content; }

    /// The action widgets shown, in order.
    [[nodiscard]] std::vector<QWidget *> shownActions() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeActions(PageActions actions);
    void syncLook();

    QLabel *m_title;
    QHBoxLayout *m_actionRow;
    QWidget *m_content;
    bool m_useTavroloAiHeader;
};

} // namespace tavrolo::navigation
