/*
 * Gives the tag screen tests a real database, the tag services and a window, plus helpers to look
 * up widgets and wait for asynchronous work. SetUp fills the process-wide service registry and
 * TearDown empties it again, so a derived fixture has to call the base SetUp before it stores
 * anything. Tests write through store() or sql(), act on widgets found by object name, and read
 * the tables back through catalogue() and assignments(), which go past the notifier.
 */
#pragma once

#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "features/tags/tags_notifier.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/temp_app_folder.h"
#include "support/themed_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::tags_ui::testing {

using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;
using tavrolo::testing::settleEvents;

/// Runs the event loop until the condition holds, at most about five seconds.
inline bool waitUntil(const std::function<bool()> &condition)
{
    // 500 turns of 10 ms make the five seconds. The condition is tested before the first turn, so
    // one that already holds returns without running the event loop.
    for (int turn = 0; turn < 500; ++turn) {
        if (condition())
            return true;
        runFor(10);
    }
    // The last turn may have brought the change, so the condition is tested once more.
    return condition();
}

inline database::AbstractTag catalogueTag(const char *id,
                                          const char *name,
                                          const char *integration = "tavrolo",
                                          const char *color = "#ff4caf50")
{
    // The name is used twice, as type code and as custom name: "Sauna" fills both, so a test can
    // see which of them an edit changes.
    return {QString::fromUtf8(id),
            QString::fromUtf8(name),
            QString::fromUtf8(name),
            QString::fromUtf8(integration),
            QString::fromUtf8(color)};
}

/// A relational store in a temporary folder with the tag services and the app-wide notifier
/// registered as the application does, and a desktop-sized window to open screens in.
class TagScreensTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<database::TavroloDatabase>(m_database);
        // Has to come before the notifier is built, which takes its repository and use cases from
        // the registry.
        tags::registerTagServices(registry, m_database);
        m_notifier =
            std::make_shared<tags::TagsNotifier>(registry.find<tags::AbstractTagRepository>(),
                                                 registry.find<tags::SaveAbstractTagUseCase>(),
                                                 registry.find<tags::UpdateAbstractTagUseCase>());
        registry.put<tags::TagsNotifier>(m_notifier);
        // The notifier is ready before a screen can be opened on it.
        awaitTask(m_notifier->initialize());
        m_window = std::make_unique<QWidget>();
        m_window->resize(1100, 800);
        m_window->show();
        settleEvents();
    }

    void TearDown() override
    {
        // Overlays are dismissed and their events handled while the window they belong to still
        // exists. The window goes next, and the notifier its screens use is disposed of after it.
        kit::OverlayHost::of(m_window.get())->dismissAll();
        settleEvents();
        m_window.reset();
        m_notifier->dispose();
        settleEvents();
        auto &registry = runtime::ServiceRegistry::instance();
        // The registry outlives the test, so what SetUp put there is taken out by type. A service
        // added to the registration needs its own line here, or it stays behind for the next test.
        registry.remove<tags::TagsNotifier>();
        registry.remove<tags::AbstractTagRepository>();
        registry.remove<tags::AssignTagToSessionUseCase>();
        registry.remove<tags::RemoveTagFromSessionUseCase>();
        registry.remove<tags::AssignTagToTemplateUseCase>();
        registry.remove<tags::RemoveTagFromTemplateUseCase>();
        registry.remove<tags::SaveAbstractTagUseCase>();
        registry.remove<tags::UpdateAbstractTagUseCase>();
        registry.remove<tags::DeleteAbstractTagUseCase>();
        registry.remove<tags::SetTemplateTagsUseCase>();
        registry.remove<database::TavroloDatabase>();
        ThemedTest::TearDown();
    }

    void store(const database::AbstractTag &tag)
    {
        // Writes through the repository and not through the notifier, so a notifier error cannot
        // come from here.
        awaitTask(runtime::ServiceRegistry::instance()
                      .find<tags::AbstractTagRepository>()
                      ->insertAbstractTag(tag));
    }

    std::vector<database::AbstractTag> catalogue()
    {
        return awaitTask(m_database->select(database::AbstractTagsTable{}));
    }

    std::vector<database::Tag> assignments()
    {
        return awaitTask(m_database->select(database::TagsTable{}));
    }

    void sql(const QString &statement) { awaitTask(m_database->customStatement(statement)); }

    /// Makes every insert of an assignment of that catalogue tag fail in the database.
    void refuseAssignmentsOf(const QString &abstractTagId)
    {
        // The id is placed in the SQL text as it is, so it must not contain a quote. ABORT undoes
        // just the refused insert, and earlier rows stay. The trigger name is fixed: drop
        // refuse_tag before calling this again.
        sql(QStringLiteral("CREATE TRIGGER refuse_tag BEFORE INSERT ON tags WHEN "
                           "NEW.abstract_tag_id = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(abstractTagId));
    }

    QWidget *overlay() const { return kit::OverlayHost::of(m_window.get()); }

    template<typename T = QWidget>
    T *named(const QString &name) const
    {
        // Hidden widgets are passed over, so a result that is not null also means visible. The
        // window is searched before the overlay, and the first match wins; widgets of another type
        // than T do not count.
        for (T *widget : m_window->findChildren<T *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        for (T *widget : overlay()->findChildren<T *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    /// Whether a visible label in the window or its overlay reads the text.
    bool showsText(const QString &text) const
    {
        // The text has to match in full; a label that merely contains it does not count.
        for (QWidget *root : {static_cast<QWidget *>(m_window.get()), overlay()}) {
            for (QLabel *label : root->findChildren<QLabel *>()) {
                if (label->isVisible() && label->text() == text)
                    return true;
            }
        }
        return false;
    }

    bool press(const QString &name)
    {
        auto *button = named<QAbstractButton>(name);
        if (!button)
            return false;
        // A disabled button ignores click(), and the result is still true: it says that a visible
        // button was found, not that something happened.
        button->click();
        settleEvents();
        return true;
    }

    // Declared before the database, so the folder exists when the database is constructed and is
    // removed after the database member is destroyed.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<tags::TagsNotifier> m_notifier;
    std::unique_ptr<QWidget> m_window;
};

} // namespace tavrolo::tags_ui::testing

namespace tavrolo::tags_ui {
using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;
using tavrolo::testing::settleEvents;
} // namespace tavrolo::tags_ui
