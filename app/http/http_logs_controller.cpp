/*
 * Starts a controller with a null QString as its search text.
 */
#include "http/http_logs_controller.h"

namespace tavrolo::http {

HttpLogsController::HttpLogsController(QObject *parent)
    : QObject(parent)
    , m_searchText(QString())
{}

} // namespace tavrolo::http
