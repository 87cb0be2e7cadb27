/*
 * Loads the template a dashboard widget points at and publishes it, or an error text, through the
 * reactive fields of the base controller. runFetch() reads all templates, lets chooseTemplate()
 * pick one, adds its tags and converts the result for display. Fetches can overlap, so each takes
 * a ticket first and writes its result only if it is still the newest. The factory at the end
 * makes these controllers with the repository and database found in the service registry.
 */
#include "screens/planning/template_widget/stored_template_widget_controller.h"

#include "data/database/tavrolo_database.h"
#include "features/planning/planning_repositories.h"
#include "features/tags/data/template_tags.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/planning/template_widget/template_data_conversion.h"

#include <algorithm>

namespace tavrolo::planning_template_widget {
namespace {

using planning::TrainingSessionTemplate;

// The metric is lowered before the lookup, so "templateId" matches "templateid". A name added to
// the list must be in lower case, or it will never match.
bool namesTemplateId(const QString &metric)
{
    static const QStringList names = {QStringLiteral("template.id"),
                                      QStringLiteral("templateid"),
                                      QStringLiteral("trainingtemplateid"),
                                      QStringLiteral("trainingsessiontemplateid"),
                                      QStringLiteral("template_id")};
    return names.contains(metric.toLower());
}

// A string is taken out bare because dump() would keep its JSON quotes, and a quoted id matches no
// template. Other values use their JSON text, so the number 42 becomes "42".
QString valueText(const widget_spec::Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

const TrainingSessionTemplate *withId(const std::vector<TrainingSessionTemplate> &templates,
                                      const QString &id)
{
    const auto found = std::ranges::find(templates, id, &TrainingSessionTemplate::id);
    return found == templates.end() ? nullptr : &*found;
}

// Ignores case, and the first match wins when several templates share a title.
const TrainingSessionTemplate *withTitle(const std::vector<TrainingSessionTemplate> &templates,
                                         const QString &title)
{
    const QString wanted = title.toLower();
    const auto found = std::ranges::find_if(
        templates, [&](const auto &candidate) { return candidate.title.toLower() == wanted; });
    return found == templates.end() ? nullptr : &*found;
}

// Needs at least one template, since the last resort is the first in the list. A filter id is not
// checked by resolveTemplateId(), so it may name a template that no longer exists. With a filter
// for "t9" and only "t1" and "t2" stored, the lookup by that id fails, and the widget's id, its
// title and then "t1" are tried in turn.
const TrainingSessionTemplate &chooseTemplate(const widget_spec::TavroloWidgetSpecV2 &spec,
                                              const std::vector<TrainingSessionTemplate> &templates)
{
    if (const auto id = resolveTemplateId(spec, templates)) {
        if (const auto *chosen = withId(templates, *id))
            return *chosen;
    }
    if (const auto *chosen = withId(templates, spec.id()))
        return *chosen;
    if (const auto *chosen = withTitle(templates, spec.title()))
        return *chosen;
    return templates.front();
}

// Tags are an extra: the template is shown without them when they cannot be read.
QCoro::Task<std::vector<content_widgets::TemplateTagData>>
loadTemplateTags(std::shared_ptr<database::TavroloDatabase> database, QString templateId)
{
    std::vector<content_widgets::TemplateTagData> tags;
    try {
        // Thrown inside the try so that a missing database takes the same path as a failed read: a
        // warning in the log and no tags.
        if (!database)
            throw std::runtime_error("the database is not registered");
        const auto links =
            co_await tags::getTemplateTagsWithAbstractTag(std::move(database), templateId);
        for (const auto &link : links) {
            const auto &tag = link.abstractTag;
            // An empty custom name counts as none, and the tag then shows its type code.
            const QString custom = tag.customName.value_or(QString());
            tags.push_back(
                {.name = custom.isEmpty() ? tag.tagTypeCode : custom, .colorHex = tag.color});
        }
    } catch (...) {
        const auto description = runtime::describeError(std::current_exception());
        logging::getLogger().warning(u"Failed to load template tags: " + description.message,
                                     description.type + u": " + description.message);
        // A failure part way through the loop drops the tags already added, so the result is the
        // full list or nothing.
        tags.clear();
    }
    co_return tags;
}

} // namespace

StoredTemplateWidgetController::StoredTemplateWidgetController(
    widget_spec::TavroloWidgetSpecV2 initialSpec,
    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates,
    std::shared_ptr<database::TavroloDatabase> database,
    QObject *parent)
    : TrainingSessionTemplateWithQueryController(std::move(initialSpec), parent)
    , m_templates(std::move(templates))
    , m_database(std::move(database))
{}

// The constructor starts no fetch; the first one is asked for here, after the base class has done
// its own start.
void StoredTemplateWidgetController::onInit()
{
    TrainingSessionTemplateWithQueryController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

QCoro::Task<void> StoredTemplateWidgetController::runFetch(widget_controllers::FetchOptions)
{
    const widget_controllers::FetchTicket ticket = beginFetch();
    // Raised before the old error is cleared and lowered only after the results are set, so a view
    // that checks it first shows its spinner during the steps between.
    isLoading.set(true);
    hasError.set(false);
    errorMessage.set({});
    // Copies: the awaits below may outlive this controller.
    const auto repository = m_templates;
    const auto database = m_database;
    const widget_spec::TavroloWidgetSpecV2 current = spec();
    std::optional<content_widgets::TrainingSessionTemplateData> loaded;
    bool empty = false;
    // The error is kept for later instead of being handled in the catch, so that a fetch overtaken
    // by a newer one neither logs nor shows its failure.
    std::exception_ptr failure;
    try {
        if (!repository)
            throw std::runtime_error("the template repository is not registered");
        const std::vector<TrainingSessionTemplate> templates = co_await repository->getTemplates();
        if (templates.empty()) {
            empty = true;
        } else {
            const TrainingSessionTemplate chosen = chooseTemplate(current, templates);
            auto tags = co_await loadTemplateTags(database, chosen.id);
            loaded = toTrainingSessionTemplateData(chosen, std::move(tags));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Up to here the work after the first await uses only the local copies. An overtaken fetch
    // must also leave isLoading alone, since the newer fetch is now the one to lower it.
    if (!ticket.isNewest())
        co_return;
    if (failure) {
        const auto description = runtime::describeError(failure);
        logging::getLogger().error(u"Failed to load template widget data: " + description.message,
                                   description.type + u": " + description.message);
        hasError.set(true);
        errorMessage.set(QStringLiteral("Failed to load template."));
    } else if (empty) {
        // An empty store clears the old template, whereas the failure branch above leaves the last
        // loaded one in place behind the error.
        templateData.set(std::nullopt);
        hasError.set(true);
        errorMessage.set(QStringLiteral("No training session templates found."));
    } else {
        templateData.set(std::move(loaded));
    }
    isLoading.set(false);
}

std::optional<QString> resolveTemplateId(const widget_spec::TavroloWidgetSpecV2 &spec,
                                         const std::vector<TrainingSessionTemplate> &templates)
{
    const auto &filters = spec.filters();
    // Only the first filter on a template id counts. If it is not an equal comparison or has no
    // values, later ones are not tried and the widget's id and title decide.
    const auto filter = std::ranges::find_if(
        filters, [](const auto &candidate) { return namesTemplateId(candidate.metric); });
    if (filter != filters.end()
        && filter->comparison == widget_spec::QuerableItemFilterComparison::Equal
        && !filter->values.empty())
        return valueText(filter->values.front());
    if (withId(templates, spec.id()))
        return spec.id();
    if (const auto *titled = withTitle(templates, spec.title()))
        return titled->id;
    return std::nullopt;
}

// The lambda keeps a reference to the registry, so the registry must outlive every use of the
// factory. Both services are looked up on each create call, so they may be registered after the
// factory.
void registerTemplateWidgetControllerFactory(runtime::ServiceRegistry &registry)
{
    auto factory = std::make_shared<TemplateWidgetControllerFactory>();
    factory->create = [&registry](const widget_spec::TavroloWidgetSpecV2 &spec)
        -> std::shared_ptr<TrainingSessionTemplateWithQueryController> {
        return std::make_shared<StoredTemplateWidgetController>(
            spec,
            registry.tryFind<planning::AbstractTrainingSessionTemplateRepository>(),
            registry.tryFind<database::TavroloDatabase>());
    };
    registry.put<TemplateWidgetControllerFactory>(std::move(factory));
}

} // namespace tavrolo::planning_template_widget
