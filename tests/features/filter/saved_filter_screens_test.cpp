/*
 * Opens the dialogs for saving and listing filters over a real window and checks what ends up in
 * the database. The dialogs are coroutines started in the background: helpers keep their result
 * and set a flag when they end, while the test turns the event loop and clicks. The services have
 * to be registered before a dialog opens, and open dialogs are dismissed before the services are
 * dropped. A second set of checks reaches the list through the interface that the filter editor
 * uses.
 */
#include "screens/filter/ui/saved_filter_screens.h"

#include "data/database/tavrolo_database.h"
#include "features/filter/filter_services.h"
#include "features/filter/repository/tavrolo_filter_repository.h"
#include "features/filter/usecases/filter_use_cases.h"
#include "runtime/service_registry.h"
#include "screens/common_components/filter_editor/saved_filter_dialogs.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::filter_ui {
namespace {

using tavrolo::testing::awaitTask;

// Comparison and value are fixed, so the filters of a test differ only in metric and id.
widget_spec::TavroloFilter editorFilter(const char *metric, const char *id)
{
    widget_spec::TavroloFilter filter;
    filter.metric = QString::fromUtf8(metric);
    filter.comparison = widget_spec::QuerableItemFilterComparison::MoreThan;
    filter.values = {std::string("100")};
    filter.id = QString::fromUtf8(id);
    return filter;
}

// Handling one event can post another, hence several rounds. The number is fixed, so this never
// waits for slow work; where that matters the tests use QTest::qWaitFor with a limit.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Runs a dialog to its end in the background; `done` tells when it closed.
template<typename T>
QCoro::Task<void> keepResult(QCoro::Task<T> dialog, std::optional<T> *result, bool *done)
{
    *result = co_await std::move(dialog);
    *done = true;
}

// Counterpart of keepResult for a dialog without a result. The flag is written through a pointer
// when the dialog closes, so it has to live until then.
QCoro::Task<void> keepEnd(QCoro::Task<void> dialog, bool *done)
{
    co_await std::move(dialog);
    *done = true;
}

/// The saved-filter list shown over the window, and what it returns once it closes.
struct ShownFilterList
{
    // The outer optional is empty while the dialog is open. Once it has closed, the inner one
    // holds the chosen set, or nothing if it was dismissed.
    std::optional<std::optional<filter::SavedTavroloFilter>> result;
    bool done = false;
    QCoro::Task<void> running;
    SavedFilterListDialog *dialog = nullptr;
};

class SavedFilterScreensTest : public ::testing::Test
{
protected:
    /// Opens the list as the editor's menu does; its dialog is null when none was shown.
    std::unique_ptr<ShownFilterList> showList()
    {
        // Kept on the heap because the coroutine holds the addresses of result and done, which
        // must not move when the list is returned.
        auto list = std::make_unique<ShownFilterList>();
        list->running =
            keepResult(showSavedFilterListDialog(&m_window), &list->result, &list->done);
        // The dialog is looked up by name in the window's overlay, so it needs a few event rounds
        // to appear first.
        settle();
        list->dialog = shown<SavedFilterListDialog>(QStringLiteral("saved-filter-list-dialog"));
        return list;
    }

    void SetUp() override
    {
        filter::registerSavedFilterServices(registry(), m_database, m_settings.path());
        m_window.resize(1000, 800);
        m_window.show();
        settle();
    }

    // Dismissing first lets waiting dialog coroutines finish while the services they use are still
    // registered.
    void TearDown() override
    {
        kit::OverlayHost::of(&m_window)->dismissAll();
        settle();
        registry().deleteAll();
    }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    // Reads through the registered repository, the one that registerSavedFilterServices() set up,
    // so it shows what was really stored.
    std::vector<filter::SavedTavroloFilter> stored()
    {
        return awaitTask(registry().find<filter::AbstractTavroloFilterRepository>()->getFilters());
    }

    // Skips hidden matches, so a widget that is still in the tree but no longer on screen is not
    // returned. The const_cast is there because OverlayHost::of() is given a non-const widget.
    template<typename T>
    T *shown(const QString &name) const
    {
        for (T *widget :
             kit::OverlayHost::of(const_cast<QWidget *>(&m_window))->findChildren<T *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    QStringList toasts() const
    {
        QStringList texts;
        for (const auto *label : m_window.findChildren<QLabel *>(QStringLiteral("toast-message")))
            texts << label->text();
        return texts;
    }

    // Opens the save dialog over the set, types the name and presses "Save".
    bool saveThroughDialog(const std::vector<widget_spec::TavroloFilter> &filters,
                           const QString &name)
    {
        bool done = false;
        auto running = keepEnd(showTavroloFilterSaveDialog(&m_window, filters), &done);
        settle();
        auto *view = shown<TavroloFilterSaveView>(QStringLiteral("saved-filter-save-view"));
        if (!view)
            return false;
        // Setting the text replaces whatever the field held, so the name is stored from exactly
        // this input.
        view->nameField()->setText(name);
        QTest::mouseClick(view->findChild<QWidget *>(QStringLiteral("saved-filter-save")),
                          Qt::LeftButton);
        // False means that the dialog did not close within three seconds; a view that never
        // appeared also gives false, above.
        return QTest::qWaitFor([&] { return done; }, 3000);
    }

    // Declared before the database and the window, so the folders are created first and removed
    // last.
    tavrolo::testing::TempAppFolder m_folder;
    QTemporaryDir m_settings;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    QWidget m_window;
};

TEST_F(SavedFilterScreensTest, SavingStoresFreshCopiesUnderTheTrimmedName)
{
    const std::vector filters{editorFilter("training.distance", "editor-1"),
                              editorFilter("training.hr_average", "editor-2")};
    // A name of spaces is accepted and stored as an empty name after trimming.
    ASSERT_TRUE(saveThroughDialog(filters, QStringLiteral("   ")));
    EXPECT_TRUE(toasts().contains(QStringLiteral("Filter saved")))
        << toasts().join('|').toStdString();
    ASSERT_TRUE(saveThroughDialog(filters, QStringLiteral("  Long rides ")));

    const auto saved = stored();
    ASSERT_EQ(saved.size(), 2U);
    QStringList names{saved[0].name, saved[1].name};
    // Sorted so that the check does not depend on the order in which the two sets come back.
    names.sort();
    EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("Long rides")}));
    EXPECT_NE(saved[0].id, saved[1].id);
    // Collects the ids of 2 sets with 2 filters each; a size of 4 proves that no id occurs twice.
    QSet<QString> filterIds;
    for (const auto &set : saved) {
        ASSERT_EQ(set.filters.size(), 2U);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(set.filters[i].metric, filters[i].metric);
            EXPECT_EQ(set.filters[i].values, filters[i].values);
            filterIds.insert(set.filters[i].id);
        }
    }
    // Four copies, none sharing an id with another or with the editor's filters.
    EXPECT_EQ(filterIds.size(), 4);
    EXPECT_FALSE(filterIds.contains(QStringLiteral("editor-1")));
    EXPECT_FALSE(filterIds.contains(QStringLiteral("editor-2")));
}

TEST_F(SavedFilterScreensTest, AFailedSaveKeepsTheDialogOpenWithTheMessage)
{
    // The trigger aborts inserts into the table, so the save passes through all layers and fails
    // only in SQLite.
    awaitTask(m_database->customStatement(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON saved_filters BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END")));
    bool done = false;
    auto running = keepEnd(
        showTavroloFilterSaveDialog(&m_window, {editorFilter("training.distance", "e")}), &done);
    settle();
    auto *view = shown<TavroloFilterSaveView>(QStringLiteral("saved-filter-save-view"));
    ASSERT_NE(view, nullptr);
    // Awaiting save() directly, instead of clicking the button, means the attempt has ended before
    // the checks below.
    awaitTask(view->save());
    settle();
    EXPECT_FALSE(done);
    EXPECT_TRUE(view->errorText().startsWith(QStringLiteral("Failed to save filter: ")))
        << view->errorText().toStdString();
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(toasts().contains(QStringLiteral("Filter saved")));
    // The failed save left the dialog open, so the test closes it and waits: the coroutine still
    // points at the local flag.
    kit::OverlayHost::of(&m_window)->dismissAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
}

TEST_F(SavedFilterScreensTest, TheListChoosesDeletesAndReturnsNothingWhenDismissed)
{
    // This one stored set serves all three blocks, so the block that deletes it has to come last.
    awaitTask(registry().find<filter::SaveFilterUseCase>()->call(
        {QStringLiteral("Hard days"), {editorFilter("training.hr_average", "a")}}));

    // Dismissed without a choice: nothing comes back.
    {
        const auto list = showList();
        auto *dialog = list->dialog;
        ASSERT_NE(dialog, nullptr);
        // The list fills after the dialog has appeared, so its content is waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->filters().size() == 1; }, 3000));
        kit::OverlayHost::of(&m_window)->dismissAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->done; }, 3000));
        EXPECT_EQ(*list->result, std::nullopt);
    }

    // A tap on the row returns its set.
    {
        const auto list = showList();
        auto *dialog = list->dialog;
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog->findChild<QWidget *>(QStringLiteral("saved-filter-row")); },
            3000));
        // The point lies near the row's top left corner; without it mouseClick() would press the
        // middle of the row.
        QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("saved-filter-row")),
                          Qt::LeftButton,
                          {},
                          QPoint(20, 10));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->done; }, 3000));
        ASSERT_TRUE(list->result->has_value());
        EXPECT_EQ((*list->result)->name, QStringLiteral("Hard days"));
        ASSERT_EQ((*list->result)->filters.size(), 1U);
        EXPECT_EQ((*list->result)->filters.front().metric, QStringLiteral("training.hr_average"));
    }

    // Deleting the only one leaves the dialog open over an empty list.
    {
        const auto list = showList();
        auto *dialog = list->dialog;
        ASSERT_NE(dialog, nullptr);
        QWidget *remove = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The assignment is intended: it keeps the button that was found, and a null
                // pointer makes the wait go on.
                return (remove =
                            dialog->findChild<QWidget *>(QStringLiteral("saved-filter-delete")));
            },
            3000));
        QTest::mouseClick(remove, Qt::LeftButton);
        // The stored data is checked first and the display after it, since the rows are updated
        // separately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return stored().empty(); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return dialog->filters().empty()
                       && !dialog->findChild<QWidget *>(QStringLiteral("saved-filter-row"));
            },
            3000));
        // Deleting is not choosing, so the dialog has returned nothing yet.
        EXPECT_FALSE(list->done);
        EXPECT_TRUE(dialog->isVisible());
        kit::OverlayHost::of(&m_window)->dismissAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->done; }, 3000));
    }
}

TEST_F(SavedFilterScreensTest, TheEditorsMenuFindsTheDialogsRegistered)
{
    registerSavedFilterDialogs(registry());
    // Looked up by the interface of the filter editor, not by the type that implements it.
    const auto dialogs = registry().tryFind<filter_editor::SavedFilterDialogs>();
    ASSERT_NE(dialogs, nullptr);
    // Through this interface the inner value is just the filters of the chosen set, without its
    // name or id.
    std::optional<std::optional<std::vector<widget_spec::TavroloFilter>>> result;
    bool done = false;
    auto running = keepResult(dialogs->showSavedFilterListDialog(&m_window), &result, &done);
    settle();
    ASSERT_NE(shown<SavedFilterListDialog>(QStringLiteral("saved-filter-list-dialog")), nullptr);
    kit::OverlayHost::of(&m_window)->dismissAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
    EXPECT_EQ(*result, std::nullopt);
}

} // namespace
} // namespace tavrolo::filter_ui
