/*
 * Keeps services type-erased in a vector of entries and drives their start and close hooks. An
 * eager put stores a finished instance, while a lazy put stores a factory that findErased runs at
 * the first lookup. Both paths meet in markCreated, which logs the creation and runs onInit. That
 * log, not the order of the entries, decides the order in which deleteAll closes services.
 */
#include "runtime/service_registry.h"

#include <algorithm>

namespace tavrolo::runtime {

ServiceRegistry::~ServiceRegistry()
{
    deleteAll();
}

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

bool ServiceRegistry::putErased(const Key &key,
                                std::shared_ptr<void> service,
                                Lifecycle *lifecycle,
                                bool permanent)
{
    if (indexOf(key) >= 0)
        return false;
    Entry entry{key, {}, Built{std::move(service), lifecycle}, true, permanent, key.type.name()};
    m_entries.push_back(std::move(entry));
    // Marked only once it is in m_entries, so an onInit that looks up its own key finds it.
    markCreated(m_entries.back());
    return true;
}

bool ServiceRegistry::lazyPutErased(const Key &key, std::function<Built()> factory, bool permanent)
{
    if (indexOf(key) >= 0)
        return false;
    m_entries.push_back(Entry{key, std::move(factory), {}, false, permanent, key.type.name()});
    return true;
}

std::shared_ptr<void> ServiceRegistry::findErased(const Key &key)
{
    const int index = indexOf(key);
    if (index < 0) {
        std::string message = "No service registered for type ";
        message += key.type.name();
        if (!key.tag.isEmpty())
            message += " with tag \"" + key.tag.toStdString() + "\"";
        throw ServiceNotFound(message);
    }
    if (!m_entries[index].created) {
        // The factory may register or look up other services, which can move the entries.
        Built built = m_entries[index].factory();
        const int current = indexOf(key);
        // The key was removed while the factory ran: the caller still gets the instance, but it is
        // not recorded and no hook runs for it here.
        if (current < 0)
            return built.service;
        Entry &entry = m_entries[current];
        // When a nested lookup of the same key built the service first, that instance stays and
        // this one is dropped.
        if (!entry.created) {
            entry.built = std::move(built);
            markCreated(entry);
        }
        return entry.built.service;
    }
    return m_entries[index].built.service;
}

bool ServiceRegistry::removeErased(const Key &key)
{
    const int index = indexOf(key);
    if (index < 0)
        return false;
    // Moved out so that the service outlives its erased entry and still exists when onClose runs.
    Entry entry = std::move(m_entries[index]);
    m_entries.erase(m_entries.begin() + index);
    if (entry.created) {
        std::erase_if(m_creationOrder,
                      [&](const Built &built) { return built.service == entry.built.service; });
        const bool stillRegistered = std::any_of(m_entries.begin(), m_entries.end(), [&](auto &e) {
            return e.created && e.built.service == entry.built.service;
        });
        if (entry.built.lifecycle && !stillRegistered)
            entry.built.lifecycle->onClose();
    }
    return true;
}

void ServiceRegistry::deleteAll()
{
    // Both lists are emptied before any hook runs, so a closing service finds none of these
    // entries; the local list holds the instances until the loop has ended.
    std::vector<Built> created = std::move(m_creationOrder);
    m_creationOrder.clear();
    m_entries.clear();
    // One instance may stand under several keys; close it once.
    // Keyed by the hooks, which are one object's whatever interface the key names.
    std::vector<Lifecycle *> closed;
    // Creations logged as A, B and A again under a second key close as A, then B; the older A is
    // skipped.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        if (!it->lifecycle
            || std::find(closed.begin(), closed.end(), it->lifecycle) != closed.end())
            continue;
        closed.push_back(it->lifecycle);
        it->lifecycle->onClose();
    }
}

std::vector<ServiceRegistry::EntryKey> ServiceRegistry::keys() const
{
    std::vector<EntryKey> result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.push_back({entry.key.type, entry.key.tag});
    return result;
}

int ServiceRegistry::indexOf(const Key &key) const
{
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        if (m_entries[i].key == key)
            return i;
    }
    return -1;
}

void ServiceRegistry::markCreated(Entry &entry)
{
    entry.created = true;
    m_creationOrder.push_back(entry.built);
    // The entry was logged just above and so matches itself: a count of 1 means a first creation,
    // a higher one that the object was logged before and must not get onInit again.
    const bool initialisedBefore =
        std::count_if(m_creationOrder.begin(),
                      m_creationOrder.end(),
                      [&](const Built &b) {
                          // Under an interface key the pointer is the interface's, not the
                          // object's; the hooks are the object's either way.
                          return b.service == entry.built.service
                                 || (b.lifecycle && b.lifecycle == entry.built.lifecycle);
                      })
        > 1;
    if (entry.built.lifecycle && !initialisedBefore)
        entry.built.lifecycle->onInit();
}

} // namespace tavrolo::runtime
