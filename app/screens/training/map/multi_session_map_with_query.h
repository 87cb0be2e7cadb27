#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::dashboard_cards {
class QueryStatePages;
}

namespace tavrolo::maps {
class TileProvider;
}

namespace tavrolo::training_map {

class MultiSessionMapWithQueryController;

/// Opens a session in detail; the map passes {"id": <session id>}.
using OpenSession = std::function<void(const QVariantMap &)>;

/// Makes the card's content once the controller has sessions.
using SessionMapCardBuilder = std::function<QWidget *(
    const std::shared_ptr<MultiSessionMapWithQueryController> &, const OpenSession &)>;

/// The body of a session-map card: a spinner while its controller loads, the controller's
/// error text after a failure, else what the builder makes. It holds no state of its own; the
/// controller lives in the registry under the card's widget id.
class MultiSessionMapWithQuery final : public QWidget
{
    Q_OBJECT

public:
    /// Throws when no session-map controller is registered under `widgetId`.
    MultiSessionMapWithQuery(const QString &widgetId,
                             OpenSession onOpen,
                             SessionMapCardBuilder builder,
                             runtime::ServiceRegistry &registry,
                             QWidget *parent = nullptr);
    ~MultiSessionMapWithQuery() override;

    enum class Shown { Spinner, Error, Content };

    [[nodiscard]] Shown shown() const { return m_shown; }

    [[nodiscard]] QWidget *content() const;

private:
    void sync();

    std::shared_ptr<MultiSessionMapWithQueryController> m_controller;
    OpenSession m_onOpen;
    SessionMapCardBuilder m_builder;
    std::unique_ptr<dashboard_cards::QueryStatePages> m_pages;
    Shown m_shown = Shown::Spinner;
    /// The first sync, on a later turn, when the sessions were at hand at construction.
    std::unique_ptr<runtime::QueuedCall> m_firstSync;
};

/// The card's builder: a multi-session map of the controller's sessions and options whose
/// session tap opens the session. `tiles` makes the tile source of each map built; `turns` is
/// the window's turn queue the maps draw their routes on.
[[nodiscard]] SessionMapCardBuilder
multiSessionMapBuilder(std::function<maps::TileProvider *()> tiles,
                       std::shared_ptr<runtime::TurnQueue> turns,
                       bool darkTheme);

} // namespace tavrolo::training_map
