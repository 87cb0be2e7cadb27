/*
 * Supplies a one-metric chart and a fixture that shows the widget editor inside a themed window
 * and takes pictures of it. The fixture keeps one window at a time: show() replaces it, and the
 * picture helpers set the theme, run the caller's build step and grab whatever window is then
 * current.
 */
#pragma once

#include "screens/home/widget_add/add_edit_widget_dialog.h"
#include "screens/home/widget_add/widget_editor_extensions.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "support/fake_agent.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "ui_kit/kit/theme_service.h"
#include "widget_add_fixture.h"

#include <QFileInfo>

#include <functional>

namespace tavrolo::home_widget_add::testing {

inline widget_spec::TavroloWidgetSpecV2 heartRateChart()
{
    // The series and the metric share the key "hr", which is what links the colour to the measured
    // values.
    widget_spec::MetricsQueryData query;
    query.metrics = {{.key = QStringLiteral("hr"),
                      .metric = QStringLiteral("training.hr_average"),
                      .name = QStringLiteral("Average HR")}};
    widget_spec::ChartPresentation chart;
    chart.series = {{.key = QStringLiteral("hr"), .color = {0xFFE11D48U}}};
    return specOfView(newWidgetSpec(QStringLiteral("hr-chart"), 0, 0),
                      WidgetView::Chart,
                      QStringLiteral("Heart rate"))
        .copyWith({.data = query, .presentation = chart});
}

/// Shows editors in a window of the kit's theme and shoots them light and dark.
class AddEditWidgetDialogTest : public WidgetAddTest
{
protected:
    AddEditWidgetDialogTest()
    {
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
    }

    ~AddEditWidgetDialogTest() override
    {
        // The window takes its child dialog with it, and both must be gone before the theme
        // service is removed.
        m_shown.reset();
        settle();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    AddEditWidgetDialog &show(AddEditWidgetInputs inputs, QSize size)
    {
        // Saved widgets land in the fixture's list unless a test brings its own handler, which is
        // then left in place.
        if (!inputs.onSave)
            inputs.onSave = [this](TavroloWidgetSpecV2 spec) { saved.push_back(std::move(spec)); };
        m_shown.reset();
        start();
        m_shown = std::make_unique<QWidget>();
        m_shown->setAutoFillBackground(true);
        m_shown->setPalette(m_theme->palette());
        // The window owns the dialog, so the returned reference is good only until the next show()
        // or the end of the test.
        auto *dialog = new AddEditWidgetDialog(std::move(inputs), services(), m_shown.get());
        dialog->setGeometry(inputs.isDialog ? QRect(QPoint(16, 16), size) : QRect(QPoint(), size));
        m_shown->resize(inputs.isDialog ? size + QSize(32, 32) : size);
        m_shown->show();
        settle();
        return *dialog;
    }

    /// The assistant is there, but its chat cannot be made here: the AI tab shows that.
    void withAssistantWithoutChat()
    {
        tavrolo::testing::registerFakeAgent(registry);
        withChatExtensionWithoutChat();
    }

    /// The chat extension alone, which makes no chat here.
    void withChatExtensionWithoutChat()
    {
        // The factory is present but returns null, which is a different case from having no
        // factory at all.
        registry.put(std::make_shared<WidgetEditorExtensions>(WidgetEditorExtensions{
            .aiChat = [](AddEditWidgetController &, QWidget *) -> QWidget * { return nullptr; }}));
    }

    // Sets the mode before building, since show() copies the palette at that moment. The build
    // step has to call show(), as the picture is taken of the window it leaves behind.
    QImage shoot(const std::function<void()> &build, bool dark)
    {
        m_theme->setDarkMode(dark);
        build();
        tavrolo::testing::runFor(400);
        return m_shown->grab().toImage();
    }

    void shootBoth(const std::function<void()> &build, const char *name)
    {
        // The build step runs twice and must give the same result both times, so it should not
        // move its inputs away. The theme is left dark afterwards.
        const QImage light = shoot(build, false);
        const QImage dark = shoot(build, true);
        EXPECT_TRUE(QFileInfo::exists(
            tavrolo::testing::saveSideBySide(light, dark, QString::fromLatin1(name))));
    }

    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
    std::unique_ptr<QWidget> m_shown;
};

} // namespace tavrolo::home_widget_add::testing
