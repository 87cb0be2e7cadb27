#include "app_update/app_update_service.h"

namespace tavrolo::app_update {

AppUpdateService::AppUpdateService(std::shared_ptr<http::HttpClient> client)
    : m_client(std::move(client))
{}

} // namespace tavrolo::app_update
