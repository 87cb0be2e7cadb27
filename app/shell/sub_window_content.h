#pragma once

#include "runtime/runtime_fwd.h"
#include "shell/sub_window_rules.h"

#include <QWidget>

#include <functional>
#include <map>

class QVBoxLayout;

namespace tavrolo::shell {

/// The views other code prepares for secondary windows, by window id, registered under the
/// tag "window_widgets".
using WindowWidgets = std::map<QString, std::function<QWidget *(QWidget *parent)>>;
inline constexpr char windowWidgetsTag[] = "window_widgets";

/// The day's activity details; registered by the activity pages.
using ActivityDetailsFactory = std::function<QWidget *(QDate day, QWidget *parent)>;

/// A detail window's page: the loading column until the window's database is registered, then
/// the item's details under a title bar with a close button.
class SubWindowContent final : public QWidget
{
    Q_OBJECT

public:
    SubWindowContent(metric_query::DomainType domain,
                     std::optional<nlohmann::ordered_json> data,
                     std::optional<QString> header,
                     runtime::ServiceRegistry &registry,
                     QWidget *parent = nullptr);

    [[nodiscard]] bool isInitialized() const { return m_initialized; }

private:
    void checkReadiness();
    void rebuild();
    [[nodiscard]] QWidget *buildBody();

    metric_query::DomainType m_domain;
    std::optional<nlohmann::ordered_json> m_data;
    std::optional<QString> m_header;
    runtime::ServiceRegistry &m_registry;
    bool m_initialized = false;
    std::optional<QString> m_error;
    QVBoxLayout *m_layout;
    QWidget *m_page = nullptr;
};

/// The home view of a secondary window with an id.
[[nodiscard]] QWidget *buildSubWindow(const WindowArguments &window,
                                      runtime::ServiceRegistry &registry);

} // namespace tavrolo::shell
