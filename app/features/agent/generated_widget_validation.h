#pragma once

#include "core/widget_spec/model_read_error.h"
#include "features/agent/widget_generation.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace tavrolo::agent {

// The checks every generated, fetched or pasted widget definition passes before it is stored
// or drawn. The texts are written for a language model that retries with them.

/// The first rule of the version-2 shape that the map breaks, or valid. Never throws.
[[nodiscard]] WidgetValidation validateGeneratedWidgetV2(const widget_spec::Json &map);

/// "GeneratedWidgetValidation.valid" when valid, else the error itself.
[[nodiscard]] QString toString(const WidgetValidation &validation);

/// A widget argument read into a checked version-2 map; exactly one of the two is set.
struct ParsedWidget
{
    std::optional<widget_spec::Json> widgetJson;
    std::optional<QString> error;
};

/// The widget argument of a tool call or service answer: a map, or a JSON text of one (null
/// counts as absent). Refusals are logged as warnings starting with source.
[[nodiscard]] ParsedWidget parseAndValidateWidgetArg(const widget_spec::Json &value,
                                                     const QString &source);

/// A version that cannot be read as an integer.
class WidgetVersionFormatError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// An integer as is, another number truncated toward zero, a text trimmed and read as an
/// integer; none for anything else.
[[nodiscard]] std::optional<int> parseTavroloWidgetSpecVersion(const widget_spec::Json &value);

/// The map's "version" (2 when missing or null); throws WidgetVersionFormatError when it cannot
/// be read. Callers compare it with 2 and write it back, so that "2" passes the first rule.
[[nodiscard]] int normalizeTavroloWidgetSpecVersionFromMap(const widget_spec::Json &map);

/// The validation above behind the interface its users find in the registry.
class GeneratedWidgetV2Validator final : public GeneratedWidgetValidator
{
public:
    [[nodiscard]] WidgetValidation
    validateGeneratedWidgetV2(const widget_spec::Json &map) const override;
};

} // namespace tavrolo::agent
