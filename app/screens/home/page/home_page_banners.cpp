/*
 * Builds the two strips that can stand above the dashboard: a prompt to connect integrations and a
 * reminder of unsaved edits. Each one listens to notifiers of the page controller, and each change
 * runs its sync(), which reads the current values afresh and keeps no copy of them. The first
 * strip shows or hides itself as a whole; the second cross-fades between its banner and a page of
 * no height. Both constructors end with sync(), so the state is right before any notifier fires.
 * The painted boxes read the theme at each paint, while labels, glyphs and the button's style
 * sheet get their colours again through followTheme().
 */
#include "screens/home/page/home_page_banners.h"

#include "features/home/home_page_controller.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/home/ui/home_dashboard_card.h"
#include "ui_kit/kit/cross_fade_switcher.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

constexpr kit::Icon plugIcon{0xE1DB};
constexpr kit::Icon pencilNoteIcon{0xE0F9};

// The text is taken as plain, so a character such as "<" in a translation is never read as markup.
// No colour is set here: callers give it through setTextColor(), since it has to change with the
// theme.
QLabel *textLabel(const QString &text, const kit::TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    return label;
}

// Edits a copy of the label's own palette, so that roles other than WindowText, the one a label
// draws its text with, stay as they were.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

/// Runs `apply` now and again on every change of theme while `context` lives: the colours
/// picked from the theme at build time would otherwise stay those of the theme before.
void followTheme(QWidget *context, const std::function<void()> &apply)
{
    // Comes before the lookup so that the colours are set even when no theme service is
    // registered.
    apply();
    // With `context` as the receiver, Qt drops the connection when it is destroyed. Raw pointers
    // captured by `apply` must therefore live as long as `context`, as its child widgets do.
    if (const auto theme = kit::ThemeService::registered())
        QObject::connect(theme.get(), &kit::ThemeService::themeChanged, context, apply);
}

/// The rounded box of the no-integrations banner.
class BannerBox final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        QColor fill = tokens.app.scheme.surfaceContainerHighest;
        fill.setAlphaF(0.7);
        QColor border = aiAccentColor(tokens.brightness());
        border.setAlphaF(0.45);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        // A 1 px pen is centred on its path, so the path is moved in by half a pixel: in a box 100
        // px wide it runs from 0.5 to 99.5 and the stroke fills 0 to 100 without being cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

/// The save reminder's strip: the label colour at 12 % behind it.
class ReminderStrip final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor fill = kit::ThemeService::current().app.scheme.onSurface;
        fill.setAlphaF(0.12);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// `isMobile` is read only here, so the arrangement is fixed for the banner's life. Whether
// `onConnect` is set is noted in m_canConnect before the body moves the function into the button;
// afterwards it can no longer be tested.
NoIntegrationsBanner::NoIntegrationsBanner(HomePageController &controller,
                                           bool isMobile,
                                           std::function<void()> onConnect,
                                           QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_box(new BannerBox(this))
    , m_canConnect(static_cast<bool>(onConnect))
{
    setObjectName(QStringLiteral("noIntegrationsBanner"));
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *outer = new QHBoxLayout(this);
    // The margins belong to the banner itself, so the gap above the box goes away with it when it
    // is hidden.
    outer->setContentsMargins(12, 12, 12, 0);
    auto *glyph = new kit::IconGlyph(plugIcon, aiAccentColor(tokens.brightness()), 14, m_box);
    auto *text = textLabel(l10n::L10n::pick(u"No integrations connected yet.",
                                            u"Integraatioita ei ole vielä yhdistetty."),
                           tokens.app.text.bodySmall.withWeight(600),
                           m_box);
    followTheme(this, [glyph, text] {
        const kit::ThemeTokens &now = kit::ThemeService::current();
        glyph->setColor(aiAccentColor(now.brightness()));
        setTextColor(text, now.app.scheme.onSurface);
    });
    auto *button =
        new kit::TavroloButton(l10n::L10n::pick(u"Connect integrations", u"Yhdistä integraatioita"),
                               {.onPressed = std::move(onConnect), .shrinkWrap = !isMobile},
                               m_box);
    button->setObjectName(QStringLiteral("connectIntegrationsButton"));
    // On the phone the button goes on a line of its own below the text and is not shrunk to its
    // label; otherwise all three share one row.
    if (isMobile) {
        outer->addWidget(m_box);
        auto *column = new QVBoxLayout(m_box);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(10);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(glyph);
        row->addWidget(text, 1);
        column->addLayout(row);
        column->addWidget(button);
    } else {
        outer->addStretch(1);
        m_box->setMaximumWidth(640);
        // The factor of 100 against 1 gives the box nearly all the width until it reaches its
        // maximum; the rest is split evenly and centres it. In a banner 1024 px wide, 1000 remain
        // inside the margins: 640 for the box and 180 on each side.
        outer->addWidget(m_box, 100);
        outer->addStretch(1);
        auto *row = new QHBoxLayout(m_box);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        row->addWidget(glyph);
        row->addWidget(text, 1);
        row->addWidget(button);
    }
    // Names and loaded flag are followed separately, so it doesn't matter which of them changes
    // first.
    connect(&controller.enabledIntegrationNames,
            &runtime::RxNotifier::changed,
            this,
            &NoIntegrationsBanner::sync);
    connect(&controller.enabledIntegrationNamesLoaded,
            &runtime::RxNotifier::changed,
            this,
            &NoIntegrationsBanner::sync);
    sync();
}

// An empty list counts only once loading is done, or the banner would flash up while the names are
// still on their way. Not loaded and empty: hidden; loaded and empty: shown; loaded with one name:
// hidden. Without a connect action it stays hidden throughout.
void NoIntegrationsBanner::sync()
{
    setVisible(m_canConnect && m_controller && m_controller->enabledIntegrationNamesLoaded.value()
               && m_controller->enabledIntegrationNames.value().empty());
}

SaveReminderBanner::SaveReminderBanner(HomePageController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_switcher(new kit::CrossFadeSwitcher(this))
    , m_banner(new QWidget)
    , m_empty(new QWidget)
{
    m_switcher->setFade(std::chrono::milliseconds(200), QEasingCurve::Linear);
    m_banner->setObjectName(QLatin1String(shownName));
    m_empty->setObjectName(QLatin1String(hiddenName));
    auto *margin = new QVBoxLayout(m_banner);
    margin->setContentsMargins(12, 12, 12, 0);
    auto *strip = new ReminderStrip(m_banner);
    margin->addWidget(strip);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    auto *glyph = new kit::IconGlyph(
        pencilNoteIcon, kit::ThemeService::current().app.scheme.onSurface, 14, strip);
    row->addWidget(glyph);
    auto *message =
        textLabel(l10n::L10n::pick(u"Widget changes made. Save dashboard to keep changes.",
                                   u"Widget-muutoksia tehty. Tallenna koontinäyttö "
                                   u"säilyttääksesi muutokset."),
                  kit::TextStyle{.pixelSize = 12, .weight = 500},
                  strip);
    row->addWidget(message, 1);
    const QString saveLabel = l10n::L10n::pick(u"Save now", u"Tallenna nyt");
    auto *save = new QPushButton(saveLabel, strip);
    save->setObjectName(QStringLiteral("saveReminderSaveNow"));
    save->setAccessibleName(saveLabel);
    save->setFlat(true);
    save->setCursor(Qt::PointingHandCursor);
    // Keeps the clickable area at least 44 px each way, though the label is only 12 px text.
    save->setMinimumSize(44, 44);
    save->setFont(kit::TextStyle{.pixelSize = 12, .weight = 700}.font());
    followTheme(this, [glyph, message, save] {
        const QColor text = kit::ThemeService::current().app.scheme.onSurface;
        glyph->setColor(text);
        setTextColor(message, text);
        // The sheet holds the colour as text, so it has to be written again for each theme.
        save->setStyleSheet(
            QStringLiteral("QPushButton { border: none; color: %1; padding: 0 6px; }")
                .arg(text.name()));
    });
    connect(save, &QPushButton::clicked, this, &SaveReminderBanner::saveNow);
    row->addWidget(save);
    // With no height, and with the 12 px margins inside the banner page, this page leaves no gap
    // above the dashboard.
    m_empty->setFixedHeight(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_switcher);
    connect(&controller.isEditing, &runtime::RxNotifier::changed, this, &SaveReminderBanner::sync);
    connect(&controller.hasUnsavedChanges,
            &runtime::RxNotifier::changed,
            this,
            &SaveReminderBanner::sync);
    // Both are kept under the switcher; the one not shown waits hidden.
    m_banner->setParent(m_switcher);
    m_empty->setParent(m_switcher);
    m_banner->hide();
    m_empty->hide();
    sync();
}

QWidget *SaveReminderBanner::current() const
{
    return m_switcher->child();
}

// Saving goes through the controller's editing toggle and isn't waited for. The strip isn't hidden
// here: it goes when the controller's notifiers report the new state.
void SaveReminderBanner::saveNow()
{
    if (m_controller)
        runtime::fireAndForget(m_controller->toggleDashboardEditing(),
                               QStringLiteral("Save dashboard"));
}

// The reminder needs both editing and unsaved changes; editing with nothing changed gives the
// empty page.
void SaveReminderBanner::sync()
{
    const bool shown =
        m_controller && m_controller->isEditing.value() && m_controller->hasUnsavedChanges.value();
    QWidget *wanted = shown ? m_banner : m_empty;
    // One save can fire both notifiers. The first call swaps in the empty page, and the second
    // finds it there and leaves the switcher alone.
    if (m_switcher->child() == wanted)
        return;
    m_switcher->setChild(wanted);
    // The two pages differ in height, so the surrounding layout is told to ask for the size again.
    updateGeometry();
}

} // namespace tavrolo::home
