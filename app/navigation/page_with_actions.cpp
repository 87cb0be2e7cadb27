/*
 * Builds the app bar and body of a pushed page and settles in the constructor which kind of
 * actions the bar gets. The title's font and colour depend on the window width and the theme, so
 * they are worked out anew on each resize and theme change. Actions from a widget builder sit in a
 * child widget of their own, which builds them on construction and once more after its first show.
 */
#include "navigation/page_with_actions.h"

#include "common/ui_util.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::navigation {

namespace {
constexpr kit::Icon backIcon{0xE048};
constexpr int semibold = 600;

// Connects nothing without a registered theme service. The widget is the connection's context, so
// the callback ends with it.
void followTheme(QWidget *widget, const std::function<void()> &sync)
{
    if (const auto theme = kit::ThemeService::registered())
        QObject::connect(theme.get(), &kit::ThemeService::themeChanged, widget, sync);
}
} // namespace

kit::TextStyle
appBarTitleStyle(const kit::ThemeTokens &tokens, double windowWidth, bool useTavroloAiHeader)
{
    kit::TextStyle style = tokens.app.text.titleLarge.withColor(tokens.app.appBarForeground);
    if (!common::isMobileSize(windowWidth))
        style = style.withWeight(semibold);
    // Applied last, so it replaces the foreground colour and makes the title semibold in narrow
    // windows too.
    if (useTavroloAiHeader)
        style = style.withColor(kit::getTavroloAiRed(tokens.brightness())).withWeight(semibold);
    return style;
}

DeferredActionsBuilder::DeferredActionsBuilder(std::function<QWidget *(QWidget *)> builder,
                                               QWidget *parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first build, before the widget is shown; with the one after the first show, builds()
    // goes from 1 to 2.
    rebuild();
}

void DeferredActionsBuilder::rebuild()
{
    // Deleting the old widget also takes it out of the layout. The QPointer reads null if
    // something else destroyed it first.
    delete m_built;
    m_built = m_builder ? m_builder(this) : nullptr;
    // Counts the runs, also those where there is no builder or it returns null.
    ++m_builds;
    if (m_built)
        layout()->addWidget(m_built);
}

void DeferredActionsBuilder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_rebuiltAfterFirstShow)
        return;
    // Set before the timer is queued, so hiding and showing again adds no second rebuild.
    m_rebuiltAfterFirstShow = true;
    // After the first frame; the timer dies with the builder.
    QTimer::singleShot(0, this, &DeferredActionsBuilder::rebuild);
}

PageWithActions::PageWithActions(QWidget *content,
                                 QString title,
                                 PageActions actions,
                                 bool useTavroloAiHeader,
                                 std::function<void()> onBack,
                                 QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_actionRow(new QHBoxLayout)
    , m_content(content)
    , m_useTavroloAiHeader(useTavroloAiHeader)
{
    setObjectName(QStringLiteral("pushedPage"));
    m_title->setObjectName(QStringLiteral("pageTitle"));
    // Without this the label would render a title that looks like HTML as rich text.
    m_title->setTextFormat(Qt::PlainText);

    auto *appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("pageAppBar"));
    appBar->setFixedHeight(56);
    auto *bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(8, 0, 12, 0);
    bar->setSpacing(8);
    auto *back = new kit::TavroloIconButton(
        backIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onBack), .tooltip = QStringLiteral("Back"), .iconSize = 16.0},
        appBar);
    back->setObjectName(QStringLiteral("pageBackButton"));
    bar->addWidget(back);
    // The stretch gives the title the spare width and so keeps the actions at the far end.
    bar->addWidget(m_title, 1);
    m_actionRow->setSpacing(4);
    bar->addLayout(m_actionRow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(appBar);
    if (m_content)
        column->addWidget(m_content, 1);
    else
        column->addStretch(1);

    placeActions(std::move(actions));
    syncLook();
    followTheme(this, [this] {
        syncLook();
        update();
    });
}

void PageWithActions::placeActions(PageActions actions)
{
    std::vector<QWidget *> shown;
    // A list builder that returns nullopt falls through to the fixed list, while an empty list is
    // an answer and leaves the bar without actions.
    std::optional<std::vector<QWidget *>> built;
    if (actions.actionsWidgetBuilder)
        shown.push_back(new DeferredActionsBuilder(std::move(actions.actionsWidgetBuilder)));
    else if (actions.actionsBuilder && (built = actions.actionsBuilder(this)))
        shown = std::move(*built);
    else
        shown = actions.actions;
    // A builder may hand back some of the fixed actions: with {A, B} fixed and {B, C} built, A is
    // deleted and the row gets B and C.
    for (QWidget *action : actions.actions) {
        if (std::ranges::find(shown, action) == shown.end())
            delete action;
    }
    for (QWidget *action : shown)
        m_actionRow->addWidget(action);
}

QString PageWithActions::title() const
{
    return m_title->text();
}

std::vector<QWidget *> PageWithActions::shownActions() const
{
    std::vector<QWidget *> shown;
    for (int i = 0; i < m_actionRow->count(); ++i) {
        if (QWidget *widget = m_actionRow->itemAt(i)->widget())
            shown.push_back(widget);
    }
    return shown;
}

void PageWithActions::syncLook()
{
    // Without a parent, window() is the page itself, so the width read in the constructor is
    // provisional until resizeEvent() comes here again.
    const kit::TextStyle style =
        appBarTitleStyle(kit::ThemeService::current(), window()->width(), m_useTavroloAiHeader);
    m_title->setFont(style.font());
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, style.color);
    m_title->setPalette(palette);
}

void PageWithActions::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kit::ThemeService::current().app.pageBackground);
}

void PageWithActions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncLook();
}

} // namespace tavrolo::navigation
