#pragma once

#include "core/widget_spec/chart_presentation.h"
#include "core/widget_spec/widget_presentation.h"
#include "features/home/home_ai_chat_views.h"
#include "screens/home/page/home_page.h"
#include "support/fake_agent.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QLabel>

namespace tavrolo::home::testing {

// Places a widget four wide at the origin unless told otherwise; the height is fixed at 3. The
// title is derived from the id, so "a" becomes "Widget a".
inline widget_spec::TavroloWidgetSpecV2 widgetOf(const char *id,
                                                 widget_spec::WidgetPresentation presentation,
                                                 int x = 0,
                                                 int y = 0,
                                                 int z = 0,
                                                 int width = 4,
                                                 const char *dataset = "training")
{
    widget_spec::MetricsQueryData data;
    data.dataset = QString::fromLatin1(dataset);
    return widget_spec::TavroloWidgetSpecV2{}
        .copyWith({.id = QString::fromLatin1(id),
                   .title = QStringLiteral("Widget ") + QString::fromLatin1(id),
                   .data = data,
                   .presentation = std::move(presentation)})
        .copyWithLayout([=](widget_spec::WidgetLayout &layout) {
            // The layout is changed through the reference; the numbers are captured by copy, so
            // the lambda does not depend on this function's arguments.
            layout.x = x;
            layout.y = y;
            layout.z = z;
            layout.width = width;
            layout.height = 3;
        });
}

inline dashboard::Dashboard dashboardWith(dashboard::DashboardLayoutType type,
                                          std::vector<widget_spec::TavroloWidgetSpecV2> widgets)
{
    // Starts from the base fixture's stored dashboard and replaces only layout type and widgets,
    // so the rest stays as that helper set it.
    dashboard::Dashboard shown = stored("Training", "training");
    shown.layoutType = type;
    shown.widgets = std::move(widgets);
    return shown;
}

/// A home page in its own window over the fixture's controller, its tiles stand-in labels and
/// its side panel an empty widget named like the real one.
class HomePageTest : public HomePageControllerTest
{
protected:
    // This registry outlives the test, so the destructor has to take the service out again.
    HomePageTest() { runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme); }

    ~HomePageTest() override
    {
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        // The style sheet belongs to the application and would otherwise carry over into the next
        // test of the same process.
        qApp->setStyleSheet(QString());
    }

    // Built anew on each call, so a test can change one hook and keep the others. The integrations
    // hook captures the fixture and must not outlive it.
    HomePageHooks hooks()
    {
        return {.tileBuilder =
                    [](QWidget *parent, const widget_spec::TavroloWidgetSpecV2 &widget) {
                        return new QLabel(widget.title(), parent);
                    },
                .sidePanel =
                    [](QWidget *parent, std::function<void()>) {
                        auto *panel = new QWidget(parent);
                        panel->setObjectName(QStringLiteral("ai_side_panel"));
                        return panel;
                    },
                .openIntegrationsPage = [this] { ++integrationPagesOpened; }};
    }

    std::unique_ptr<HomePage> open(QSize size, std::optional<HomePageHooks> with = {})
    {
        auto page = std::make_unique<HomePage>(
            registry.find<HomePageController>(), with ? *with : hooks(), registry);
        // Sized before it is shown, so the first visible layout already has the size under test.
        page->resize(size);
        page->show();
        settle();
        return page;
    }

    /// The assistant and (with chats) its widget chats: the creator is a plain widget named
    /// "fakeCreator", its requests are kept, the copy chats are counted.
    void withAssistant(bool chats = true)
    {
        // With chats false the agent is there but no chat views are registered, which lets a test
        // look at the assistant alone.
        tavrolo::testing::registerFakeAgent(registry);
        if (chats)
            withChatViews();
    }

    /// The widget chats alone, as their module would register them; nothing shows them without
    /// the assistant.
    void withChatViews()
    {
        registry.put(std::make_shared<HomeAiChatViews>(HomeAiChatViews{
            .widgetCreator = [this](QWidget *parent, AiWidgetCreatorRequest request) -> QWidget * {
                // Kept in the order the creators are built, so back() is the latest request.
                creatorRequests.push_back(std::move(request));
                auto *creator = new QWidget(parent);
                creator->setObjectName(QStringLiteral("fakeCreator"));
                return creator;
            },
            .showCopyChat = [this](QWidget *,
                                   CopyWithAdditionsChatController::Inputs,
                                   std::optional<AnchorDistances>) { ++copyChats; }}));
    }

    template<typename T>
    static T *named(const QWidget &root, const char *name)
    {
        // Searches the whole tree below root and gives null when no child has that type and name,
        // so check the result before using it.
        return root.findChild<T *>(QString::fromLatin1(name));
    }

    std::shared_ptr<kit::ThemeService> theme = std::make_shared<kit::ThemeService>(false);
    int integrationPagesOpened = 0;
    int copyChats = 0;
    std::vector<AiWidgetCreatorRequest> creatorRequests;
};

} // namespace tavrolo::home::testing
