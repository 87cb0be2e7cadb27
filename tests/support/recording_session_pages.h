#pragma once

#include "navigation/session_openers.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace tavrolo::testing {

/// A stand-in session page, installed while this lives, that keeps the ids it is opened on.
class RecordingSessionPages
{
public:
    RecordingSessionPages()
    {
        navigation::installTrainingSessionDetailsViews(
            {.details = {}, .detailsById = [opened = m_opened](const QString &id) {
                 *opened << id;
                 return new QWidget;
             }});
    }

    RecordingSessionPages(const RecordingSessionPages &) = delete;
    RecordingSessionPages &operator=(const RecordingSessionPages &) = delete;

    ~RecordingSessionPages() { uninstall(); }

    /// Takes the page away, as in an application that has none.
    static void uninstall() { navigation::installTrainingSessionDetailsViews({}); }

    [[nodiscard]] QStringList opened() const { return *m_opened; }

private:
    std::shared_ptr<QStringList> m_opened = std::make_shared<QStringList>();
};

} // namespace tavrolo::testing
