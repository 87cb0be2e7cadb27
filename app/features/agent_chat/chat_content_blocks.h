#pragma once

#include "common/enum_names.h"
#include "features/agent_chat/chat_json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::agent_chat {

// The structured parts of an assistant answer and the questions a turn puts to the user, with
// their stored JSON. Readers raise ChatDataError on a missing required key or a value of the
// wrong kind.

struct QuestionPromptPadding
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    bool operator==(const QuestionPromptPadding &) const = default;
};

struct QuestionPromptStyle
{
    /// 32-bit ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
    std::optional<std::uint32_t> backgroundColor;
    std::optional<std::uint32_t> textColor;
    std::optional<double> borderRadius;
    std::optional<QuestionPromptPadding> padding;

    bool operator==(const QuestionPromptStyle &) const = default;

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] static QuestionPromptStyle fromMap(const Json &map);
    [[nodiscard]] QString toString() const;
};

struct QuestionPromptWidgetModel
{
    /// The question.
    QString text;
    /// What the chat sends when the user picks the question; the question itself when none.
    std::optional<QString> prompt;
    std::optional<QuestionPromptStyle> style;

    bool operator==(const QuestionPromptWidgetModel &) const = default;

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] static QuestionPromptWidgetModel fromMap(const Json &map);
    [[nodiscard]] QString toString() const;
};

struct AssistantTextContentBlock
{
    QString text;

    bool operator==(const AssistantTextContentBlock &) const = default;
};

struct AssistantWidgetContentBlock
{
    QString widgetId;
    /// The widget's definition in its JSON form.
    std::optional<Json> widgetConfig;

    bool operator==(const AssistantWidgetContentBlock &) const = default;
};

struct AssistantQuestionPromptContentBlock
{
    QString promptId;
    QuestionPromptWidgetModel model;

    bool operator==(const AssistantQuestionPromptContentBlock &) const = default;
};

/// One block of an answer's structured body: text, an embedded widget or a question prompt.
/// Blocks of different kinds are never equal.
using AssistantContentBlock = std::variant<AssistantTextContentBlock,
                                           AssistantWidgetContentBlock,
                                           AssistantQuestionPromptContentBlock>;

[[nodiscard]] Json contentBlockToJson(const AssistantContentBlock &block);
/// Reads one block by its "type"; any other type raises "Unknown AssistantContentBlock type: "
/// and the type.
[[nodiscard]] AssistantContentBlock contentBlockFromJson(const Json &map);

struct ConfirmationOption
{
    QString id;
    /// The button text.
    QString label;
    std::optional<QString> description;

    bool operator==(const ConfirmationOption &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ConfirmationOption fromJson(const Json &map);
};

enum class ConfirmationRequestStatus { pending, submitting, answered, failed, expired };

[[nodiscard]] const common::EnumNames<ConfirmationRequestStatus> &confirmationStatusNames();

/// A confirmation question the chat follows through the user's answer; stored with its message.
struct ConfirmationRequestData
{
    /// The id by which the agent matches the answer.
    QString confirmationId;
    /// What is confirmed (a purpose key such as an intent name).
    std::optional<QString> confirmationPurpose;
    QString confirmationPrompt;
    std::vector<ConfirmationOption> confirmationOptions;
    std::optional<QString> selectedOptionId;
    ConfirmationRequestStatus status = ConfirmationRequestStatus::pending;

    bool operator==(const ConfirmationRequestData &) const = default;

    [[nodiscard]] ConfirmationRequestData withSubmitting(const QString &optionId) const;
    [[nodiscard]] ConfirmationRequestData withAnswered(const QString &optionId) const;
    [[nodiscard]] ConfirmationRequestData withFailure(const QString &optionId) const;
    /// Expired, the selection kept.
    [[nodiscard]] ConfirmationRequestData expire() const;

    [[nodiscard]] Json toJson() const;
    /// A missing or unknown "status" reads as answered when an option was selected, else
    /// pending.
    [[nodiscard]] static ConfirmationRequestData fromJson(const Json &map);
};

struct AgentElicitationInput
{
    QString name;
    QString label;
    QString type;
    std::optional<QString> placeholder;
    bool required = false;
    std::optional<QStringList> options;
    std::optional<QString> defaultValue;

    bool operator==(const AgentElicitationInput &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static AgentElicitationInput fromJson(const Json &map);
};

/// A small form the agent asked the user to fill in; kept and stored with its message.
struct AgentElicitationData
{
    QString elicitationId;
    QString prompt;
    std::vector<AgentElicitationInput> inputs;
    std::optional<QString> title;
    std::optional<std::int64_t> timeout;
    std::optional<Json> userResponse;
    bool isCompleted = false;
    bool isCancelled = false;

    bool operator==(const AgentElicitationData &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static AgentElicitationData fromJson(const Json &map);
};

} // namespace tavrolo::agent_chat
