#pragma once

namespace tavrolo::shell::internal {

struct RegistrationScope;

/// The mirror of the configuration files between the local settings folder and the cloud
/// drive's, over the merge of the two folders. This system has no cloud drive: its folder is
/// empty, so the mirror never merges, and the use cases' deletion marks and uploads stay off.
void registerConfigurationSync(RegistrationScope &scope);

} // namespace tavrolo::shell::internal
