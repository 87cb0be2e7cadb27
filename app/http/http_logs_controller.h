#pragma once

#include "runtime/rx.h"

#include <QObject>
#include <QString>

namespace tavrolo::http {

/// The search text of a view of the request log. No screen shows the records yet.
class HttpLogsController final : public QObject
{
    Q_OBJECT

public:
    explicit HttpLogsController(QObject *parent = nullptr);

    /// Follows the search field: the view calls it on every edit.
    void setSearchFieldText(const QString &text) { m_searchText.set(text); }

    [[nodiscard]] runtime::Rx<QString> &searchText() { return m_searchText; }

private:
    runtime::Rx<QString> m_searchText;
};

} // namespace tavrolo::http
