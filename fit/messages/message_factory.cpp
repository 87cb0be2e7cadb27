/*
 * Builds empty messages from definitions by compiling a layout first. The profile entry handed to
 * the compiler decides between a known message and a generic one.
 */
#include "fit/messages/message_factory.h"

#include "fit/profile/profile.h"

namespace tavrolo::fit {

std::shared_ptr<const MessageLayout>
MessageFactory::compileLayout(DefinitionPtr definition, std::vector<DeveloperField> developerFields)
{
    // Must run before the definition is moved away below. A null definition skips the lookup and
    // goes on to compile as it is.
    const MessageProfile *profile =
        definition ? findProfileMessage(definition->globalId()) : nullptr;
    return MessageLayout::compile(std::move(definition), std::move(developerFields), profile);
}

FitResult<DataMessage> MessageFactory::fromDefinition(DefinitionPtr definition,
                                                      std::vector<DeveloperField> developerFields)
{
    return DataMessage::fromLayout(
        compileLayout(std::move(definition), std::move(developerFields)));
}

FitResult<DataMessage> GenericMessage::create(DefinitionPtr definition,
                                              std::vector<DeveloperField> developerFields)
{
    // The null profile forces a generic layout even for a number the profile knows.
    return DataMessage::fromLayout(
        MessageLayout::compile(std::move(definition), std::move(developerFields), nullptr));
}

} // namespace tavrolo::fit
