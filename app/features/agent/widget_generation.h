#pragma once

#include "common/result.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/agent_chat/widget_attachment.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::agent {

// The one-shot widget generation and copy of the language-model providers, registered by them
// when they land (each registration answers with the local or the cloud variant as configured).

struct WidgetValidation
{
    bool valid = false;
    /// What is wrong when not valid.
    QString error;
};

/// Checks that a generated widget map is a version-2 widget definition with its data and
/// presentation sections and without legacy top-level fields.
class GeneratedWidgetValidator
{
public:
    virtual ~GeneratedWidgetValidator() = default;
    [[nodiscard]] virtual WidgetValidation
    validateGeneratedWidgetV2(const widget_spec::Json &map) const = 0;
};

struct GenerateWidgetParams
{
    QString prompt;
    int laneIndex = 0;
    int sectionIndex = 0;
    std::optional<int> insertPosition{};
    std::vector<agent_chat::WidgetAttachment> attachments{};
};

struct CopyWidgetParams
{
    QString prompt;
    widget_spec::TavroloWidgetSpecV2 sourceWidget{};
    int laneIndex = 0;
    int sectionIndex = 0;
    std::optional<int> insertPosition{};
};

struct WidgetCreationFailure
{
    QString message;
};

using WidgetCreationResult =
    common::Result<widget_spec::TavroloWidgetSpecV2, WidgetCreationFailure>;

/// A new widget (fresh id, layout x = lane, y = section, z = insert position) from a
/// description.
class GenerateWidgetUseCase
{
public:
    virtual ~GenerateWidgetUseCase() = default;
    virtual QCoro::Task<WidgetCreationResult> call(GenerateWidgetParams params) = 0;
};

/// A new widget from an existing one and a description of the changes.
class CopyWidgetWithAdditionsUseCase
{
public:
    virtual ~CopyWidgetWithAdditionsUseCase() = default;
    virtual QCoro::Task<WidgetCreationResult> call(CopyWidgetParams params) = 0;
};

} // namespace tavrolo::agent
