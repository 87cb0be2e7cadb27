/*
 * Turns dashboard files into widget lists and back. On import, text is stripped, parsed within
 * caps and trimmed value by value, and then each array member becomes a named list of widgets. On
 * export, widgets take their map form and are encoded with one shared layout; writing to disk is a
 * separate step. The functions share no mutable state and report failures as return values holding
 * display text, to which ImportDashboardForm adds a prefix.
 */
#include "features/home/dashboard_json.h"

#include "common/capped_json_parse.h"
#include "common/json_array_of.h"
#include "common/uuid.h"
#include "features/dashboard/widget_payload.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <vector>

namespace tavrolo::home {

namespace {

using Json = nlohmann::ordered_json;

// Walks the document with a stack of its own: a pasted document may nest deeply.
void trimStringValues(Json &document)
{
    // The stored pointers stay valid because the walk replaces string values in place and adds or
    // removes no members. Object keys are not visited, so a dashboard name keeps its outer spaces.
    std::vector<Json *> pending{&document};
    while (!pending.empty()) {
        Json *value = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            const QString text = QString::fromStdString(value->get_ref<const std::string &>());
            const QString trimmed = text.trimmed();
            // Trimming can only shorten, so equal sizes mean nothing changed and the write is
            // skipped. " Run " has 5 characters against 3 for "Run", so it is replaced.
            if (trimmed.size() != text.size())
                *value = trimmed.toStdString();
        } else if (value->is_structured()) {
            for (auto &child : *value)
                pending.push_back(&child);
        }
    }
}

// Parses the refused text a second time just to obtain the library's message, a cost paid on the
// failure path alone. The generic text at the end covers a second parse that does not throw.
QString syntaxError(const std::string &text)
{
    try {
        const Json parsed = Json::parse(text);
        (void)parsed;
    } catch (const Json::parse_error &error) {
        // The reader's text without its "[json.exception.parse_error.101] " tag.
        const QString message = QString::fromUtf8(error.what());
        const qsizetype tagEnd = message.indexOf(QLatin1String("] "));
        return tagEnd < 0 ? message : message.mid(tagEnd + 2);
    }
    return QStringLiteral("invalid JSON");
}

// Only a bad definition is prefixed with its key: key "title" and message "not a string" give
// "title: not a string".
QString payloadMessage(const dashboard::WidgetPayloadError &error)
{
    if (error.kind != dashboard::WidgetPayloadError::Kind::BadDefinition)
        return error.message;
    return error.key.isEmpty() ? error.message : error.key + QStringLiteral(": ") + error.message;
}

// The replace handler puts U+FFFD in place of invalid UTF-8; the library's default handler would
// throw from dump().
QString encode(const Json &value)
{
    return QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace

QStringList dashboardFileExtensions()
{
    return {QStringLiteral("json")};
}

common::Result<NamedDashboards, QString> parseDashboardJson(const QString &text)
{
    using Failure = common::Failure<QString>;
    QString body = text;
    // This has to come before trimming. trimmed() does not count the mark as white space, so it
    // would shield the spaces behind it and keep a text holding only the mark from being seen as
    // empty.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    body = body.trimmed();
    if (body.isEmpty())
        return Failure{QStringLiteral("Please enter JSON data")};
    const std::string utf8 = body.toStdString();
    auto parsed = common::parseCappedJson(utf8, dashboard::dashboardJsonCaps);
    if (!parsed) {
        // A syntax error reads as the reader's own message; one beyond the caps as their reason.
        return Failure{common::isCapsRefusal(parsed.error())
                           ? QString::fromStdString(parsed.error())
                           : syntaxError(utf8)};
    }
    Json document = std::move(parsed.value());
    if (!document.is_object())
        return Failure{QStringLiteral("Invalid dashboard format")};
    trimStringValues(document);
    NamedDashboards dashboards;
    for (const auto &[name, member] : document.items()) {
        // For {"version": 2, "Run": []} the number is passed over and the result is one dashboard,
        // "Run", with no widgets.
        if (!member.is_array())
            continue;
        std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
        widgets.reserve(member.size());
        for (const Json &element : member) {
            auto widget = dashboard::readWidgetPayload(element);
            if (!widget)
                return Failure{payloadMessage(widget.error())};
            // A fresh id: an import of an export must not share its widget controllers and
            // agent updates with the original.
            widgets.push_back(widget->copyWith({.id = common::generateUuidV4()}));
        }
        dashboards.emplace_back(QString::fromStdString(name), std::move(widgets));
    }
    return dashboards;
}

common::Result<QString, QString> readDashboardFile(const QString &path)
{
    using Failure = common::Failure<QString>;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    if (file.size() > maxImportFileBytes) {
        return Failure{QStringLiteral("the file is %1 bytes; at most %2 bytes are read")
                           .arg(file.size())
                           .arg(maxImportFileBytes)};
    }
    // Asks for one byte beyond the limit, so growth since the size check shows: 10485760 bytes
    // pass, while 10485761 are refused.
    const QByteArray bytes = file.read(maxImportFileBytes + 1);
    if (bytes.size() > maxImportFileBytes)
        return Failure{QStringLiteral("the file grew past %1 bytes").arg(maxImportFileBytes)};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() means something only after
    // this line.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return Failure{QStringLiteral("the file is not valid UTF-8")};
    return text;
}

std::optional<QString> writeJsonFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // A short write skips commit(), and QSaveFile then drops its temporary file, leaving the
    // existing target untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

QString dashboardExportJson(const QString &name,
                            const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets)
{
    Json document = Json::object();
    document[name.toStdString()] =
        common::jsonArrayOf<Json>(widgets, &widget_spec::TavroloWidgetSpecV2::toMap);
    return encode(document);
}

QString widgetExportJson(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    return encode(widget.toMap());
}

QString sanitizeFileName(const QString &text)
{
    static const QString refused = QStringLiteral("<>:/\\|?*\"");
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar character : text) {
        // White space is left to the run rule below.
        const bool isControl = character.category() == QChar::Other_Control && !character.isSpace();
        // Each refused character gives its own "_", and only white space is merged: "week 1:
        // run/bike" becomes "week 1_ run_bike" here and "week_1__run_bike" after the last step.
        cleaned.append(refused.contains(character) || isControl ? QChar(u'_') : character);
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return cleaned.replace(whiteSpace, QStringLiteral("_"));
}

QString suggestedDashboardFileName(const QString &dashboardName)
{
    // The suffix is added after cleaning, so an empty name still gives "_dashboard.json".
    return sanitizeFileName(dashboardName.toLower()) + QStringLiteral("_dashboard.json");
}

QString suggestedWidgetFileName(const QString &widgetTitle)
{
    return sanitizeFileName(widgetTitle.toLower()) + QStringLiteral("_widget.json");
}

} // namespace tavrolo::home
