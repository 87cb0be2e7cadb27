#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace tavrolo::runtime {

/// Optional start and close hooks of a registered service.
class Lifecycle
{
public:
    virtual ~Lifecycle() = default;

    virtual void onInit() {}

    virtual void onClose() {}
};

class ServiceNotFound final : public std::runtime_error
{
public:
    explicit ServiceNotFound(const std::string &what)
        : std::runtime_error(what)
    {}
};

/// The process-wide registry of services, keyed by type and an optional tag.
/// The first registration of a key wins; lazy entries are built at their first lookup.
/// GUI thread only.
class ServiceRegistry final
{
public:
    ServiceRegistry() = default;
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry &) = delete;
    ServiceRegistry &operator=(const ServiceRegistry &) = delete;

    static ServiceRegistry &instance();

    /// Stores an existing instance and runs its start hook. Returns false (and keeps the
    /// existing entry) when the key is already registered.
    template<typename T>
    bool put(std::shared_ptr<T> service, const QString &tag = {}, bool permanent = false)
    {
        return putErased(
            key<T>(tag), std::static_pointer_cast<void>(service), asLifecycle(service), permanent);
    }

    /// Stores a builder that runs at the first lookup.
    template<typename T>
    bool lazyPut(std::function<std::shared_ptr<T>()> factory,
                 const QString &tag = {},
                 bool permanent = false)
    {
        auto erased = [factory = std::move(factory)]() -> Built {
            auto service = factory();
            return {std::static_pointer_cast<void>(service), asLifecycle(service)};
        };
        return lazyPutErased(key<T>(tag), std::move(erased), permanent);
    }

    /// Throws ServiceNotFound when nothing is registered under the type and tag.
    template<typename T>
    [[nodiscard]] std::shared_ptr<T> find(const QString &tag = {})
    {
        return std::static_pointer_cast<T>(findErased(key<T>(tag)));
    }

    /// The service, or null when nothing is registered under the type and tag.
    template<typename T>
    [[nodiscard]] std::shared_ptr<T> tryFind(const QString &tag = {})
    {
        if (!isRegistered<T>(tag))
            return nullptr;
        return find<T>(tag);
    }

    template<typename T>
    [[nodiscard]] bool isRegistered(const QString &tag = {}) const
    {
        return indexOf(key<T>(tag)) >= 0;
    }

    /// Removes one entry, running its close hook when it was created. Returns whether it existed.
    template<typename T>
    bool remove(const QString &tag = {})
    {
        return removeErased(key<T>(tag));
    }

    /// Removes every entry, permanent ones included, and runs the close hooks of the created
    /// instances in reverse order of creation.
    void deleteAll();

    [[nodiscard]] int size() const { return static_cast<int>(m_entries.size()); }

    /// A registered type and tag.
    struct EntryKey
    {
        std::type_index type;
        QString tag;
        bool operator==(const EntryKey &) const = default;
    };

    /// Every entry's type and tag, in the order of registration.
    [[nodiscard]] std::vector<EntryKey> keys() const;

private:
    struct Key
    {
        std::type_index type;
        QString tag;
        bool operator==(const Key &) const = default;
    };

    struct Built
    {
        std::shared_ptr<void> service;
        Lifecycle *lifecycle = nullptr;
    };

    struct Entry
    {
        Key key;
        std::function<Built()> factory;
        Built built;
        bool created = false;
        bool permanent = false;
        std::string typeName;
    };

    template<typename T>
    static Key key(const QString &tag)
    {
        return Key{std::type_index(typeid(T)), tag};
    }

    template<typename T>
    static Lifecycle *asLifecycle(const std::shared_ptr<T> &service)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<Lifecycle *>(service.get());
        else
            return nullptr;
    }

    bool
    putErased(const Key &key, std::shared_ptr<void> service, Lifecycle *lifecycle, bool permanent);
    bool lazyPutErased(const Key &key, std::function<Built()> factory, bool permanent);
    std::shared_ptr<void> findErased(const Key &key);
    bool removeErased(const Key &key);
    [[nodiscard]] int indexOf(const Key &key) const;
    void markCreated(Entry &entry);

    std::vector<Entry> m_entries;
    std::vector<Built> m_creationOrder;
};

} // namespace tavrolo::runtime
