/*
 * Fills an empty dashboard with one centred column. The column holds the widget made by the
 * caller's creatorBuilder or, without a builder, a title above a single button. onAddLane decides
 * which button that is: an outlined one for lanes if it is set, otherwise one for widgets.
 */
#include "ui_kit/dashboard_cards/empty_dashboard_state.h"

#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::dashboard_cards {

namespace {

constexpr int emptyDashboardMaxWidth = 600;
constexpr int addWidgetMaxWidth = 300;
constexpr int titleGap = 16;

} // namespace

EmptyDashboardState::EmptyDashboardState(EmptyDashboardStateInputs inputs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyDashboardState"));
    auto *column = new QWidget(this);
    column->setMaximumWidth(emptyDashboardMaxWidth);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The column takes up to its 600 of the width, not its content's hint, and stands centred
    // between the two stretches.
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addStretch(0);
    // Only the vertical axis is aligned, as a horizontal flag would hold the column to its hint's
    // width. In a width of 1000 the column stops at 600 and leaves 200 on each side.
    outer->addWidget(column, 1, Qt::AlignVCenter);
    outer->addStretch(0);
    if (inputs.creatorBuilder) {
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(inputs.creatorBuilder(column));
        // The builder's widget replaces the whole default, title and button included.
        return;
    }
    buildDefault(column, inputs);
}

void EmptyDashboardState::buildDefault(QWidget *column, const EmptyDashboardStateInputs &inputs)
{
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // With the layout's own spacing at 0, titleGap alone sets the distance between title and
    // button.
    layout->setSpacing(0);
    auto *title = new QLabel(inputs.title, column);
    title->setObjectName(QStringLiteral("emptyDashboardTitle"));
    // QLabel would otherwise detect markup in the title and render it as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    // Reads the current theme on each call, so it serves both the first styling and later
    // switches. The title is also the connection's context object, so Qt drops the connection when
    // the title is destroyed and the captured pointer is not used after that.
    const auto paintTitle = [title] {
        const kit::TextStyle style = kit::ThemeService::current().app.text.titleMedium;
        title->setFont(style.font());
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, style.color);
        title->setPalette(palette);
    };
    paintTitle();
    // A dashboard left empty outlives a theme switch: its title takes the new colour.
    if (const auto themes = kit::ThemeService::registered())
        connect(themes.get(), &kit::ThemeService::themeChanged, title, paintTitle);
    layout->addWidget(title);
    layout->addSpacing(titleGap);
    QWidget *button = nullptr;
    // With both callbacks set, onAddLane wins and onAddWidget is not offered.
    if (inputs.onAddLane) {
        button = new kit::TavroloOutlinedButton(inputs.addLaneLabel, inputs.onAddLane, column);
        button->setObjectName(QStringLiteral("addLaneButton"));
    } else {
        button = new kit::TavroloButton(
            inputs.addWidgetLabel, {.onPressed = inputs.onAddWidget}, column);
        button->setObjectName(QStringLiteral("addWidgetButton"));
        button->setMaximumWidth(addWidgetMaxWidth);
    }
    // An aligned button keeps its preferred width instead of stretching across the column.
    layout->addWidget(button, 0, Qt::AlignHCenter);
}

} // namespace tavrolo::dashboard_cards
