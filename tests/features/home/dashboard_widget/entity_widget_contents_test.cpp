/*
 * Builds the content of text, recent sleep and session map tiles through WidgetContentRegistry and
 * inspects the Qt widgets that come out. Most tests use build(), which starts the home controller,
 * passes it on with the fixture's registry and keeps the newest result alive. Recent sleep tiles
 * depend on a card source in that registry and on the home controller's reload counter; the map
 * test instead uses the application's registry.
 */
#include "features/home/dashboard_widget/entity_widget_contents.h"

#include "../home_controller_fixture.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "features/home/dashboard_widget/widget_content_registry.h"
#include "support/event_turns.h"
#include "tavrolo_ui_library/content_widgets/markdown_widget_display.h"
#include "tavrolo_ui_library/content_widgets/tavrolo_markdown_body.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using widget_spec::TavroloWidgetSpecV2;

// Numbers its cards "night 1", "night 2" and so on, so a test can tell a rebuilt card from the one
// before. The label has no parent, so whoever asked for it has to take it over.
class FakeSleepCards final : public RecentSleepCardSource
{
public:
    int built = 0;

    QWidget *buildRecentSleepCard() override
    {
        ++built;
        return new QLabel(QStringLiteral("night %1").arg(built));
    }
};

class EntityContentsTest : public testing::HomePageControllerTest
{
protected:
    // The returned pointer is borrowed: m_shown owns the widget, and the next build() deletes it.
    QWidget *build(const TavroloWidgetSpecV2 &spec)
    {
        HomePageController &home = start();
        m_shown.reset(WidgetContentRegistry().buildWidgetContent({.spec = spec,
                                                                  .callbacks = {},
                                                                  .controllerTag = std::nullopt,
                                                                  .homePageController = home,
                                                                  .registry = registry}));
        return m_shown.get();
    }

    // Being a member of the derived fixture, it is destroyed before the members of the base
    // fixture.
    std::unique_ptr<QWidget> m_shown;
};

TavroloWidgetSpecV2 textWidget(widget_spec::WidgetPresentation presentation,
                               std::optional<widget_spec::WidgetContent> content)
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("w"), .presentation = std::move(presentation), .content = content});
}

// findChildren() searches all levels below the widget but leaves out the widget itself, so a bare
// label as root would not be listed.
QStringList labelTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>()) {
        texts << label->text();
    }
    return texts;
}

TEST_F(EntityContentsTest, TextWidgetsShowADashWithoutContent)
{
    QWidget *note = build(textWidget(widget_spec::NotePresentation{}, std::nullopt));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(labelTexts(note).contains(QStringLiteral("-")));

    QWidget *typed = build(textWidget(widget_spec::NotePresentation{},
                                      widget_spec::WidgetContent{QStringLiteral("<b>plain</b>")}));
    const auto *label = typed->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("<b>plain</b>"));
    // Plain text has to be set explicitly: with Qt's automatic detection the tags would be taken
    // as rich text and vanish from view.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(EntityContentsTest, MarkdownOfAnEmptyTextSaysNoContent)
{
    // The content is present here but its text is empty, unlike the missing content that shows a
    // dash in a note.
    auto *empty = qobject_cast<content_widgets::MarkdownWidgetDisplay *>(
        build(textWidget(widget_spec::MarkdownPresentation{}, widget_spec::WidgetContent{})));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->body().text(), QStringLiteral("No content"));
}

TEST_F(EntityContentsTest, ADashboardReloadBuildsAFreshRecentCardAndAPlainRebuildDoesNot)
{
    auto cards = std::make_shared<FakeSleepCards>();
    registry.put<RecentSleepCardSource>(cards);
    // build() calls start() again; the test relies on getting the same controller, since it raises
    // the counter on this one and expects the tile to react.
    HomePageController &home = start();
    QWidget *recent = build(textWidget(widget_spec::RecentSleepPresentation{}, std::nullopt));
    EXPECT_EQ(cards->built, 1);
    home.reloadGeneration.refresh();
    EXPECT_EQ(cards->built, 1) << "no reload, same counter";
    home.reloadGeneration.set(home.reloadGeneration.value() + 1);
    // Delivers pending deferred deletions, which otherwise wait for an event loop; a replaced card
    // released through deleteLater() would still be found among the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cards->built, 2);
    EXPECT_TRUE(labelTexts(recent).contains(QStringLiteral("night 2")));
    EXPECT_FALSE(labelTexts(recent).contains(QStringLiteral("night 1")));
}

TEST_F(EntityContentsTest, TheSessionMapUsesTheControllerUnderTheTileTag)
{
    HomePageController &home = start();
    // The map's body finds its controller in the application's registry.
    runtime::ServiceRegistry &application = runtime::ServiceRegistry::instance();
    const auto spec = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("map"), .presentation = widget_spec::SessionMapPresentation{}});
    // build() is bypassed because this case needs a controller tag and the application's registry.
    m_shown.reset(WidgetContentRegistry().buildWidgetContent(
        {.spec = spec,
         .callbacks = {},
         .controllerTag = QStringLiteral("editor-preview"),
         .homePageController = home,
         .registry = application}));
    ASSERT_NE(m_shown, nullptr);
    using widget_controllers::AbstractTavroloWidgetController;
    // The given tag wins over the widget's id: the controller is registered under "editor-preview"
    // and nothing under "map".
    EXPECT_TRUE(application.isRegistered<AbstractTavroloWidgetController>(
        QStringLiteral("editor-preview")));
    EXPECT_FALSE(application.isRegistered<AbstractTavroloWidgetController>(QStringLiteral("map")));
    // The widget goes before the controller it uses. The registry is shared by the whole process,
    // so the entry is removed to keep it out of later tests.
    m_shown.reset();
    application.remove<AbstractTavroloWidgetController>(QStringLiteral("editor-preview"));
}

TEST_F(EntityContentsTest, RecentSleepWithoutItsCardShowsNothing)
{
    // No card source is registered here. The tile must still be built, just without labels, so the
    // dashboard gets a widget and not a null pointer.
    QWidget *recent = build(textWidget(widget_spec::RecentSleepPresentation{}, std::nullopt));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(labelTexts(recent).isEmpty());
}

} // namespace
} // namespace tavrolo::home
