/*
 * Converts the structured parts of an assistant's message to JSON and back: content blocks,
 * question prompts with their style, confirmations and elicitations. The writers leave out the key
 * of an unset optional, and the readers turn a missing key back into an unset value, so the two
 * sides must agree on key names. Readers first check that they were given an object, then separate
 * required keys from those with a default. A confirmation changes status by producing a changed
 * copy, and its status words come from one table used for both writing and reading.
 */
#include "features/agent_chat/chat_content_blocks.h"

#include "common/json_array_of.h"

#include <array>

namespace tavrolo::agent_chat {

namespace cj = chat_json;

namespace {
// Masking also settles negative values: -1 becomes 0xFFFFFFFF, and 0x1FF0000FF becomes 0xFF0000FF.
std::uint32_t colourFrom(const Json &map, const char *key)
{
    // Any integer is split into its four 8-bit channels: only the low 32 bits are a colour.
    return static_cast<std::uint32_t>(cj::requireInteger(map, key) & 0xFFFFFFFFLL);
}

// For the toString() texts only. JSON output leaves an unset value out instead of writing this
// word.
QString optionalText(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

// Pads to eight hex digits so that leading zero channels stay visible: 255 gives
// "Color(0x000000ff)".
QString colourText(const std::optional<std::uint32_t> &colour)
{
    return colour ? QStringLiteral("Color(0x%1)").arg(*colour, 8, 16, QLatin1Char('0'))
                  : QStringLiteral("null");
}

// A side that is not given counts as zero, so {"left": 8} means 8, 0, 0, 0.
double sideOf(const Json &padding, const char *side)
{
    return cj::readNumber(padding, side).value_or(0.0);
}

// Takes the request by value and changes that copy, so the one the caller holds stays as it was.
// The option is replaced outright: passing an empty optional would clear an earlier choice.
ConfirmationRequestData withStatus(ConfirmationRequestData request,
                                   ConfirmationRequestStatus status,
                                   std::optional<QString> optionId)
{
    request.status = status;
    request.selectedOptionId = std::move(optionId);
    return request;
}

// These words are what toJson() stores and what fromJson() looks up. Changing one leaves
// conversations saved with the old word unmatched, and a new status needs an entry here and a
// larger array size.
constexpr std::array<common::EnumName<ConfirmationRequestStatus>, 5> statusNames{{
    {ConfirmationRequestStatus::pending, "pending"},
    {ConfirmationRequestStatus::submitting, "submitting"},
    {ConfirmationRequestStatus::answered, "answered"},
    {ConfirmationRequestStatus::failed, "failed"},
    {ConfirmationRequestStatus::expired, "expired"},
}};
} // namespace

// Question prompts

Json QuestionPromptStyle::toMap() const
{
    // A style with nothing set becomes {}. The tests ask whether a value is there and not whether
    // it is non-zero, so colour 0 and radius 0 are written.
    Json map = Json::object();
    if (backgroundColor)
        map["backgroundColor"] = *backgroundColor;
    if (textColor)
        map["textColor"] = *textColor;
    if (borderRadius)
        map["borderRadius"] = *borderRadius;
    if (padding) {
        // All four sides are written, zeros included, so a stored padding is complete even though
        // the reader would accept a partial one.
        map["padding"] = Json{{"left", padding->left},
                              {"top", padding->top},
                              {"right", padding->right},
                              {"bottom", padding->bottom}};
    }
    return map;
}

QuestionPromptStyle QuestionPromptStyle::fromMap(const Json &map)
{
    cj::requireObject(map, "A question prompt style");
    QuestionPromptStyle style;
    // colourFrom() demands an integer, so presence has to be tested before the call; a style
    // without colours is valid.
    if (cj::present(map, "backgroundColor"))
        style.backgroundColor = colourFrom(map, "backgroundColor");
    if (cj::present(map, "textColor"))
        style.textColor = colourFrom(map, "textColor");
    style.borderRadius = cj::readNumber(map, "borderRadius");
    // An absent padding stays unset, while an empty object yields a padding of four zeros. The two
    // compare and print differently.
    if (const auto padding = cj::readObject(map, "padding")) {
        style.padding = QuestionPromptPadding{sideOf(*padding, "left"),
                                              sideOf(*padding, "top"),
                                              sideOf(*padding, "right"),
                                              sideOf(*padding, "bottom")};
    }
    return style;
}

QString QuestionPromptStyle::toString() const
{
    // Chained arg() calls are fine here because the inserted texts are numbers and cannot contain
    // a place marker.
    const QString paddingText = padding ? QStringLiteral("EdgeInsets(%1, %2, %3, %4)")
                                              .arg(padding->left)
                                              .arg(padding->top)
                                              .arg(padding->right)
                                              .arg(padding->bottom)
                                        : QStringLiteral("null");
    return QStringLiteral("QuestionPromptStyle(backgroundColor: ") + colourText(backgroundColor)
           + QStringLiteral(", textColor: ") + colourText(textColor)
           + QStringLiteral(", borderRadius: ")
           + (borderRadius ? QString::number(*borderRadius) : QStringLiteral("null"))
           + QStringLiteral(", padding: ") + paddingText + u')';
}

Json QuestionPromptWidgetModel::toMap() const
{
    Json map = Json::object();
    // The text key is always written, even when empty; prompt and style appear only when set.
    map["text"] = cj::text(text);
    if (prompt)
        map["prompt"] = cj::text(*prompt);
    if (style)
        map["style"] = style->toMap();
    return map;
}

QuestionPromptWidgetModel QuestionPromptWidgetModel::fromMap(const Json &map)
{
    cj::requireObject(map, "A question prompt");
    QuestionPromptWidgetModel model{cj::textOrEmpty(map, "text"), cj::readText(map, "prompt"), {}};
    // contains() is also true for an explicit null, so a null style goes on to the object check in
    // QuestionPromptStyle::fromMap() and is not treated as absent.
    if (map.contains("style"))
        model.style = QuestionPromptStyle::fromMap(map.at("style"));
    return model;
}

QString QuestionPromptWidgetModel::toString() const
{
    return QStringLiteral("QuestionPromptWidgetModel(text: ") + text + QStringLiteral(", prompt: ")
           + optionalText(prompt) + QStringLiteral(", style: ")
           + (style ? style->toString() : QStringLiteral("null")) + u')';
}

// Content blocks

Json contentBlockToJson(const AssistantContentBlock &block)
{
    // Each branch writes a "type" word that contentBlockFromJson() compares literally, so the two
    // functions have to change together.
    Json json = Json::object();
    if (const auto *text = std::get_if<AssistantTextContentBlock>(&block)) {
        json["type"] = "text";
        json["text"] = cj::text(text->text);
    } else if (const auto *widget = std::get_if<AssistantWidgetContentBlock>(&block)) {
        json["type"] = "widget";
        json["widgetId"] = cj::text(widget->widgetId);
        if (widget->widgetConfig)
            json["widgetConfig"] = *widget->widgetConfig;
    } else {
        // The last branch assumes the only kind left. If the variant gained a fourth kind without
        // a branch above, std::get would throw std::bad_variant_access here.
        const auto &question = std::get<AssistantQuestionPromptContentBlock>(block);
        json["type"] = "question_prompt";
        json["promptId"] = cj::text(question.promptId);
        json["model"] = question.model.toMap();
    }
    return json;
}

AssistantContentBlock contentBlockFromJson(const Json &map)
{
    cj::requireObject(map, "A content block");
    const Json *type = cj::present(map, "type");
    // Anything can stand under "type", and it is turned into text so that the error below can
    // quote it: a missing type reads "null", the number 7 reads "7".
    const QString kind = !type               ? QStringLiteral("null")
                         : type->is_string() ? QString::fromStdString(type->get<std::string>())
                                             : QString::fromStdString(type->dump());
    if (kind == u"text")
        return AssistantTextContentBlock{cj::textOrEmpty(map, "text")};
    if (kind == u"widget")
        return AssistantWidgetContentBlock{cj::textOrEmpty(map, "widgetId"),
                                           cj::readObject(map, "widgetConfig")};
    if (kind == u"question_prompt") {
        // A prompt without a model is accepted. The empty object goes through the normal reader
        // and gives an empty text with neither prompt nor style.
        const Json model = cj::readObject(map, "model").value_or(Json::object());
        return AssistantQuestionPromptContentBlock{cj::textOrEmpty(map, "promptId"),
                                                   QuestionPromptWidgetModel::fromMap(model)};
    }
    // An unknown kind is an error and is not skipped, so whoever reads a list of blocks has to
    // expect the exception.
    throw ChatDataError(QStringLiteral("Unknown AssistantContentBlock type: ") + kind);
}

// Confirmations

Json ConfirmationOption::toJson() const
{
    Json json = Json::object();
    json["id"] = cj::text(id);
    json["label"] = cj::text(label);
    if (description)
        json["description"] = cj::text(*description);
    return json;
}

ConfirmationOption ConfirmationOption::fromJson(const Json &map)
{
    cj::requireObject(map, "A confirmation option");
    // The id and the label are required, because the id is what a choice is recorded by and the
    // label is what names it; the description may be missing.
    return {cj::requireText(map, "id"),
            cj::requireText(map, "label"),
            cj::readText(map, "description")};
}

const common::EnumNames<ConfirmationRequestStatus> &confirmationStatusNames()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Initialisation of a local static is safe when several threads make that first call.
    static const common::EnumNames<ConfirmationRequestStatus> names{"ConfirmationRequestStatus",
                                                                    statusNames};
    return names;
}

ConfirmationRequestData ConfirmationRequestData::withSubmitting(const QString &optionId) const
{
    // This and the two methods after it record the option along with the status. None of them
    // looks at the current status, so the order pending, submitting, then answered or failed is up
    // to the caller.
    return withStatus(*this, ConfirmationRequestStatus::submitting, optionId);
}

ConfirmationRequestData ConfirmationRequestData::withAnswered(const QString &optionId) const
{
    return withStatus(*this, ConfirmationRequestStatus::answered, optionId);
}

ConfirmationRequestData ConfirmationRequestData::withFailure(const QString &optionId) const
{
    // The option that failed stays selected, so the request still tells which choice was being
    // sent.
    return withStatus(*this, ConfirmationRequestStatus::failed, optionId);
}

ConfirmationRequestData ConfirmationRequestData::expire() const
{
    // Takes no option but passes the existing one on, since withStatus() overwrites the field. A
    // request that expires while submitting "yes" keeps "yes".
    return withStatus(*this, ConfirmationRequestStatus::expired, selectedOptionId);
}

Json ConfirmationRequestData::toJson() const
{
    Json json = Json::object();
    json["confirmationId"] = cj::text(confirmationId);
    if (confirmationPurpose)
        json["confirmationPurpose"] = cj::text(*confirmationPurpose);
    json["confirmationPrompt"] = cj::text(confirmationPrompt);
    json["confirmationOptions"] =
        common::jsonArrayOf<Json>(confirmationOptions, &ConfirmationOption::toJson);
    if (selectedOptionId)
        json["selectedOptionId"] = cj::text(*selectedOptionId);
    // Always written, so the fallback in fromJson() does not decide the status of data stored by
    // this method.
    json["status"] = confirmationStatusNames().nameOf(status).toStdString();
    return json;
}

ConfirmationRequestData ConfirmationRequestData::fromJson(const Json &map)
{
    cj::requireObject(map, "A confirmation request");
    ConfirmationRequestData request;
    // Without an id the request cannot be read, whereas a missing prompt text just becomes empty.
    request.confirmationId = cj::requireText(map, "confirmationId");
    request.confirmationPurpose = cj::readText(map, "confirmationPurpose");
    request.confirmationPrompt = cj::textOrEmpty(map, "confirmationPrompt");
    request.confirmationOptions =
        cj::readList(map, "confirmationOptions", &ConfirmationOption::fromJson);
    request.selectedOptionId = cj::readText(map, "selectedOptionId");
    // Infers a status for data that has none: a selected option "yes" means answered, no selection
    // means pending. The selection must therefore be read first. A stored status takes precedence,
    // so "failed" together with "yes" stays failed.
    const auto fallback = request.selectedOptionId ? ConfirmationRequestStatus::answered
                                                   : ConfirmationRequestStatus::pending;
    request.status = cj::caseOr(confirmationStatusNames(), map, "status", fallback);
    return request;
}

// Elicitations

Json AgentElicitationInput::toJson() const
{
    Json json = Json::object();
    json["name"] = cj::text(name);
    json["label"] = cj::text(label);
    json["type"] = cj::text(type);
    if (placeholder)
        json["placeholder"] = cj::text(*placeholder);
    json["required"] = required;
    // An empty list is still written as [], which keeps "no choices offered" apart from "options
    // not given".
    if (options)
        json["options"] = common::jsonArrayOf<Json>(*options, cj::text);
    if (defaultValue)
        json["defaultValue"] = cj::text(*defaultValue);
    return json;
}

AgentElicitationInput AgentElicitationInput::fromJson(const Json &map)
{
    cj::requireObject(map, "An elicitation input");
    // The values are passed by position, so this order must match the struct's members. A missing
    // "required" means the input is optional, and the type is kept as plain text without a check
    // against known kinds.
    return {cj::requireText(map, "name"),
            cj::requireText(map, "label"),
            cj::requireText(map, "type"),
            cj::readText(map, "placeholder"),
            cj::boolOr(map, "required", false),
            cj::readTextList(map, "options"),
            cj::readText(map, "defaultValue")};
}

Json AgentElicitationData::toJson() const
{
    Json json = Json::object();
    // Title, timeout and response are left out when unset, but the two flags are always written,
    // so stored data states its outcome explicitly.
    json["elicitationId"] = cj::text(elicitationId);
    json["prompt"] = cj::text(prompt);
    json["inputs"] = common::jsonArrayOf<Json>(inputs, &AgentElicitationInput::toJson);
    if (title)
        json["title"] = cj::text(*title);
    if (timeout)
        json["timeout"] = *timeout;
    // Stored as the JSON object it already is; the answers are not checked here against the names
    // of the inputs.
    if (userResponse)
        json["userResponse"] = *userResponse;
    json["isCompleted"] = isCompleted;
    json["isCancelled"] = isCancelled;
    return json;
}

AgentElicitationData AgentElicitationData::fromJson(const Json &map)
{
    cj::requireObject(map, "An elicitation");
    AgentElicitationData data;
    data.elicitationId = cj::requireText(map, "elicitationId");
    data.prompt = cj::requireText(map, "prompt");
    data.inputs = cj::readList(map, "inputs", &AgentElicitationInput::fromJson);
    data.title = cj::readText(map, "title");
    data.timeout = cj::readInteger(map, "timeout");
    data.userResponse = cj::readObject(map, "userResponse");
    // Data without flags reads as neither completed nor cancelled. Each flag is read on its own
    // and is not derived from the presence of a response.
    data.isCompleted = cj::boolOr(map, "isCompleted", false);
    data.isCancelled = cj::boolOr(map, "isCancelled", false);
    return data;
}

} // namespace tavrolo::agent_chat
