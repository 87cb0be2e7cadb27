#pragma once

#include <qcoro/qcorotask.h>

namespace tavrolo::shell::internal {

struct RegistrationScope;

/// The one validator of generated widget definitions, under its interface.
void registerGeneratedWidgetValidation(RegistrationScope &scope);
/// The prompt catalogue of the on-device widget generation, its bundled prompts loaded: a
/// failed read fails the start-up's registrations here.
QCoro::Task<void> registerPromptCatalog(RegistrationScope &scope);

} // namespace tavrolo::shell::internal
