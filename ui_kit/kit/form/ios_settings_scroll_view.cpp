#include "ui_kit/kit/form/ios_settings_scroll_view.h"

#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::kit {

namespace {
/// The column of the page, on the grouped background.
class GroupedBackground final : public QWidget
{
public:
    GroupedBackground()
    {
        setObjectName(QStringLiteral("settings-scroll-content"));
        new internal::LookFollower(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter(this).fillRect(rect(),
                                getIosGroupedBackgroundColor(ThemeService::current().brightness()));
    }
};
} // namespace

IosSettingsScrollView::IosSettingsScrollView(const std::vector<QWidget *> &children,
                                             QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ios-settings-scroll-view"));
    setFrameShape(QFrame::NoFrame);
    // The column stretches to the viewport, so the background reaches the bottom of a page with
    // short content. Pulling down starts nothing.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new GroupedBackground;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    for (QWidget *child : children)
        column->addWidget(child);
    column->addStretch(1);
    setWidget(content);
}

} // namespace tavrolo::kit
