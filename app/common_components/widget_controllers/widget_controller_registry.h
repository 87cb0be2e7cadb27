#pragma once

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "runtime/service_registry.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace tavrolo::widget_controllers {

/// The controller registered under a widget's id is of another class than the caller needs.
class WrongWidgetControllerType final : public std::runtime_error
{
public:
    explicit WrongWidgetControllerType(const QString &tag);
};

/// The controller of class T under tag (a widget's id). One id holds at most one controller:
/// a controller of another class registered there is removed (and closed) and a new one made
/// with create() is registered, which runs its onInit(). A matching one is returned as it is.
template<typename T>
std::shared_ptr<T> getOrCreateWidgetController(const QString &tag,
                                               const std::function<std::shared_ptr<T>()> &create,
                                               runtime::ServiceRegistry &registry)
{
    static_assert(std::is_base_of_v<AbstractTavroloWidgetController, T>);
    if (registry.isRegistered<T>(tag))
        return registry.find<T>(tag);
    if (registry.isRegistered<AbstractTavroloWidgetController>(tag)) {
        auto existing = registry.find<AbstractTavroloWidgetController>(tag);
        if (auto matching = std::dynamic_pointer_cast<T>(existing))
            return matching;
        registry.remove<AbstractTavroloWidgetController>(tag);
    }
    std::shared_ptr<T> created = create();
    registry.put<AbstractTavroloWidgetController>(created, tag);
    return created;
}

/// The controller registered under tag, as a T. Throws runtime::ServiceNotFound when none is
/// registered and WrongWidgetControllerType when it is of another class: callers use it only
/// where the controller was created before.
template<typename T>
std::shared_ptr<T> getWidgetController(const QString &tag, runtime::ServiceRegistry &registry)
{
    static_assert(std::is_base_of_v<AbstractTavroloWidgetController, T>);
    auto found = std::dynamic_pointer_cast<T>(registry.find<AbstractTavroloWidgetController>(tag));
    if (!found)
        throw WrongWidgetControllerType(tag);
    return found;
}

} // namespace tavrolo::widget_controllers
