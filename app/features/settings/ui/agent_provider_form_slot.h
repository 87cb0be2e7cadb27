#pragma once

class QWidget;

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::settings_ui {

enum class ProviderFormLayout { desktop, mobile };

/// The AI provider form embedded in the AI settings pages; null while this build has none, and
/// the pages then show no provider block.
[[nodiscard]] QWidget *makeEmbeddedProviderForm(runtime::ServiceRegistry &registry,
                                                ProviderFormLayout layout);

} // namespace tavrolo::settings_ui
