#pragma once

#include "runtime/debouncer.h"
#include "screens/explorer/sleep/sleep_explorer_state.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::explorer {

/// One night of a month group: date, provider chip, menu button, provider line and metrics,
/// framed in its workbench colour (the frame fades in and out); it grows a little under the
/// pointer. A click toggles it on the workbench, a secondary click opens its menu.
class SleepExplorerNightCard final : public QWidget
{
    Q_OBJECT

public:
    SleepExplorerNightCard(const sleep::SleepSessionSearchResult &night,
                           const QString &datePattern,
                           std::function<void()> onClick,
                           std::function<void(QPoint globalPos, QWidget *anchor)> onMenu,
                           QWidget *parent = nullptr);

    /// Fades the frame to the colour (none: transparent) when it differs from the last one.
    void setFrameColor(const std::optional<QColor> &color);

    /// Shows the colour at once, without a fade.
    void jumpFrameTo(const std::optional<QColor> &color);

    [[nodiscard]] const QString &sleepId() const { return m_id; }

    /// The colour the frame last went to; none for transparent.
    [[nodiscard]] const std::optional<QColor> &frameTarget() const { return m_frameTarget; }

    [[nodiscard]] double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void growTo(double scale);

    QString m_id;
    std::function<void()> m_onClick;
    std::function<void(QPoint, QWidget *)> m_onMenu;
    std::optional<QColor> m_frameTarget;
    QColor m_frame = Qt::transparent;
    double m_scale = 1.0;
    QVariantAnimation *m_frameAnimation;
    QVariantAnimation *m_growAnimation;
};

/// The left column of the sleep explorer: the filter field, refresh / expand-collapse / sort
/// buttons, and the nights grouped by month (cards only for opened months). Its search waits
/// 300 ms after the last keystroke.
class SleepExplorerSideList final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int listWidth = 280;

    /// The controller must outlive the list; the clock times the search debounce.
    explicit SleepExplorerSideList(SleepExplorerState &state,
                                   std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
                                   QWidget *parent = nullptr);

    /// The field's text as typed (the search follows it after the debounce).
    void setSearchText(const QString &text);

    [[nodiscard]] const QString &searchQuery() const { return m_searchQuery; }

    /// The months listed now, in order.
    [[nodiscard]] QStringList listedMonthKeys() const;

    /// The night cards built now.
    [[nodiscard]] QList<SleepExplorerNightCard *> nightCards() const;

    /// The text shown instead of the list; empty while the list or the spinner shows.
    [[nodiscard]] QString emptyText() const;

    /// The entries of a night's menu, for its month's nights.
    [[nodiscard]] std::vector<kit::TavroloMenuItem>
    nightMenuItems(const sleep::SleepSessionSearchResult &night,
                   std::vector<sleep::SleepSessionSearchResult> monthNights);

    void refresh();
    void toggleAllMonths();
    void toggleSort();

private:
    void onSearchChanged(const QString &text);
    void filter(const QString &text);
    void onControllerChanged();
    void rebuildTools();
    void rebuildList();
    QCoro::Task<void> openSleep(QString id);
    QCoro::Task<void> refreshAndFilter();
    QCoro::Task<void> addAll(std::vector<sleep::SleepSessionSearchResult> nights);
    [[nodiscard]] std::vector<std::pair<QString, std::vector<sleep::SleepSessionSearchResult>>>
    listedMonths() const;

    SleepExplorerState &m_state;
    kit::TavroloDenseTextField *m_field;
    QWidget *m_tools;
    QVBoxLayout *m_column;
    QScrollArea *m_scroll;
    QWidget *m_placeholder = nullptr;
    QString m_typed;
    QString m_searchQuery;
    SleepMonthGroups m_filtered;
    QStringList m_filteredKeys;
    bool m_autoExpandedOnSearch = false;
    runtime::Debouncer m_debounce;
};

} // namespace tavrolo::explorer
