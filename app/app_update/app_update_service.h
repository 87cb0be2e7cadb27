#pragma once

#include <QObject>

#include <memory>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::app_update {

/// Keeps the installed application up to date from the backend. The main window makes one
/// before its view tree exists; it lives through soft restarts with the backend client it was
/// given.
class AppUpdateService final : public QObject
{
    Q_OBJECT

public:
    explicit AppUpdateService(std::shared_ptr<http::HttpClient> client);

    [[nodiscard]] const std::shared_ptr<http::HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<http::HttpClient> m_client;
};

} // namespace tavrolo::app_update
