/*
 * Builds the training and sleep cards completely in their constructors; neither class has a
 * setter, so changed data needs a new widget. The training card first cuts its sessions to the
 * maximum and then picks the notice, the list or the single summary by how many remain. A tap runs
 * through a closure holding its own copy of the session to the caller's handler. The labels made
 * here take their fonts and colours from the theme current at that moment.
 */
#include "ui_kit/content_widgets/recent_card_widgets.h"

#include "ui_kit/content_widgets/recent_summary_card.h"
#include "ui_kit/content_widgets/training_card_texts.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::content_widgets {

namespace {

constexpr int sessionRowGap = 8;
constexpr int listIconSize = 16;

// The label is returned without a parent, so the caller has to place it in a layout or card that
// takes it over.
QLabel *cardTextLabel(const QString &text, const kit::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    // QLabel guesses the format by default; this way a text containing markup is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role; the change is made on a copy of the palette
    // and affects this label only.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

/// One tappable session of the list card.
class SessionRow final : public kit::TapArea
{
public:
    // Reads the session only while building the labels and keeps no reference to it. The tap
    // function must therefore carry whatever it needs itself.
    SessionRow(const TrainingCardData &session, std::function<void()> onTap)
        : kit::TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("recentTrainingRow"));
        const kit::AppTheme &theme = kit::ThemeService::current().app;
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(sessionRowGap);
        auto *icon = new QLabel(trainingSportIcon(session.sportType).text());
        // The icon is a text character, so it depends on this font to appear as its glyph.
        icon->setFont(kit::iconFont(listIconSize));
        QPalette palette = icon->palette();
        palette.setColor(QPalette::WindowText, theme.scheme.primary);
        icon->setPalette(palette);
        row->addWidget(icon);
        const QColor quiet = theme.scheme.onSurfaceVariant;
        row->addWidget(cardTextLabel(
            trainingSportTitle(session.sportType), theme.text.bodyMedium, theme.scheme.onSurface));
        row->addWidget(cardTextLabel(QStringLiteral("\u00B7"), theme.text.bodyMedium, quiet));
        row->addWidget(
            cardTextLabel(trainingDurationText(session.duration), theme.text.bodyMedium, quiet));
        // Tests presence, not size: a distance of 0 still gets its dot and text.
        if (session.distance) {
            row->addWidget(cardTextLabel(QStringLiteral("\u00B7"), theme.text.bodyMedium, quiet));
            row->addWidget(cardTextLabel(
                trainingDistanceText(*session.distance), theme.text.bodyMedium, quiet));
        }
        // Takes up the spare width, which keeps the labels packed at the left.
        row->addStretch();
    }
};

QWidget *emptyCard()
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *label = cardTextLabel(QString::fromLatin1(TrainingCardWidget::emptyText),
                                theme.text.bodyMedium,
                                theme.scheme.onSurfaceVariant);
    label->setObjectName(QStringLiteral("recentTrainingEmpty"));
    label->setAlignment(Qt::AlignCenter);
    // Lets the notice break into lines on a narrow card instead of forcing its full width.
    label->setWordWrap(true);
    return new kit::TavroloCard(label, {.padding = RecentSummaryCard::innerSpacing});
}

QWidget *listCard(const std::vector<TrainingCardData> &sessions,
                  const std::function<void(const TrainingCardData &)> &onTap)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Counts the sessions passed in, which are already cut to the maximum: ten sessions with a
    // maximum of 3 read "3 sessions".
    auto *heading =
        cardTextLabel(QStringLiteral("Recent Training (%1 sessions)").arg(sessions.size()),
                      theme.text.titleSmall,
                      theme.scheme.onSurface);
    heading->setObjectName(QStringLiteral("recentTrainingHeading"));
    column->addWidget(heading);
    for (const TrainingCardData &session : sessions) {
        // Handler and session are captured by copy, because both references point to objects that
        // are gone once the card's constructor returns.
        column->addWidget(new SessionRow(session, [onTap, session] {
            // Calling an empty std::function throws, and rows are given this closure even when the
            // caller supplied no handler.
            if (onTap)
                onTap(session);
        }));
    }
    // Keeps the rows together at the top when the card is taller than they need.
    column->addStretch();
    return new kit::TavroloCard(body, {.padding = RecentSummaryCard::innerSpacing});
}

} // namespace

TrainingCardWidget::TrainingCardWidget(TrainingCardInputs inputs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trainingCardWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<TrainingCardData> shown = std::move(inputs.sessions);
    // A negative maximum counts as 0 and leads to the notice; without the clamp, -1 would become a
    // huge unsigned number and cut nothing. The cut drops sessions from the end, so the caller's
    // order decides which ones stay.
    if (shown.size() > static_cast<std::size_t>(std::max(inputs.maxItems, 0)))
        shown.resize(static_cast<std::size_t>(std::max(inputs.maxItems, 0)));
    if (shown.empty()) {
        layout->addWidget(emptyCard());
        return;
    }
    if (shown.size() > 1) {
        layout->addWidget(listCard(shown, inputs.onSessionTap));
        return;
    }
    RecentSummaryCardInputs card = trainingSummaryCardInputs(shown.front());
    // Unlike the list rows, the card gets this closure only when there is a handler. The session
    // is copied because the vector is local.
    if (inputs.onSessionTap) {
        card.onTap = [onTap = inputs.onSessionTap, session = shown.front()] { onTap(session); };
    }
    layout->addWidget(new RecentSummaryCard(std::move(card)));
}

SleepCardWidget::SleepCardWidget(const SleepCardData &night, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sleepCardWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The night is turned into finished texts here, date included, so the card does not depend on
    // the reference afterwards.
    layout->addWidget(
        new RecentSummaryCard(sleepSummaryCardInputs(night, recentCardDateText(night.date))));
}

} // namespace tavrolo::content_widgets
