/*
 * Builds the last onboarding step, where the user picks an empty dashboard or a premade template
 * and then finishes. The controller holds the choice, the finishing flag and the error, and sync
 * turns them into a new widget tree; the step itself keeps no copy. Tapping a card only writes the
 * choice to the controller. The next button calls finish, which starts a detached coroutine that
 * closes the page if onboarding finished and the step is still showing.
 */
#include "features/dashboard/premade_dashboards.h"
#include "features/onboarding/onboarding_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/onboarding/ui/onboarding_steps.h"
#include "screens/onboarding/ui/step_navigation_buttons.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::onboarding::ui {

namespace {
using l10n::L10n;

// One row of the description table: a template id with its text in both languages.
struct TemplateDescription
{
    const char *templateId;
    const char16_t *english;
    const char16_t *finnish;
};

// The ids must match PremadeTemplate::templateId exactly, as they are the only link between a
// template and its text.
constexpr TemplateDescription templateDescriptions[] = {
    {"premade_running",
     u"Recent runs, distance/load graphs, HR & pace zones, weekly goals",
     u"Viimeaikaiset lenkit, matka-/kuormituskaaviot, syke- ja vauhtialueet, viikkotavoitteet"},
    {"premade_cycling",
     u"Recent rides, distance/load graphs, HR & power zones, efficiency trends",
     u"Viimeaikaiset ajot, matka-/kuormituskaaviot, syke- ja tehoalueet, tehokkuustrendit"},
    {"premade_sleep",
     u"Sleep duration, recent sleep list, quality calendar, average sleep score",
     u"Unen kesto, viimeaikainen unilista, laatukalenteri, keskimääräinen unipisteet"},
};

// Searches the table from the top. An id without a row gives nullopt, and sync then leaves the
// description line off that card.
std::optional<QString> templateDescription(const QString &templateId)
{
    for (const TemplateDescription &row : templateDescriptions) {
        if (templateId == QLatin1String(row.templateId))
            return L10n::pick(row.english, row.finnish);
    }
    return std::nullopt;
}

// The finish outlives the step when the wizard closes meanwhile.
QCoro::Task<void> finishFromTemplateStep(QPointer<DashboardTemplateStep> step,
                                         QPointer<OnboardingController> controller,
                                         ClosePage closePage)
{
    // Parameters are held by value and the objects by QPointer, because the task runs detached and
    // the step or controller may be destroyed before or during the wait.
    if (!controller)
        co_return;
    const bool finished = co_await controller->finishOnboarding(internal::activeLocalizations());
    // The step is checked again after the wait. If the user has closed or left it, the finish
    // still counts but the page is not closed a second time.
    if (finished && step && step->isVisible() && closePage)
        closePage();
}

// Makes the tappable frame shared by the cards; the caller adds the content. primaryWhenSelected
// tells template cards from the empty choice: when selected, a template gets a 10% primary tint
// and a primary border, the empty card a neutral fill and outline. A selected border is 2 wide,
// any other 1.
internal::TapCard *choiceCard(bool selected,
                              bool primaryWhenSelected,
                              bool enabled,
                              std::function<void()> onSelect,
                              QWidget *parent)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    internal::TapCard::Look look;
    look.radius = 16;
    if (selected) {
        look.fill = primaryWhenSelected ? kit::withOpacityScaled(scheme.primary, 0.1)
                                        : scheme.surfaceContainerHighest;
        look.border = primaryWhenSelected ? scheme.primary : scheme.outline;
        look.borderWidth = 2;
    } else {
        look.fill = primaryWhenSelected ? scheme.surfaceContainerHighest : scheme.surface;
        look.border = kit::withOpacityScaled(scheme.outlineVariant, 0.6);
        look.borderWidth = 1;
    }
    auto *card = new internal::TapCard(look, std::move(onSelect), parent);
    // A disabled card is still drawn with its selection, so the choice stays visible while
    // onboarding is being finished.
    card->setTappable(enabled);
    return card;
}
} // namespace

// Zero and one have their own texts because the noun changes, above all in Finnish: 0 gives "Ei
// widgettejä", 1 gives "1 widget" and 4 gives "4 widgettiä". The general suffix carries its own
// leading space.
QString DashboardTemplateStep::widgetCountText(std::size_t count)
{
    if (count == 0)
        return L10n::pick(u"No widgets", u"Ei widgettejä");
    if (count == 1)
        return L10n::pick(u"1 widget", u"1 widget");
    return QString::number(count) + L10n::pick(u" widgets", u" widgettiä");
}

DashboardTemplateStep::DashboardTemplateStep(OnboardingController *controller,
                                             ClosePage closePage,
                                             QWidget *parent)
    : StepView(controller, Body::Fixed, parent)
    , m_closePage(std::move(closePage))
{
    sync();
}

void DashboardTemplateStep::finish()
{
    // Nothing waits for this task, so the step goes in as a QPointer and the close callback as a
    // copy rather than through this.
    runtime::fireAndForget(finishFromTemplateStep(QPointer<DashboardTemplateStep>(this),
                                                  QPointer<OnboardingController>(m_controller),
                                                  m_closePage),
                           QStringLiteral("onboarding finish"));
}

// Rebuilds the whole step from the controller's current state instead of patching existing
// widgets, so selection, enabled state, error and button label always agree with each other.
void DashboardTemplateStep::sync()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const l10n::AppLocalizations localizations = internal::activeLocalizations();
    const bool finishing = m_controller->isFinishing();
    const std::optional<QString> &choice = m_controller->selectedDashboardTemplate();
    // No choice and an empty id both mean the empty dashboard. This flag also guards the
    // dereference of choice in the loop below.
    const bool emptyChosen = !choice || choice->isEmpty();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    internal::addTitleAndSubtitle(
        column,
        L10n::pick(u"Pick your first dashboard", u"Valitse ensimmäinen koontinäyttösi"),
        L10n::pick(u"Start from a template or a blank page. You can edit it anytime.",
                   u"Aloita mallista tai tyhjästä. Voit muokata sitä milloin tahansa."),
        content);

    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);
    // Makes the tap handler for one card. It captures the controller and the id by value, so it
    // does not depend on this function's locals; nullopt stands for the empty dashboard.
    const auto select = [c = m_controller](std::optional<QString> id) {
        return [c, id] { c->setSelectedDashboardTemplate(id); };
    };

    auto *empty = choiceCard(emptyChosen, false, !finishing, select(std::nullopt), list);
    empty->setObjectName(QStringLiteral("onboardingTemplate-empty"));
    auto *emptyRow = new QHBoxLayout(empty);
    emptyRow->setContentsMargins(16, 14, 12, 14);
    emptyRow->addWidget(internal::styledLabel(L10n::pick(u"Start with an empty dashboard",
                                                         u"Aloita tyhjällä koontinäytöllä"),
                                              tokens.app.text.bodyMedium,
                                              tokens.app.scheme.onSurface,
                                              false,
                                              empty),
                        1);
    // The radio mark gets the same handler and enabled state as its card, so a tap on either one
    // makes the same choice.
    emptyRow->addWidget(
        new internal::RadioMark(emptyChosen, !finishing, select(std::nullopt), empty));
    cards->addWidget(empty);

    // The templates are built from the best training and recovery integrations the controller
    // reports, so the cards can differ with what the user has connected.
    for (const dashboard::PremadeTemplate &premade :
         dashboard::getPremadeDashboards(localizations,
                                         m_controller->bestTrainingIntegration(),
                                         m_controller->bestRecoveryIntegration())) {
        const bool selected = !emptyChosen && *choice == premade.templateId;
        auto *card = choiceCard(selected, true, !finishing, select(premade.templateId), list);
        card->setObjectName(QStringLiteral("onboardingTemplate-") + premade.templateId);
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(16, 14, 12, 14);
        auto *top = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        names->addWidget(internal::styledLabel(
            dashboard::premadeTemplateDisplayName(premade.templateId, localizations),
            tokens.app.text.titleSmall.withWeight(700),
            tokens.app.scheme.onSurface,
            false,
            card));
        auto *count = internal::styledLabel(widgetCountText(premade.widgets.size()),
                                            tokens.app.text.bodySmall,
                                            tokens.app.scheme.onSurfaceVariant,
                                            false,
                                            card);
        // This object name is the same on each template card, so look it up from the card, whose
        // own name ends in the template id.
        count->setObjectName(QStringLiteral("onboardingTemplateCount"));
        names->addWidget(count);
        top->addLayout(names, 1);
        top->addWidget(
            new internal::RadioMark(selected, !finishing, select(premade.templateId), card));
        cardColumn->addLayout(top);
        if (const std::optional<QString> description = templateDescription(premade.templateId))
            cardColumn->addWidget(internal::styledLabel(*description,
                                                        tokens.app.text.bodySmall,
                                                        tokens.app.scheme.onSurfaceVariant,
                                                        false,
                                                        card));
        cards->addWidget(card);
    }
    // The stretch takes up spare height and keeps a short list at the top.
    cards->addStretch();
    // Only the list scrolls. With stretch factor 1 it takes the remaining height, and the title
    // and the navigation buttons stay in place.
    column->addWidget(internal::framelessScrollArea(list, content), 1);

    // The controller's message only decides whether the label appears; its text is not passed on.
    if (m_controller->errorMessage())
        column->addWidget(internal::finishErrorLabel(content));
    // While finishing, the button is disabled and reads "Saving…", which keeps a second tap from
    // starting another finish.
    column->addWidget(new StepNavigationButtons(
        {.isLastStep = true,
         .onNext = [this] { finish(); },
         .canProceed = !finishing,
         .nextLabel = finishing ? L10n::pick(u"Saving…", u"Tallennetaan…")
                                : L10n::pick(u"Open dashboard", u"Avaa koontinäyttö")},
        content));
    m_body->set(content);
}

} // namespace tavrolo::onboarding::ui
