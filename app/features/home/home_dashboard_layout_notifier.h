#pragma once

#include <QMetaObject>
#include <QObject>

#ifndef Q_MOC_RUN
#include "features/dashboard/dashboard.h"
#endif

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavrolo::home {

class HomePageController;

/// The part of the home controller's state a dashboard layout is drawn from, mirrored so that
/// the layout rebuilds on one signal. Made by the home page for its controller.
class HomeDashboardLayoutNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit HomeDashboardLayoutNotifier(HomePageController &controller, QObject *parent = nullptr);
    ~HomeDashboardLayoutNotifier() override;

    [[nodiscard]] bool isEditing() const { return m_isEditing; }

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    [[nodiscard]] const std::optional<dashboard::Dashboard> &dashboard() const
    {
        return m_dashboard;
    }

    [[nodiscard]] const std::set<int> &emptyLaneIndices() const { return m_emptyLaneIndices; }

    [[nodiscard]] const std::map<int, std::set<int>> &emptySectionIndices() const
    {
        return m_emptySectionIndices;
    }

    /// Ends the subscriptions; nothing is notified afterwards.
    void dispose();

signals:
    void changed();

private:
    bool m_isEditing = false;
    bool m_isLoading = false;
    std::optional<dashboard::Dashboard> m_dashboard;
    std::set<int> m_emptyLaneIndices;
    std::map<int, std::set<int>> m_emptySectionIndices;
    std::vector<QMetaObject::Connection> m_subscriptions;
};

} // namespace tavrolo::home
