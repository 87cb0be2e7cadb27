#include "screens/home/dashboard_widget/entity_widget_contents.h"

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "core/widget_spec/entity_selection_data.h"
#include "screens/home/dashboard_widget/widget_content_registry.h"
#include "screens/planning/template_widget/training_session_template_with_query.h"
#include "screens/planning/template_widget/training_session_template_with_query_controller.h"
#include "support/event_turns.h"
#include "support/label_texts.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/content_widgets/markdown_widget_display.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using tavrolo::testing::LabelsRead;
using tavrolo::testing::labelTextsOf;
using widget_spec::TavroloWidgetSpecV2;

// Numbers each card it builds, so a label tells which build it came from and the counter shows
// whether a rebuild took place.
class FakeSleepCards final : public RecentSleepCardSource
{
public:
    int built = 0;

    QWidget *buildRecentSleepCard() override
    {
        ++built;
        // The label has no parent yet, so whoever asked for the card has to take ownership of it.
        return new QLabel(QStringLiteral("night %1").arg(built));
    }
};

class EntityContentsTest : public testing::HomePageControllerTest
{
protected:
    // The fixture owns the result, and the next call deletes it, so a pointer from an earlier
    // build must not be used afterwards.
    QWidget *build(const TavroloWidgetSpecV2 &spec)
    {
        // The reload test calls start() itself and then builds, which calls it again. Both calls
        // have to yield the same controller, or its counter change would not reach the widget.
        HomePageController &home = start();
        // The new content is built before reset() deletes the old one, so for a moment both exist.
        m_shown.reset(WidgetContentRegistry().buildWidgetContent({.spec = spec,
                                                                  .callbacks = {},
                                                                  .controllerTag = std::nullopt,
                                                                  .homePageController = home,
                                                                  .registry = registry}));
        return m_shown.get();
    }

    // Destroyed before the members of the base fixture, so the content goes away while the
    // registry it was built with still exists.
    std::unique_ptr<QWidget> m_shown;
};

// No content and empty content are separate cases: nullopt leaves the spec without any, while a
// default WidgetContent is present but holds no text.
TavroloWidgetSpecV2 textWidget(widget_spec::WidgetPresentation presentation,
                               std::optional<widget_spec::WidgetContent> content)
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("w"), .presentation = std::move(presentation), .content = content});
}

TEST_F(EntityContentsTest, TextWidgetsShowADashWithoutContent)
{
    QWidget *note = build(textWidget(widget_spec::NotePresentation{}, std::nullopt));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(labelTextsOf(note, LabelsRead::all).contains(QStringLiteral("-")));

    QWidget *typed = build(textWidget(widget_spec::NotePresentation{},
                                      widget_spec::WidgetContent{QStringLiteral("<b>plain</b>")}));
    const auto *label = typed->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("<b>plain</b>"));
    // Markup typed into a note has to appear as written. With automatic detection the label would
    // render the tags as bold text.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(EntityContentsTest, MarkdownOfAnEmptyTextSaysNoContent)
{
    auto *empty = qobject_cast<content_widgets::MarkdownWidgetDisplay *>(
        build(textWidget(widget_spec::MarkdownPresentation{}, widget_spec::WidgetContent{})));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->body().text(), QStringLiteral("No content"));
}

TEST_F(EntityContentsTest, ADashboardReloadBuildsAFreshRecentCardAndAPlainRebuildDoesNot)
{
    auto cards = std::make_shared<FakeSleepCards>();
    // Has to be in the registry before the content is built, since the widget gets its cards from
    // there.
    registry.put<RecentSleepCardSource>(cards);
    HomePageController &home = start();
    QWidget *recent = build(textWidget(widget_spec::RecentSleepPresentation{}, std::nullopt));
    EXPECT_EQ(cards->built, 1);
    // Notifies the listeners although the value is unchanged. The widget has to compare the
    // counter instead of rebuilding at each notification.
    home.reloadGeneration.refresh();
    EXPECT_EQ(cards->built, 1) << "no reload, same counter";
    home.reloadGeneration.set(home.reloadGeneration.value() + 1);
    // Delivers pending deferred deletions at once, because no event loop runs in between. A
    // replaced card still waiting for deletion would leave night 1 among the labels read below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cards->built, 2);
    EXPECT_TRUE(labelTextsOf(recent, LabelsRead::all).contains(QStringLiteral("night 2")));
    EXPECT_FALSE(labelTextsOf(recent, LabelsRead::all).contains(QStringLiteral("night 1")));
}

TEST_F(EntityContentsTest, TheSessionMapUsesTheControllerUnderTheTileTag)
{
    HomePageController &home = start();
    // The map's body finds its controller in the application's registry.
    runtime::ServiceRegistry &application = runtime::ServiceRegistry::instance();
    const auto spec = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("map"), .presentation = widget_spec::SessionMapPresentation{}});
    // Built directly rather than through the fixture's helper, which passes neither a controller
    // tag nor the application's registry.
    m_shown.reset(WidgetContentRegistry().buildWidgetContent(
        {.spec = spec,
         .callbacks = {},
         .controllerTag = QStringLiteral("editor-preview"),
         .homePageController = home,
         .registry = application}));
    ASSERT_NE(m_shown, nullptr);
    using widget_controllers::AbstractTavroloWidgetController;
    EXPECT_TRUE(application.isRegistered<AbstractTavroloWidgetController>(
        QStringLiteral("editor-preview")));
    // The tag replaces the spec's id as the key. A preview and the real tile of the same widget
    // can therefore hold separate controllers.
    EXPECT_FALSE(application.isRegistered<AbstractTavroloWidgetController>(QStringLiteral("map")));
    m_shown.reset();
    // The application's registry outlives the test, so the controller is removed by hand, after
    // the widget that uses it is gone.
    application.remove<AbstractTavroloWidgetController>(QStringLiteral("editor-preview"));
}

TEST_F(EntityContentsTest, RecentSleepWithoutItsCardShowsNothing)
{
    // No card source is registered here, and the result must still be a widget, only one without
    // labels.
    QWidget *recent = build(textWidget(widget_spec::RecentSleepPresentation{}, std::nullopt));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(labelTextsOf(recent, LabelsRead::all).isEmpty());
}

namespace templates = planning_template_widget;

/// Stands in for the planning store's controller: the test sets its observables.
class FakeTemplateController final : public templates::TrainingSessionTemplateWithQueryController
{
public:
    explicit FakeTemplateController(const TavroloWidgetSpecV2 &spec)
        : TrainingSessionTemplateWithQueryController(spec)
    {}

protected:
    // Finishes at once and leaves the observables alone, so each state the view shows comes from
    // what the test has set.
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions) override { co_return; }
};

TavroloWidgetSpecV2 templateWidget(std::optional<std::vector<QString>> entityIds)
{
    TavroloWidgetSpecV2 spec = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("tile-7"),
         .presentation = widget_spec::TrainingSessionTemplatePresentation{}});
    // Without ids the spec has no entity data at all. An empty list still sets the data, with
    // nothing selected in it, and the configuration has to treat both alike.
    if (entityIds) {
        spec = spec.copyWith({.data = widget_spec::EntitySelectionData{
                                  .source = QStringLiteral("templates"), .entityIds = entityIds}});
    }
    return spec;
}

TEST(TemplateWidgetConfiguration, NamesTheFirstSelectedTemplateElseTheWidgetItself)
{
    // With no selection, missing or empty, the widget's own id tile-7 serves as the template id.
    // With t2 and t3 selected, the first one wins.
    const struct
    {
        std::optional<std::vector<QString>> entityIds;
        QString templateId;
    } cases[] = {
        {std::nullopt, QStringLiteral("tile-7")},
        {std::vector<QString>{}, QStringLiteral("tile-7")},
        {std::vector<QString>{QStringLiteral("t2"), QStringLiteral("t3")}, QStringLiteral("t2")},
    };

    for (const auto &c : cases) {
        const auto config = templates::templateConfigurationFromSpec(templateWidget(c.entityIds));
        EXPECT_EQ(config.templateId, c.templateId);
        EXPECT_FALSE(config.embeddedInCard);
    }
}

TEST_F(EntityContentsTest, ATemplateWidgetFollowsItsControllerThroughEveryState)
{
    // Filled by the factory below while the content is being built, so it is null until then and
    // the test can drive the same controller as the view.
    std::shared_ptr<FakeTemplateController> controller;
    registry.put<templates::TemplateWidgetControllerFactory>(
        std::make_shared<templates::TemplateWidgetControllerFactory>(
            templates::TemplateWidgetControllerFactory{[&](const TavroloWidgetSpecV2 &spec) {
                controller = std::make_shared<FakeTemplateController>(spec);
                return controller;
            }}));
    auto *view = qobject_cast<templates::TrainingSessionTemplateWithQuery *>(
        build(templateWidget(std::vector<QString>{QStringLiteral("t2")})));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(controller, nullptr);
    using Shown = templates::TrainingSessionTemplateWithQuery::Shown;
    // Looks up the current child on each call, because the view swaps it when the state changes. A
    // child without a label reads as an empty string.
    const auto text = [&] {
        const auto *label = view->current()->findChild<QLabel *>();
        return label ? label->text() : QString();
    };
    // Nothing is loading, no error is set and no data has arrived, which is the state a fresh
    // controller starts in.
    EXPECT_EQ(view->shown(), Shown::NoData);
    EXPECT_EQ(text(), QStringLiteral("No template data available."));

    controller->isLoading.set(true);
    EXPECT_EQ(view->shown(), Shown::Spinner);
    // Loading is switched off before the error is raised, so the view is tested with one condition
    // at a time.
    controller->isLoading.set(false);
    controller->hasError.set(true);
    controller->errorMessage.set(QStringLiteral("Failed to load template."));
    EXPECT_EQ(view->shown(), Shown::Error);
    EXPECT_EQ(text(), QStringLiteral("Failed to load template."));

    // The error is cleared before the data is set, so that only the data is left to decide what is
    // shown.
    controller->hasError.set(false);
    controller->templateData.set(content_widgets::TrainingSessionTemplateData{
        .id = QStringLiteral("t2"), .title = QStringLiteral("Long Run"), .workoutType = "run"});
    ASSERT_EQ(view->shown(), Shown::Content);
    // The tile's card surrounds the template, so the template draws the compact form unframed.
    const auto *card =
        qobject_cast<content_widgets::TrainingSessionTemplateWidget *>(view->current());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(labelTextsOf(card, LabelsRead::all).contains(QStringLiteral("Long Run")));
    // The controller was stored under the spec's id, as no controller tag was given.
    registry.remove<widget_controllers::AbstractTavroloWidgetController>(QStringLiteral("tile-7"));
}

TEST_F(EntityContentsTest, ATemplateWidgetWithoutATemplateStoreSaysItHasNoData)
{
    // No controller factory is registered in this test, so the registry has to fall back to a
    // plain message instead of the template view.
    QWidget *shown = build(templateWidget(std::nullopt));
    ASSERT_NE(qobject_cast<dashboard_cards::TavroloErrorText *>(shown), nullptr);
    EXPECT_TRUE(labelTextsOf(shown, LabelsRead::all)
                    .contains(QStringLiteral("No template data available.")));
}

} // namespace
} // namespace tavrolo::home
