#pragma once

#include "fit/data_message.h"

namespace tavrolo::fit {

/// Turns a definition into the empty message of its global number: the profile's message, or
/// a generic one for a number outside the profile.
class MessageFactory final
{
public:
    [[nodiscard]] static FitResult<DataMessage>
    fromDefinition(DefinitionPtr definition, std::vector<DeveloperField> developerFields = {});

    /// The layout that every data record of the definition shares; compile it once per
    /// definition and decode records with DataMessage::decode.
    [[nodiscard]] static std::shared_ptr<const MessageLayout>
    compileLayout(DefinitionPtr definition, std::vector<DeveloperField> developerFields = {});
};

/// The message of a global number outside the profile: name "generic", one field named
/// "field" per definition entry, values as stored.
struct GenericMessage final
{
    [[nodiscard]] static FitResult<DataMessage>
    create(DefinitionPtr definition, std::vector<DeveloperField> developerFields = {});
};

} // namespace tavrolo::fit
