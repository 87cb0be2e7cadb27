#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/content_body.h"
#include "screens/home/dashboard_widget/widget_content_callbacks.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::metric_query {
class Row;
}

namespace tavrolo::query_widgets {
class ListWidgetStateNotifier;
}

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::home {

/// A table row as a data point: each entry under its key, as its text form (null stays null).
[[nodiscard]] nlohmann::ordered_json dataPointOf(const metric_query::Row &row);

/// A table widget's content: a spinner while loading, the domain's empty text, else the table
/// with row taps, row menus and (for training) column charts.
class ListWidgetContent final : public QWidget
{
    Q_OBJECT

public:
    /// Opens a page titled title; the default pushes it on the root navigator.
    using PageOpener = std::function<void(QWidget *page, const QString &title)>;

    ListWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                      const std::optional<QString> &controllerTag,
                      bool isFullScreen,
                      WidgetContentCallbacks callbacks,
                      runtime::ServiceRegistry &registry,
                      PageOpener openPage = {},
                      QWidget *parent = nullptr);
    ~ListWidgetContent() override;

    [[nodiscard]] query_widgets::ListWidgetStateNotifier &adapter() const { return *m_adapter; }

    /// The shown body: spinner, empty text or table.
    [[nodiscard]] QWidget *body() const { return m_body.current(); }

    /// What a tap on the column's chart icon does.
    void openColumnChart(const QString &column);

private:
    void rebuild();
    [[nodiscard]] QWidget *buildTable();
    // An empty training table learns whether any session is stored at all, and says so.
    static QCoro::Task<>
    sayWhetherSessionsAreStored(QPointer<ListWidgetContent> self,
                                std::shared_ptr<database::TavroloDatabase> database);

    widget_spec::TavroloWidgetSpecV2 m_spec;
    bool m_isFullScreen;
    WidgetContentCallbacks m_callbacks;
    runtime::ServiceRegistry &m_registry;
    PageOpener m_openPage;
    std::unique_ptr<query_widgets::ListWidgetStateNotifier> m_adapter;
    ContentBody m_body;
};

} // namespace tavrolo::home
