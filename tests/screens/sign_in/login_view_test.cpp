/*
 * Opens the sign-in view in a real main window and works it as a user would, with typed text, key
 * presses and clicks, while scripted servers answer. The window's width decides whether the view
 * comes as a dialog on the overlay host or as a page on the navigator, so tests look for its
 * closing in a different place for each. Widgets are found by object name, and the login and
 * registration forms replace one another inside the same view. Effects within the event loop are
 * awaited by settling events, server answers by polling in real time, and deferred deletions are
 * run explicitly before a check that depends on them. The last test saves pictures of the screens
 * in both themes.
 */
#include "screens/sign_in/login_view.h"

#include "config/tavrolo_config.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "navigation/root_navigator.h"
#include "screens/sign_in/login_view_controller.h"
#include "screens/sign_in/register_view_controller.h"
#include "sign_in_fixture.h"
#include "support/event_turns.h"
#include "support/label_texts.h"
#include "support/loopback_sign_in.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <chrono>

namespace tavrolo::sign_in {
namespace {

using tavrolo::testing::ScriptedResponse;

class LoginViewTest : public testing::SignInTest
{
protected:
    // The kit's widgets find the theme in the process-wide registry.
    LoginViewTest() { runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme); }

    // The registry and the style sheet belong to the whole process, so what this test left there
    // would otherwise reach the next one.
    ~LoginViewTest() override
    {
        runtime::ServiceRegistry::instance().deleteAll();
        qApp->setStyleSheet(QString());
    }

    /// A main window of the width with its root navigator, the sign-in view opened on it.
    std::unique_ptr<navigation::RootNavigator> openAt(int width)
    {
        // The plain widget is the root page, so the depth is 1 with a dialog open and 2 when the
        // view is a page of its own.
        auto window = std::make_unique<navigation::RootNavigator>(new QWidget, true);
        // The size has to be set before the view opens, as the choice between dialog and page
        // depends on the width.
        window->resize(width, 720);
        window->show();
        // The controllers register in the fixture's own registry, not in the process-wide one that
        // holds the theme.
        showLoginView(window.get(), registry);
        tavrolo::testing::settleEvents();
        return window;
    }

    // Null once the view has closed, so a test that needs the controller after that must take it
    // beforehand.
    static LoginView *viewIn(QWidget &window) { return window.findChild<LoginView *>(); }

    // The type is part of the search: a widget with the right name but another type gives null,
    // just as a missing one does.
    template<typename T = QWidget>
    static T *named(QWidget &window, const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }

    /// Waits (in real time) until the condition holds; false after two seconds.
    template<typename Condition>
    static bool waitFor(Condition condition)
    {
        // 200 turns of 10 ms make the two seconds. The condition is tested once more after the
        // loop, so a change during the last turn still counts; it runs many times and should have
        // no side effects.
        for (int i = 0; i < 200 && !condition(); ++i)
            gallery::runFor(10);
        return condition();
    }

    /// Types the text into the field as a user does.
    static void type(kit::TavroloDenseTextField *field, const QString &text)
    {
        // The keys go to the inner editor and add to the text already there; nothing is cleared
        // first.
        QTest::keyClicks(field->editor(), text);
    }

    /// Runs the deletions that closed views and forms left for the event loop.
    static void flushDeletions()
    {
        // A null receiver covers the pending deletions of all objects in this thread. A form gives
        // up its registration when it is deleted, so checks on the registry have to come after
        // this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Builds the event by hand because QTest's key functions cannot mark a press as an
    // auto-repeat. It is delivered before sendEvent returns, so the event can live on the stack,
    // and no release follows.
    static void pressKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers, bool repeat)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(target, &press);
    }

    std::shared_ptr<kit::ThemeService> theme = std::make_shared<kit::ThemeService>(false);
};

TEST_F(LoginViewTest, AWindowOf850OpensTheDialogAndOf849APage)
{
    {
        // The block destroys this window before the second one opens.
        auto window = openAt(850);
        ASSERT_NE(viewIn(*window), nullptr);
        EXPECT_TRUE(viewIn(*window)->inDialog());
        // As a dialog the view is one surface on the overlay host and leaves the navigator's depth
        // at 1.
        EXPECT_EQ(kit::OverlayHost::of(window.get())->surfaceCount(), 1);
        EXPECT_EQ(window->depth(), 1);
        EXPECT_GE(viewIn(*window)->width(), 500);
        EXPECT_LE(viewIn(*window)->width(), 600);
        // The heading shows only outside mobile sizes.
        EXPECT_NE(named(*window, "formHeading"), nullptr);
    }
    auto window = openAt(849);
    ASSERT_NE(viewIn(*window), nullptr);
    EXPECT_FALSE(viewIn(*window)->inDialog());
    // As a page the view is pushed on top of the root page, hence 2.
    EXPECT_EQ(window->depth(), 2);
    EXPECT_EQ(named(*window, "formHeading"), nullptr);
}

TEST_F(LoginViewTest, TheFormsCarryTheirNamesAndRegisterTheirControllersWhileShown)
{
    auto window = openAt(1000);
    for (const char *name : {"email_field", "password_field", "sign_in_submit_button"})
        EXPECT_NE(named(*window, name), nullptr) << name;
    // The registered controller must be the very instance the view uses, not an equal one.
    EXPECT_EQ(registry.tryFind<LoginViewController>(), viewIn(*window)->controller());
    EXPECT_FALSE(registry.isRegistered<RegisterViewController>());

    // The registration controller, absent a moment ago, comes into being with its form.
    named<QAbstractButton>(*window, "create_account_button")->click();
    tavrolo::testing::settleEvents();
    for (const char *name : {"register_email_field",
                             "register_password_field",
                             "register_confirm_password_field",
                             "register_submit_button"})
        EXPECT_NE(named(*window, name), nullptr) << name;
    EXPECT_EQ(named(*window, "email_field"), nullptr);
    EXPECT_TRUE(registry.isRegistered<RegisterViewController>());

    named<QAbstractButton>(*window, "back_to_sign_in_button")->click();
    tavrolo::testing::settleEvents();
    // Without this the old form could still be waiting for its deletion and keep its controller
    // registered.
    flushDeletions();
    EXPECT_NE(named(*window, "email_field"), nullptr);
    EXPECT_FALSE(registry.isRegistered<RegisterViewController>());

    kit::OverlayHost::of(window.get())->dismissAll();
    tavrolo::testing::settleEvents();
    flushDeletions();
    EXPECT_FALSE(registry.isRegistered<LoginViewController>());
}

// A build without a sign-in server says so once, above whichever form shows; nothing is sent
// and neither field is marked wrong for it.
TEST_F(LoginViewTest, WithoutASignInServerTheViewSaysSoOnceAndMarksNoField)
{
    // Declared before the window so that it outlives it, as locals are destroyed in reverse order.
    const tavrolo::testing::WithoutSignInServer noServer;
    auto window = openAt(1000);
    // Searches afresh on each call, because switching forms may change the widgets in the window.
    const auto notices = [&window] {
        return window->findChildren<QWidget *>(QStringLiteral("sign_in_not_available")).size();
    };
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(tavrolo::testing::labelTextsOf(window.get(), tavrolo::testing::LabelsRead::all)
                    .contains(QStringLiteral(
                        "This build of Tavrolo has no sign-in server, so no account can sign in "
                        "here. The assistant works with a model server of your own, set up in "
                        "Settings → AI.")));
    auto *email = named<kit::TavroloDenseTextField>(*window, "email_field");
    auto *password = named<kit::TavroloDenseTextField>(*window, "password_field");
    type(email, QStringLiteral("a@b.fi"));
    type(password, QStringLiteral("secret"));
    // Both fields are filled by now, so it is the missing server that keeps the button disabled.
    EXPECT_FALSE(named<QAbstractButton>(*window, "sign_in_submit_button")->isEnabled());
    // Enter does not pass through the button, so the disabled button alone would not prove that
    // nothing is sent.
    pressKey(email->editor(), Qt::Key_Return, Qt::NoModifier, false);
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(authServer.requests().empty());
    EXPECT_TRUE(email->field()->errorText().isEmpty());
    EXPECT_TRUE(password->field()->errorText().isEmpty());

    named<QAbstractButton>(*window, "create_account_button")->click();
    tavrolo::testing::settleEvents();
    // Removes what the switch left behind, so that a notice still waiting for deletion is not
    // counted as a second one.
    flushDeletions();
    EXPECT_EQ(notices(), 1);
    EXPECT_FALSE(named<QAbstractButton>(*window, "register_submit_button")->isEnabled());
    kit::OverlayHost::of(window.get())->dismissAll();
    tavrolo::testing::settleEvents();
    flushDeletions();
}

// The email field and the password field with its eye button stand alike, and the
// password's hint reads fainter than typed text.
TEST_F(LoginViewTest, TheFieldsStandAlikeAndTheHintIsFainterThanTheText)
{
    auto window = openAt(1000);
    auto *email = named<kit::TavroloDenseTextField>(*window, "email_field");
    auto *password = named<kit::TavroloDenseTextField>(*window, "password_field");
    ASSERT_NE(email, nullptr);
    ASSERT_NE(password, nullptr);
    // The eye button sits in the password field alone and must not make it taller.
    EXPECT_EQ(email->height(), password->height());
    const kit::FieldLook &look = password->field()->look();
    EXPECT_EQ(look.hint, QStringLiteral("Password"));
    // With typed text at an alpha of 1.0, for example, the hint has to stay below 0.75.
    EXPECT_LT(look.hintStyle.color.alphaF(), look.inputStyle.color.alphaF() * 0.75);
    kit::OverlayHost::of(window.get())->dismissAll();
    tavrolo::testing::settleEvents();
    flushDeletions();
}

TEST_F(LoginViewTest, EnterShowsARefusalUnderBothFieldsAndASuccessClosesTheDialog)
{
    auto window = openAt(1000);
    auto *email = named<kit::TavroloDenseTextField>(*window, "email_field");
    auto *password = named<kit::TavroloDenseTextField>(*window, "password_field");
    // Queued before the ignored keys are tried; had one of them submitted the form, the request
    // count below would show it.
    authServer.enqueue(ScriptedResponse::json(400, testing::invalidCredentialsAnswer));
    type(email, QStringLiteral("a@b.fi"));
    type(password, QStringLiteral("wrong"));
    // The keypad's Enter and a repeated Enter do nothing.
    pressKey(email->editor(), Qt::Key_Enter, Qt::KeypadModifier, false);
    pressKey(email->editor(), Qt::Key_Return, Qt::NoModifier, true);
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(authServer.requests().empty());

    pressKey(email->editor(), Qt::Key_Return, Qt::NoModifier, false);
    // Kept in a local because the fields are read again after the dialog has closed and the view
    // can no longer be found.
    const auto controller = viewIn(*window)->controller();
    // The answer travels over a real local connection, so settling the events once would not be
    // enough.
    ASSERT_TRUE(waitFor([&] { return controller->error.value().has_value(); }));
    EXPECT_EQ(email->field()->errorText(), QStringLiteral("Invalid email or password"));
    EXPECT_EQ(password->field()->errorText(), QStringLiteral("Invalid email or password"));
    EXPECT_FALSE(controller->loading.value());

    authServer.enqueue(ScriptedResponse::json(200, testing::sessionAnswer("acc-1")));
    // The text is added after the earlier one; the queued answer decides the outcome, not the
    // password.
    type(password, QStringLiteral("right"));
    // Typing in the password field clears the email field's message too, as both show the
    // controller's one error.
    EXPECT_TRUE(email->field()->errorText().isEmpty());
    named<QAbstractButton>(*window, "sign_in_submit_button")->click();
    ASSERT_TRUE(waitFor([&] { return kit::OverlayHost::of(window.get())->surfaceCount() == 0; }));
    EXPECT_TRUE(controller->email.value().isEmpty());
    EXPECT_TRUE(controller->password.value().isEmpty());
    EXPECT_EQ(notifier->user()->id, QStringLiteral("u-1"));
}

TEST_F(LoginViewTest, EnterOnTheRegistrationFormRegistersInsteadOfSigningIn)
{
    auto window = openAt(1000);
    // Gives the login side a value while its form is about to be replaced; an Enter that still
    // reached it would send a request.
    viewIn(*window)->controller()->email.set(QStringLiteral("hidden@b.fi"));
    named<QAbstractButton>(*window, "create_account_button")->click();
    tavrolo::testing::settleEvents();
    auto *again = named<kit::TavroloDenseTextField>(*window, "register_confirm_password_field");
    // The first password stays empty, so the two differ. That check comes before the one for the
    // email, which is empty as well.
    type(again, QStringLiteral("different"));

    pressKey(again->editor(), Qt::Key_Return, Qt::NoModifier, false);
    tavrolo::testing::settleEvents();

    EXPECT_EQ(again->field()->errorText(), QStringLiteral("Passwords don't match"));
    EXPECT_TRUE(authServer.requests().empty());
}

TEST_F(LoginViewTest, ARegistrationWithoutSessionReportsSuccessAndCloses)
{
    // At 849 the view is a page, so its closing shows as a depth of 1 rather than as an empty
    // overlay host.
    auto window = openAt(849);
    named<QAbstractButton>(*window, "create_account_button")->click();
    tavrolo::testing::settleEvents();
    // This answer names a user but has no access token, so the sign-up brings no session.
    authServer.enqueue(ScriptedResponse::json(200, R"({"id":"u-2","email":"new@b.fi"})"));
    type(named<kit::TavroloDenseTextField>(*window, "register_email_field"),
         QStringLiteral("new@b.fi"));
    // Six characters, the shortest password the form accepts.
    type(named<kit::TavroloDenseTextField>(*window, "register_password_field"),
         QStringLiteral("123456"));
    type(named<kit::TavroloDenseTextField>(*window, "register_confirm_password_field"),
         QStringLiteral("123456"));
    // The name belongs to the surrounding widget; the part that can be toggled is a child of it.
    named<QWidget>(*window, "register_terms_checkbox")
        ->findChild<kit::TavroloDataTickCheckbox *>()
        ->toggle();
    named<QAbstractButton>(*window, "register_submit_button")->click();

    ASSERT_TRUE(waitFor([&] { return window->depth() == 1; }));
    EXPECT_TRUE(backendServer.requests().empty());
    // The toast is looked up on the window, so it can still be read after the page has gone.
    auto *toast = kit::Toaster::of(window.get())->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text(),
              QStringLiteral("Registration Successful"));
}

TEST_F(LoginViewTest, TheLinksOpenTheWebsitesPages)
{
    auto window = openAt(1000);
    named<QAbstractButton>(*window, "forgot_password_button")->click();
    named<QAbstractButton>(*window, "create_account_button")->click();
    tavrolo::testing::settleEvents();
    auto *terms = named<QLabel>(*window, "register_terms_text");
    // Emits the label's signal directly in place of a click on the link; the view turns the link's
    // name into a website path.
    emit terms->linkActivated(QStringLiteral("privacy"));
    emit terms->linkActivated(QStringLiteral("terms"));

    const QString site = config::TavroloConfig::production().websiteUrl;
    // The first launch came from the forgotten-password button, the other two from the links, in
    // the order they were activated.
    ASSERT_EQ(launcher->launched.size(), 3U);
    EXPECT_EQ(launcher->launched[0], QUrl(site + QStringLiteral("/sign-in")));
    EXPECT_EQ(launcher->launched[1], QUrl(site + QStringLiteral("/privacy-policy")));
    EXPECT_EQ(launcher->launched[2], QUrl(site + QStringLiteral("/terms-of-service")));
}

TEST_F(LoginViewTest, TheScreensInLightAndDark)
{
    struct Shot
    {
        const char *name;
        int width;
        bool registration;
        bool refused;
    };

    // A width of 1000 gives the dialog and 420 the page. The refused case adds the error text
    // under the login fields.
    for (const Shot &shot : {Shot{"sign_in_dialog.png", 1000, false, true},
                             Shot{"sign_in_register_dialog.png", 1000, true, false},
                             Shot{"sign_in_page_narrow.png", 420, false, false}}) {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            // Set before the window opens, so the view is built in the theme that is to be
            // pictured.
            theme->setDarkMode(dark);
            auto window = openAt(shot.width);
            const auto controller = viewIn(*window)->controller();
            controller->email.set(QStringLiteral("aino@example.fi"));
            // Has to follow the email, because editing a field clears the error.
            if (shot.refused)
                controller->error.set(QStringLiteral("Invalid email or password"));
            controller->registrationMode.set(shot.registration);
            gallery::runFor(300);
            // Index 0 holds the light picture and 1 the dark one, the order in which they are
            // saved side by side.
            shots[dark ? 1 : 0] = window->grab().toImage();
        }
        const QString path =
            gallery::saveSideBySide(shots[0], shots[1], QString::fromLatin1(shot.name));
        // Checks that the picture was written, not what it looks like.
        EXPECT_TRUE(QFileInfo::exists(path)) << shot.name;
    }
}

} // namespace
} // namespace tavrolo::sign_in
