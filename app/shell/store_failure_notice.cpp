/*
 * Shows a panel for each store that failed to open, stacked in a column, with selectable texts and
 * a button that opens the folder of the store's file. makeStoreFailureNotices builds the column,
 * and each StoreFailureNotice takes its wording from storeFailureNoticeTexts once, in its
 * constructor. The text colour is fixed at that moment too, while paintEvent reads the border and
 * background colours from the current theme at each paint.
 */
#include "shell/store_failure_notice.h"

#include "platform/url_launcher.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
QLabel *noticeLabel(const QString &text,
                    const kit::TextStyle &style,
                    const QString &objectName,
                    QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Plain text keeps a path or reason that holds "<" or "&" from being shown as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

} // namespace

// The launcher argument is tested for null before it is moved from, so the fallback is chosen only
// when none was passed.
StoreFailureNotice::StoreFailureNotice(StoreFailure failure,
                                       std::shared_ptr<platform::UrlLauncher> launcher,
                                       QWidget *parent)
    : QWidget(parent)
    , m_failure(std::move(failure))
    , m_launcher(launcher ? std::move(launcher) : platform::urlLauncher())
{
    setObjectName(QStringLiteral("storeFailureNotice"));
    const auto &tokens = kit::ThemeService::current().app;
    const QColor ink = tokens.scheme.onErrorContainer;
    const StoreFailureNoticeTexts texts = storeFailureNoticeTexts(m_failure);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    column->addWidget(noticeLabel(texts.title,
                                  tokens.text.titleSmall.withWeight(700).withColor(ink),
                                  QStringLiteral("storeFailureTitle"),
                                  this));
    const kit::TextStyle body = tokens.text.bodySmall.withColor(ink);
    column->addWidget(noticeLabel(texts.reason, body, QStringLiteral("storeFailureReason"), this));
    column->addWidget(noticeLabel(texts.path, body, QStringLiteral("storeFailurePath"), this));
    column->addWidget(
        noticeLabel(texts.consequence, body, QStringLiteral("storeFailureConsequence"), this));
    column->addSpacing(4);
    // The button is a child of the notice and goes with it, so the captured pointer is valid
    // whenever the button is pressed.
    auto *reveal = new kit::TavroloOutlinedButton(
        texts.revealLabel, [this] { revealFolder(); }, this);
    reveal->setObjectName(QStringLiteral("storeFailureReveal"));
    column->addWidget(reveal, 0, Qt::AlignLeft);
}

void StoreFailureNotice::revealFolder()
{
    // absolutePath drops the file name: for "/data/app/training.db" the launcher gets the file URL
    // of "/data/app".
    m_launcher->launch(QUrl::fromLocalFile(QFileInfo(m_failure.path).absolutePath()));
}

void StoreFailureNotice::paintEvent(QPaintEvent * /*event*/)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(scheme.error, 1));
    painter.setBrush(scheme.errorContainer);
    // A 1-pixel pen is centred on the outline, so the half-pixel inset keeps the whole border
    // inside the widget: at a width of 200 the line runs from 0.5 to 199.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

QWidget *makeStoreFailureNotices(const std::vector<StoreFailure> &failures, QWidget *parent)
{
    // Callers must test for null before they add the result to a layout.
    if (failures.empty())
        return nullptr;
    auto *notices = new QWidget(parent);
    notices->setObjectName(QStringLiteral("storeFailureNotices"));
    auto *column = new QVBoxLayout(notices);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);
    // Each notice takes its own copy of the failure, so the vector need not outlive the widgets.
    for (const StoreFailure &failure : failures)
        column->addWidget(new StoreFailureNotice(failure, nullptr, notices));
    return notices;
}

} // namespace tavrolo::shell
