/*
 * Builds a real planning page over the inherited registry, database and application folder, and
 * puts it in a shown navigator window that tests can query and click. The constructor fills the
 * registry first, because a page is constructed from it. openPage then sets m_page and
 * m_navigator, which the lookup and click helpers read, so those helpers need an opened page.
 */
#pragma once

#include "features/planning/data/planning_registration.h"
#include "features/planning/state/planning_state.h"
#include "navigation/root_navigator.h"
#include "planning_screens_fixture.h"
#include "platform/preferences_store.h"
#include "screens/planning/ui/planning_page.h"
#include "support/widget_clicks.h"

#include <QPointer>

#include <memory>

namespace tavrolo::planning_ui {

/// The planning page over the registry's planning services and an in-memory preferences
/// store, as the application builds it.
class PlanningPageFixture : public planning::testing::PlanningScreensFixture
{
protected:
    PlanningPageFixture()
    {
        planning::registerPlanningServices(m_registry, m_database, m_appFolder.path());
        m_registry.put<platform::PreferencesStore>(m_preferences);
    }

    // Closes the window while the preferences store and the inherited registry and folder still
    // exist.
    ~PlanningPageFixture() override { m_navigator.reset(); }

    /// The page as the root of a navigator window of that width.
    PlanningPage &openPage(int width, bool waitForLoad = true)
    {
        auto *page = new PlanningPage(m_registry, m_appFolder.path());
        m_page = page;
        m_navigator = std::make_unique<navigation::RootNavigator>(page, true);
        m_navigator->resize(width, 800);
        m_navigator->show();
        // The wait covers the planning state alone; the calendar may still be loading on return. A
        // timeout is recorded as a failure, yet the page is still returned.
        if (waitForLoad) {
            EXPECT_TRUE(
                planning::testing::waitFor([page] { return !page->planningState().isLoading(); }));
        }
        return *page;
    }

    // False both for a missing widget and for a hidden one. It searches below the page only, so a
    // page pushed on top of it is not looked at.
    [[nodiscard]] bool shown(const char *name) const
    {
        auto *widget = m_page->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    }

    // Several widgets may share a name, so hidden ones are passed over and the first visible one
    // is clicked. The search covers the whole window, pushed pages included.
    void pressShown(const QString &name)
    {
        for (QWidget *found : m_navigator->findChildren<QWidget *>(name)) {
            if (found->isVisible()) {
                tavrolo::testing::clickCentre(found);
                return;
            }
        }
        ADD_FAILURE() << "nothing shown named " << name.toStdString();
    }

    [[nodiscard]] int sidebarWidth() const
    {
        return m_page->findChild<QWidget *>(QStringLiteral("planning-sidebar"))->width();
    }

    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::unique_ptr<navigation::RootNavigator> m_navigator;
    // Reads null once the page is deleted, since the window's life and not this pointer decides
    // how long it exists.
    QPointer<PlanningPage> m_page;
};

} // namespace tavrolo::planning_ui
