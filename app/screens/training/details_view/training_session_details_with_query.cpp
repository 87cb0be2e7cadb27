/*
 * Shows one widget at a time for the state of loading a session by id, and swaps it when that
 * state changes. The loader holds the state and signals changes; showState deletes the old content
 * and builds the new from the current phase. Retry only starts the loader again, and the new state
 * comes back through the same signal. Once the session is found, the content is the full details
 * page.
 */
#include "screens/training/details_view/training_session_details_with_query.h"

#include "runtime/service_registry.h"
#include "runtime/turn_queue.h"
#include "screens/training/details_view/training_session_details.h"
#include "ui_kit/kit/loading/loading_bike.h"
#include "ui_kit/kit/tavrolo_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

TrainingSessionDetailsWithQuery::TrainingSessionDetailsWithQuery(QString sessionId,
                                                                 runtime::ServiceRegistry &registry,
                                                                 SessionReader reader,
                                                                 QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_loader(std::move(sessionId), std::move(reader), registry.tryFind<runtime::TurnQueue>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Connected before load(), so that a state change made during that call is not missed. The
    // showState() in between draws the state the loader starts in, so the page has content from
    // the beginning.
    connect(&m_loader.state, &runtime::RxNotifier::changed, this, [this] { showState(); });
    showState();
    m_loader.load();
}

// Builds both the not-found and the error column. The widgets are made without a parent: the
// layout takes them into the column, and showState() adds the column to the page, which then owns
// it. Only an error gets the retry button.
QWidget *TrainingSessionDetailsWithQuery::messageColumn(const QString &title,
                                                        const QString &text,
                                                        bool isError)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setAlignment(Qt::AlignCenter);
    const QPalette &palette = this->palette();
    QColor iconColor = isError ? QColor(0xB3, 0x26, 0x1E) : palette.color(QPalette::WindowText);
    if (!isError) {
        iconColor.setAlphaF(0.6);
    }
    auto *icon = new QLabel(isError ? QStringLiteral("⚠") : QStringLiteral("?"));
    icon->setAlignment(Qt::AlignCenter);
    // HexArgb keeps the alpha in the style sheet colour: black at 0.6 becomes #99000000, while the
    // plain colour name would drop it and draw the icon opaque.
    icon->setStyleSheet(
        QStringLiteral("font-size: 48px; color: %1;").arg(iconColor.name(QColor::HexArgb)));
    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    auto *textLabel = new QLabel(text);
    textLabel->setObjectName(QStringLiteral("message"));
    textLabel->setAlignment(Qt::AlignCenter);
    textLabel->setWordWrap(true);
    layout->addWidget(icon);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    if (isError) {
        auto *retry = new kit::TavroloButton(QStringLiteral("Retry"),
                                             {.onPressed = [this] { m_loader.load(); }});
        retry->setObjectName(QStringLiteral("retry"));
        layout->addWidget(retry, 0, Qt::AlignHCenter);
    }
    return column;
}

void TrainingSessionDetailsWithQuery::showState()
{
    // Null on the first call, where delete does nothing. Each phase below sets m_content anew, so
    // the old pointer is not used again.
    delete m_content;
    const auto &state = m_loader.state();
    switch (state.phase) {
    case SessionByIdLoader::Phase::loading:
        m_content = kit::makeCentredLoadingBike();
        break;
    case SessionByIdLoader::Phase::failed:
        m_content = messageColumn(sessionLoadErrorTitle(), state.error, true);
        break;
    case SessionByIdLoader::Phase::notFound:
        m_content = messageColumn(
            sessionNotFoundTitle(), sessionNotFoundMessage(m_loader.sessionId()), false);
        break;
    case SessionByIdLoader::Phase::found:
        // Built inside this widget: the page's many children take the application's style
        // sheet as they are added, instead of all again when a finished page is put in.
        m_content = new TrainingSessionDetails(*state.session, m_registry, this);
        m_content->setObjectName(QStringLiteral("with_query_") + state.session->id());
        break;
    }
    layout()->addWidget(m_content);
}

} // namespace tavrolo::training_details_view
