/*
 * Asks the user to allow cloud AI and hands the answer to the waiting caller as a bool.
 * Registration stores show() as the consent prompt; show() opens a new dialog over the context's
 * window and waits, and the two buttons finish the overlay with true or false. No answer is
 * remembered here, so each call of show() that has a widget asks again.
 */
#include "screens/agent/ui/cloud_ai_consent_dialog.h"

#include "config/tavrolo_config.h"
#include "features/agent/cloud_ai_consent.h"
#include "l10n/l10n.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/fitted_scroll_area.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QBoxLayout>
#include <QLabel>
#include <QUrl>

namespace tavrolo::agent_ui {

namespace {

using l10n::L10n;

constexpr int maxDialogWidth = 560;
// The body layout has its own spacing set to 0, so these explicit gaps alone separate the
// paragraphs and the link.
constexpr int gap = 12;

// Word wrap makes the height follow the width, so a narrow dialog gets taller text instead of
// being forced wider. Top alignment keeps the text at its upper edge if the label is given more
// height than it needs.
QLabel *paragraph(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

CloudAiConsentDialog::CloudAiConsentDialog(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloud_ai_consent_dialog"));
    // The theme is read during construction only; nothing here sets the fonts again if it changes
    // while the dialog is open.
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *title = new QLabel(
        L10n::pick(u"Tavrolo Cloud AI and your data", u"Tavrolo Cloud AI ja tietosi"), this);
    title->setObjectName(QStringLiteral("cloud_ai_consent_title"));
    title->setWordWrap(true);
    QFont titleFont = tokens.app.text.titleMedium.font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);

    // Only the paragraphs and the link go into this widget, which is later wrapped in the scroll
    // area. The title and the buttons stay outside it, so the user can still reach them when the
    // text is too tall for the window.
    auto *body = new QWidget;
    auto *text = new QVBoxLayout(body);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    const QFont bodyFont = tokens.app.text.bodyMedium.font();
    text->addWidget(paragraph(
        L10n::pick(
            u"Your message, relevant conversation history, and Tavrolo training, sleep, recovery, "
            u"and integration data needed for your request are sent to Tavrolo servers and "
            u"third-party AI providers to generate a reply. The provider depends on the model "
            u"configured for the request.",
            u"Viestisi, tarvittava keskusteluhistoria sekä pyyntösi käsittelyyn tarvittavat "
            u"Tavrolon harjoittelu-, uni-, palautumis- ja integraatiotiedot lähetetään Tavrolon "
            u"palvelimille ja ulkopuolisille tekoälypalveluntarjoajille vastauksen muodostamista "
            u"varten. Palveluntarjoaja riippuu pyynnölle määritetystä mallista."),
        bodyFont,
        body));
    text->addSpacing(gap);
    text->addWidget(paragraph(
        L10n::pick(u"Tavrolo keeps the final reply and technical usage data, such as the model, "
                   u"token counts and timings, to operate the service, retry failed requests and "
                   u"prevent abuse. Do not send information you do not want a cloud AI provider "
                   u"to process.",
                   u"Tavrolo säilyttää lopullisen vastauksen ja teknisiä käyttötietoja, kuten "
                   u"mallin, tokenimäärät ja ajoitukset, palvelun ylläpitoa, epäonnistuneiden "
                   u"pyyntöjen uusimista ja väärinkäytön estämistä varten. Älä lähetä tietoja, "
                   u"joita et halua pilvi-AI-palveluntarjoajan käsittelevän."),
        bodyFont,
        body));
    text->addSpacing(gap);
    auto *link = new kit::TavroloTextButton(
        L10n::pick(u"Read the privacy policy", u"Lue tietosuojakäytäntö"),
        {.onPressed = [this] { openPrivacyPolicy(); }},
        body);
    link->setObjectName(QStringLiteral("cloud_ai_consent_privacy_policy"));
    text->addWidget(link, 0, Qt::AlignLeft);
    // Stretch 1 gives spare height to the text, while the title and the button row, with stretch
    // 0, keep their own.
    column->addWidget(new kit::FittedScrollArea(body, this), 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // Both buttons pass finish() a bool, matching the type show<bool>() waits for. They are
    // children of the dialog, so their callbacks, which capture it, do not outlive it.
    auto *decline =
        new kit::TavroloTextButton(L10n::pick(u"Not now", u"Ei nyt"),
                                   {.onPressed = [this] { kit::OverlayHost::finish(this, false); }},
                                   this);
    decline->setObjectName(QStringLiteral("cloud_ai_consent_decline"));
    actions->addWidget(decline);
    auto *accept =
        new kit::TavroloButton(L10n::pick(u"Allow cloud AI", u"Salli pilvi-AI"),
                               {.onPressed = [this] { kit::OverlayHost::finish(this, true); }},
                               this);
    accept->setObjectName(QStringLiteral("cloud_ai_consent_accept"));
    actions->addWidget(accept);
    column->addLayout(actions);
}

// The address comes from the production configuration whatever configuration is running. The path
// is joined as plain text and brings its own leading slash.
void CloudAiConsentDialog::openPrivacyPolicy()
{
    // The dialog stays open: the user comes back to answer.
    platform::urlLauncher()->launch(
        QUrl(config::TavroloConfig::production().websiteUrl + QStringLiteral("/privacy-policy")));
}

QCoro::Task<bool> CloudAiConsentDialog::show(QPointer<QObject> context)
{
    // The cast of a null pointer is null, so a context that has gone and one that is not a widget
    // both end in the check below.
    auto *widget = qobject_cast<QWidget *>(context.data());
    if (!widget)
        co_return false;
    kit::TavroloDialogOptions<bool> options{.maxWidth = maxDialogWidth,
                                            .barrierDismissible = false};
    // The widget is not touched after this wait, so it may be destroyed while the dialog is open.
    const std::optional<bool> answer = co_await kit::TavroloDialog::show<bool>(
        widget, new CloudAiConsentDialog, std::move(options));
    // Closing without an answer gives nullopt, which counts as a refusal: true stays true, while
    // false and nullopt both return false.
    co_return answer.value_or(false);
}

void registerCloudAiConsentDialog(runtime::ServiceRegistry &registry)
{
    // show() is static, so the prompt holds a plain function pointer and no dialog exists until a
    // caller asks for one.
    registry.put(std::make_shared<agent::CloudAiConsentPrompt>(
        agent::CloudAiConsentPrompt{.show = &CloudAiConsentDialog::show}));
}

} // namespace tavrolo::agent_ui
