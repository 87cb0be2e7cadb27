#pragma once

#include "navigation/session_openers.h"
#include "runtime/service_registry.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace tavrolo::testing {

/// A stand-in session page, registered in the registry while this lives, that keeps the ids it
/// is opened on.
class RecordingSessionPages
{
public:
    explicit RecordingSessionPages(runtime::ServiceRegistry &registry)
        : m_registry(registry)
    {
        navigation::registerTrainingSessionDetailsViews(
            registry, {.details = {}, .detailsById = [opened = m_opened](const QString &id) {
                           *opened << id;
                           return new QWidget;
                       }});
    }

    RecordingSessionPages(const RecordingSessionPages &) = delete;
    RecordingSessionPages &operator=(const RecordingSessionPages &) = delete;

    ~RecordingSessionPages() { uninstall(); }

    /// Takes the page away, as in an application that has none.
    void uninstall() { m_registry.remove<navigation::TrainingSessionDetailsViews>(); }

    [[nodiscard]] QStringList opened() const { return *m_opened; }

private:
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<QStringList> m_opened = std::make_shared<QStringList>();
};

} // namespace tavrolo::testing
