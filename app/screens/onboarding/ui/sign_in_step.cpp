/*
 * Builds the account form and the signed-in view, and carries out the register or sign-in request.
 * sync() picks the view from the controller's state. The form's two text fields stay in place,
 * while the title and the part below the fields sit in slots that rebuildFormState() fills anew
 * from the mode, loading and error members. submit() checks the input, sets the loading state and
 * starts runSubmit(), a coroutine that may outlive the step and reports back through guarded
 * pointers. A success moves the controller on; otherwise the form is redrawn.
 */
#include "authentication/auth_notifier.h"
#include "config/tavrolo_config.h"
#include "features/onboarding/onboarding_controller.h"
#include "l10n/l10n.h"
#include "platform/url_launcher.h"
#include "runtime/tasks.h"
#include "screens/onboarding/ui/onboarding_steps.h"
#include "screens/onboarding/ui/step_navigation_buttons.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/link_label.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrolo::onboarding::ui {

namespace {
using l10n::L10n;

constexpr kit::Icon signedInIcon{0xE226};
constexpr kit::Icon bulletIcon{0xE06C};

// Both messages are converted with fromLatin1(), so they have to stay within Latin-1 characters.
const char *const emptyFieldsMessage = "Please enter both email and password";
const char *const unexpectedErrorMessage = "Something went wrong. Please try again.";

QWidget *bulletPoint(const QString &text, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    layout->addWidget(
        new kit::IconGlyph(bulletIcon, tokens.app.scheme.primary, 14, row), 0, Qt::AlignTop);
    layout->addWidget(
        internal::styledLabel(
            text, tokens.app.text.bodyMedium, tokens.app.scheme.onSurface, false, row),
        1);
    return row;
}

// The product web site's page in the browser, when the system can open it.
void openLegalUrl(const QString &path)
{
    // The path is appended as plain text, so it has to bring its own leading slash, as
    // "/privacy-policy" does.
    const QUrl url(config::TavroloConfig::production().websiteUrl + path);
    const auto launcher = platform::urlLauncher();
    if (launcher->canLaunch(url))
        launcher->launch(url);
}

QWidget *legalConsent(QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("onboardingLegalConsent"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto muted = [&](const QString &text) {
        return internal::styledLabel(
            text, tokens.app.text.bodySmall, tokens.app.scheme.onSurfaceVariant, false, row);
    };
    const auto link = [&](const QString &text, const QString &path, const QString &name) {
        // The path is captured by value because the click comes long after this function and its
        // arguments are gone.
        auto *label = new kit::LinkLabel(
            text, [path] { openLegalUrl(path); }, row);
        label->setObjectName(name);
        return label;
    };
    auto *lead =
        muted(L10n::pick(u"I have read and accept the ", u"Olen lukenut ja hyväksyn asiakirjat "));
    // The lead text, the joiner and the links are separate widgets in one row; without wrapping,
    // the two texts stay on one line with the links.
    lead->setWordWrap(false);
    layout->addWidget(lead);
    layout->addWidget(link(L10n::pick(u"Privacy policy", u"Tietosuojakäytäntö"),
                           QStringLiteral("/privacy-policy"),
                           QStringLiteral("onboardingPrivacyLink")));
    auto *joiner = muted(L10n::pick(u" and ", u" ja "));
    joiner->setWordWrap(false);
    layout->addWidget(joiner);
    layout->addWidget(link(L10n::pick(u"Terms of service", u"Käyttöehdot"),
                           QStringLiteral("/terms-of-service"),
                           QStringLiteral("onboardingTermsLink")));
    layout->addStretch();
    return row;
}
} // namespace

SignInStep::SignInStep(OnboardingController *controller, QWidget *parent)
    : StepView(controller, Body::Scrolled, parent)
{
    setObjectName(QStringLiteral("onboardingSignInStep"));
    // Fills the view at construction, so the wizard does not have to call sync() on a new step.
    sync();
}

void SignInStep::sync()
{
    if (m_controller->isSignedIn()) {
        // The signed-in view replaces the form, so the form has to be built again if the user is
        // signed out later.
        m_formShown = false;
        m_body->set(signedInView());
        // sync() may run several times while signed in; the flag keeps it to one scheduled
        // advance. It is cleared below as soon as the user is seen signed out.
        if (!m_hasScheduledAdvance) {
            m_hasScheduledAdvance = true;
            // After this frame, and only while the step is still there.
            QTimer::singleShot(0, this, [c = QPointer<OnboardingController>(m_controller)] {
                if (c && c->isSignInMode())
                    c->nextStep();
            });
        }
        return;
    }
    m_hasScheduledAdvance = false;
    if (!m_formShown) {
        m_body->set(buildForm());
        m_formShown = true;
    }
    // Runs on every signed-out sync: it fills the slots of a new form and refreshes those of an
    // existing one.
    rebuildFormState();
}

QWidget *SignInStep::signedInView()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("onboardingSignedIn"));
    auto *column = new QVBoxLayout(view);
    column->setSpacing(12);
    // This stretch and the one at the end keep the content vertically centred.
    column->addStretch();
    column->addWidget(
        new kit::IconGlyph(signedInIcon, tokens.app.scheme.primary, 64, view), 0, Qt::AlignHCenter);
    column->addWidget(internal::styledLabel(L10n::pick(u"You're signed in!", u"Olet kirjautunut!"),
                                            tokens.app.text.titleMedium.withWeight(700),
                                            tokens.app.scheme.onSurface,
                                            true,
                                            view));
    column->addWidget(internal::styledLabel(
        L10n::pick(u"Your account is ready. Let's continue setting up your Tavrolo experience.",
                   u"Tilisi on valmis. Jatketaan Tavrolo-kokemuksesi asettamista."),
        tokens.app.text.bodyMedium,
        tokens.app.scheme.onSurfaceVariant,
        true,
        view));
    column->addWidget(
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, view), 0, Qt::AlignHCenter);
    column->addStretch();
    return view;
}

QWidget *SignInStep::buildForm()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("onboardingSignInForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Starts empty, like m_formState further down; the caller has to run rebuildFormState() after
    // the form is in place.
    m_title = new internal::Slot(form);
    column->addWidget(m_title);
    for (const QString &bullet :
         {L10n::pick(u"Sync Oura, Polar and Garmin automatically",
                     u"Synkronoi Oura, Polar ja Garmin automaattisesti"),
          L10n::pick(u"Use your data on all your devices", u"Käytä dataasi kaikilla laitteillasi"),
          L10n::pick(u"Ask Tavrolo AI about your training",
                     u"Kysy Tavrolo-tekoälyltä harjoittelustasi")})
        column->addWidget(bulletPoint(bullet, form));

    // Makes the change handler for a field: it stores the text in the given member and drops a
    // shown error. The slots are rebuilt just when there was an error, so ordinary typing replaces
    // no widgets.
    const auto clearError = [this](QString *target) {
        return [this, target](const QString &text) {
            *target = text;
            if (m_errorMessage) {
                m_errorMessage.reset();
                rebuildFormState();
            }
        };
    };
    // Both fields start from the stored texts, so what was typed comes back when the form is built
    // again within the same step.
    m_email =
        new kit::TavroloDenseTextField({.field = {.text = m_emailText,
                                                  .label = L10n::pick(u"Email", u"Sähköposti"),
                                                  .onChanged = clearError(&m_emailText)}},
                                       form);
    m_email->setObjectName(QStringLiteral("onboardingEmail"));
    // The cast gives null if the editor is not a QLineEdit, and the hint is then left out. The
    // hint is advice to input methods and does not check the address.
    if (auto *line = qobject_cast<QLineEdit *>(m_email->editor()))
        line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    m_password =
        new kit::TavroloDenseTextField({.field = {.text = m_passwordText,
                                                  .label = L10n::pick(u"Password", u"Salasana"),
                                                  .onChanged = clearError(&m_passwordText)},
                                        .obscureText = true},
                                       form);
    m_password->setObjectName(QStringLiteral("onboardingPassword"));
    column->addWidget(m_password);
    m_formState = new internal::Slot(form);
    column->addWidget(m_formState);

    // Skipping goes straight to the controller and does not wait for a request under way;
    // runSubmit() checks for itself whether the step still exists.
    column->addWidget(
        new OnboardingSkipForNowButton([c = m_controller] { c->nextStep(); }, std::nullopt, form));
    column->addWidget(
        internal::styledLabel(L10n::pick(u"Optional. You can sign in later in Settings.",
                                         u"Vapaaehtoista. Voit kirjautua myöhemmin Asetuksista."),
                              tokens.app.text.bodySmall,
                              tokens.app.scheme.onSurfaceVariant,
                              true,
                              form));
    column->addStretch();
    return form;
}

void SignInStep::rebuildFormState()
{
    // The guarded pointers are null before the first form and after it is deleted, and a late call
    // then has nothing to draw.
    if (!m_title || !m_formState)
        return;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QLabel *title = internal::stepTitle(
        m_registerMode ? L10n::pick(u"Create your account", u"Luo tili")
                       : L10n::pick(u"Sign in to Tavrolo", u"Kirjaudu Tavroloon"),
        nullptr);
    title->setObjectName(QStringLiteral("onboardingSignInTitle"));
    m_title->set(title);

    auto *state = new QWidget;
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_errorMessage) {
        auto *error = internal::styledLabel(
            *m_errorMessage, tokens.app.text.bodySmall, tokens.app.scheme.error, false, state);
        error->setObjectName(QStringLiteral("onboardingSignInError"));
        column->addWidget(error);
    }
    // The consent text belongs to creating an account and is left out when signing in.
    if (m_registerMode)
        column->addWidget(legalConsent(state));
    // The spinner takes the button's place during a request, so there is nothing to press twice.
    if (m_loading) {
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, state);
        spinner->setObjectName(QStringLiteral("onboardingSignInSpinner"));
        column->addWidget(spinner, 0, Qt::AlignHCenter);
    } else {
        auto *button =
            new kit::TavroloButton(m_registerMode ? L10n::pick(u"Create account", u"Luo tili")
                                                  : L10n::pick(u"Sign in", u"Kirjaudu"),
                                   {.onPressed = [this] { submit(); }, .shrinkWrap = false},
                                   state);
        button->setObjectName(QStringLiteral("onboardingSignInSubmit"));
        column->addWidget(button);
    }
    auto *modeSwitch = new kit::TavroloTextButton(
        m_registerMode
            ? L10n::pick(u"Already have an account? Sign in", u"Onko sinulla jo tili? Kirjaudu")
            : L10n::pick(u"Don't have an account? Create one", u"Eikö sinulla ole tiliä? Luo yksi"),
        {.onPressed =
             [this] {
                 // The typed texts stay, since the fields are outside the slots. A request under
                 // way is not affected, because runSubmit() got its own copy of the mode.
                 m_registerMode = !m_registerMode;
                 rebuildFormState();
             }},
        state);
    modeSwitch->setObjectName(QStringLiteral("onboardingSignInModeSwitch"));
    column->addWidget(modeSwitch, 0, Qt::AlignHCenter);
    m_formState->set(state);
}

void SignInStep::submit()
{
    // Allows one request at a time, whatever the call came from.
    if (m_loading)
        return;
    // The check looks at the fields as typed; an address of spaces passes it.
    if (m_emailText.isEmpty() || m_passwordText.isEmpty()) {
        m_errorMessage = QString::fromLatin1(emptyFieldsMessage);
        rebuildFormState();
        return;
    }
    // Set before the coroutine starts, because a QCoro task runs at once up to its first
    // suspension. Without an account service it finishes within the call below, and setting the
    // flag afterwards would leave the spinner on.
    m_loading = true;
    m_errorMessage.reset();
    rebuildFormState();
    runtime::fireAndForget(runSubmit(QPointer<SignInStep>(this),
                                     QPointer<OnboardingController>(m_controller),
                                     m_controller->auth(),
                                     m_registerMode,
                                     m_emailText.trimmed(),
                                     m_passwordText),
                           QStringLiteral("onboarding sign-in"));
}

// Static and with parameters by value, so the coroutine's frame holds what it needs across the
// awaits. The step and the controller may be deleted meanwhile and are held as QPointer; the
// shared pointer keeps the account service alive.
QCoro::Task<void> SignInStep::runSubmit(QPointer<SignInStep> self,
                                        QPointer<OnboardingController> controller,
                                        std::shared_ptr<authentication::AuthNotifier> auth,
                                        bool registering,
                                        QString email,
                                        QString password)
{
    std::optional<QString> error;
    bool advance = false;
    try {
        if (!auth)
            throw std::runtime_error("no account service");
        // Signing in ends the present session first. If that throws, the sign-in is not tried and
        // the general message appears.
        if (!registering)
            co_await auth->signOut();
        auto request = registering ? auth->signUpWithEmailAndPassword(email, password)
                                   : auth->signInWithEmailAndPassword(email, password);
        const auto result = co_await std::move(request);
        if (result.isSuccess())
            advance = result.value().user.has_value();
        else
            error = result.error().userMessage();
    } catch (...) {
        error = QString::fromLatin1(unexpectedErrorMessage);
    }
    // The user may have left the step during the wait; from here on the members are used, so the
    // step must still exist.
    if (!self)
        co_return;
    self->m_loading = false;
    self->m_errorMessage = error;
    // If the mode was already left, for example through the timer in sync(), the controller is not
    // moved a second time.
    if (advance && controller && controller->isSignInMode()) {
        controller->nextStep();
        // nextStep() can lead the wizard to replace this view, so nothing may touch the step after
        // it.
        co_return;
    }
    self->rebuildFormState();
}

} // namespace tavrolo::onboarding::ui
