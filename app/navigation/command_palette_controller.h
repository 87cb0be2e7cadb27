#pragma once

#include "navigation/command.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"

#include <QObject>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::navigation {

/// The entity search of the palette: the result maps of a query.
using EntitySearch = std::function<QCoro::Task<std::vector<nlohmann::ordered_json>>(QString query)>;

/// The search of the registered SearchController: registers one over the registered database
/// when there is none; none without either.
[[nodiscard]] EntitySearch registeredEntitySearch(runtime::ServiceRegistry &registry);

/// "Ask Tavrolo AI" for the query: the assistant tab on a narrow window, else a new chat
/// window that starts with the query.
[[nodiscard]] CommandRef makeAskAiCommand(const QString &query,
                                          QPointer<QWidget> context,
                                          runtime::ServiceRegistry &registry);

/// Whether "Ask Tavrolo AI" is offered: only while the assistant is registered and what the
/// command opens is there (the assistant's page on a narrow window, its chat entry point on a
/// wide one).
[[nodiscard]] bool isAskAiOffered(QWidget *context, runtime::ServiceRegistry &registry);

/// Runs a command after the palette has closed: on its page, switching to that page first and
/// then running it 100 ms later; the settings open for the settings page.
void runPaletteCommand(const CommandRef &command,
                       std::shared_ptr<runtime::Clock> clock,
                       runtime::ServiceRegistry &registry);

/// The state of an open palette: the shown list (the assistant command first while it is
/// offered), the selected row, the debounced search and running the chosen command. A hit whose
/// details have no registered entry point is not listed.
class CommandPaletteController final : public QObject
{
    Q_OBJECT

public:
    static constexpr runtime::Milliseconds searchDebounce{100};
    static constexpr auto searchFailedLog = "Command palette search failed";

    CommandPaletteController(std::vector<CommandRef> commands,
                             EntitySearch search,
                             QPointer<QWidget> context,
                             runtime::ServiceRegistry &registry,
                             std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());
    ~CommandPaletteController() override;

    runtime::Rx<std::vector<CommandRef>> shown;
    runtime::Rx<int> selectedIndex{0};

    /// The search text changed: an empty text shows every command at once; any other shows,
    /// 100 ms after the last change and once its search is in, the matching commands and the
    /// hits. Only the newest search's answer is shown; a failing search keeps the list.
    void filter(const QString &query);

    void moveSelection(int step);
    void select(int index);

    /// Closes the palette through `onClose`, then runs the selected command on its page.
    void executeSelected();

    /// Called before a command runs; the palette's surface closes itself here.
    std::function<void()> onClose;

private:
    // Static: the palette may close while the search runs.
    static QCoro::Task<void> runSearch(QPointer<CommandPaletteController> controller,
                                       EntitySearch search,
                                       QString query,
                                       int generation);
    void showSearchResults(const QString &query, const std::vector<nlohmann::ordered_json> &hits);
    /// The assistant command for the query (when offered), then the given commands.
    [[nodiscard]] std::vector<CommandRef>
    withAssistant(const QString &query, const std::vector<CommandRef> &commands) const;

    std::vector<CommandRef> m_commands;
    EntitySearch m_search;
    QPointer<QWidget> m_context;
    std::shared_ptr<runtime::Clock> m_clock;
    runtime::ServiceRegistry &m_registry;
    runtime::Debouncer m_debouncer;
    bool m_offersAskAi = false;
    int m_generation = 0;
};

} // namespace tavrolo::navigation
