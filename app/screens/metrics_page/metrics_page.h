#pragma once

#include "runtime/runtime_fwd.h"
#include "runtime/turn_queue.h"
#include "screens/metrics_page/saved_view.h"
#include "ui_kit/kit/deferred_run.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace tavrolo::graph {
class DataGraphWithControlButtons;
class GraphWithControlButtonsController;
struct GraphCardInputs;
struct GraphCardCallbacks;
} // namespace tavrolo::graph

namespace tavrolo::kit {
class CrossFadeSwitcher;
class TavroloWidgetTimeRangePickerWithSettings;
class WrapRow;
} // namespace tavrolo::kit

namespace tavrolo::agent_chat {
class EmbeddedAgentChat;
struct EmbeddedAgentChatFactory;
} // namespace tavrolo::agent_chat

namespace tavrolo::metrics_page {

class MetricsPageController;

/// The metrics page: the chat panel on the left, then one scrolling column with the actions row
/// and the graphs as a list or a grid. Everything it shows lives in the registered
/// MetricsPageController, which it looks up at every build and callback.
class MetricsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit MetricsPage(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    ~MetricsPage() override;

    /// The graph card of the graph id, or null.
    [[nodiscard]] graph::DataGraphWithControlButtons *card(const QString &graphId) const;

    QCoro::Task<void> openSaveDialog();
    QCoro::Task<void> openDeleteDialog(SavedView view);
    QCoro::Task<void> openAddToDashboardDialog(QString graphId);
    QCoro::Task<void> updateSelectedView();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Card
    {
        QPointer<graph::DataGraphWithControlButtons> card;
        QPointer<QWidget> frame;
        std::shared_ptr<graph::GraphWithControlButtonsController> state;
        /// Made on this turn, shown (laid out, first painted) on the next.
        bool showLater = false;
    };

    [[nodiscard]] std::shared_ptr<MetricsPageController> controller() const;
    void scheduleSync();
    void sync();
    void syncTopRow();
    void syncSelector();
    void syncGraphs();
    void syncChatPanel(bool animate);
    /// Makes the chat of the panel, once.
    void ensureChat();
    void rebuildGraphArea();
    void sizeGridCards();
    void releaseCard(const QString &graphId, Card &card);
    [[nodiscard]] graph::GraphCardInputs inputsFor(const QString &graphId) const;
    [[nodiscard]] graph::GraphCardCallbacks callbacksFor(const QString &graphId);
    /// Whether the card shows what inputsFor would give it now.
    [[nodiscard]] bool showsInputs(graph::DataGraphWithControlButtons &card,
                                   const QString &graphId) const;
    [[nodiscard]] bool isGrid() const;
    [[nodiscard]] bool isNarrow() const;

    runtime::ServiceRegistry &m_registry;
    // The next graph card, built on a turn of its own.
    runtime::QueuedCall m_nextCard;
    QWidget *m_chatPanel;
    QVariantAnimation *m_chatAnimation;
    /// Made when the panel first opens, by the factory kept while the assistant is there.
    std::unique_ptr<agent_chat::EmbeddedAgentChat> m_chat;
    std::shared_ptr<agent_chat::EmbeddedAgentChatFactory> m_chatFactory;
    QScrollArea *m_scroll;
    kit::WrapRow *m_topRow;
    QWidget *m_assistantButton = nullptr;
    QWidget *m_selectorHolder;
    QWidget *m_deleteButton;
    QWidget *m_updateButton;
    QWidget *m_toggleHolder;
    kit::TavroloWidgetTimeRangePickerWithSettings *m_picker;
    kit::CrossFadeSwitcher *m_switcher;
    QPointer<QWidget> m_graphArea;
    QVBoxLayout *m_listLayout = nullptr;
    kit::WrapRow *m_grid = nullptr;
    std::map<QString, Card> m_cards;
    bool m_builtGrid = false;
    kit::DeferredRun m_queuedSync{this, [this] { sync(); }};
    bool m_shownNarrow = false;
    quint64 m_shownViewsRevision = ~quint64{0};
    // The views and the selected one the selector was built for, and the selector itself.
    std::optional<std::pair<QStringList, QString>> m_shownSelector;
    QPointer<QWidget> m_selector;
};

} // namespace tavrolo::metrics_page
