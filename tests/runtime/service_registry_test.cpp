/*
 * Checks how a service registry keys, builds, starts and closes the objects it holds. The services
 * count their start and close hooks in a counter owned by the test, and some also append their
 * value to a vector, so a test can read how often and in what order the hooks ran. Objects enter
 * ready-made through put, or through lazyPut as a builder that waits for the first find. They
 * leave through remove or deleteAll, which close what was really created.
 */
#include "runtime/service_registry.h"

#include <gtest/gtest.h>

namespace tavrolo::runtime {
namespace {

// Each test declares its counters before the registry: the registry's destructor closes the
// services, and they write to them.
struct Counter
{
    // Counts over every service given this counter, not per instance: two different services
    // started once each make 2.
    int initCount = 0;
    int closeCount = 0;
};

class Service : public Lifecycle
{
public:
    Service(Counter &counter, int value, std::vector<int> *closed = nullptr)
        : m_counter(counter)
        , value(value)
        , m_closed(closed)
    {}

    void onInit() override { ++m_counter.initCount; }

    void onClose() override
    {
        ++m_counter.closeCount;
        // The vector is optional; only the test that checks the closing order passes one, and like
        // the counter it must outlive the registry.
        if (m_closed)
            m_closed->push_back(value);
    }

    Counter &m_counter;
    int value;
    std::vector<int> *m_closed;
};

// Has no Lifecycle base, so it also shows that the registry takes plain types without hooks.
struct Other
{
    int value = 7;
};

TEST(ServiceRegistryTest, FirstRegistrationWinsAndStartHookRunsOnce)
{
    Counter counter;
    ServiceRegistry registry;
    EXPECT_TRUE(registry.put(std::make_shared<Service>(counter, 1)));
    // The refused service writes to the same counter, so the count of 1 below also proves that it
    // was never started.
    EXPECT_FALSE(registry.put(std::make_shared<Service>(counter, 2)));
    EXPECT_EQ(registry.find<Service>()->value, 1);
    EXPECT_EQ(counter.initCount, 1);
}

TEST(ServiceRegistryTest, TagsAreIndependentEntries)
{
    Counter counter;
    ServiceRegistry registry;
    auto shared = std::make_shared<Service>(counter, 1);
    registry.put(shared);
    // The same object goes in again under another tag, so three entries hold two objects.
    registry.put(shared, QStringLiteral("cloud"));
    registry.put(std::make_shared<Service>(counter, 2), QStringLiteral("local-only"));
    EXPECT_EQ(registry.find<Service>(QStringLiteral("cloud")).get(), shared.get());
    EXPECT_EQ(registry.find<Service>(QStringLiteral("local-only"))->value, 2);
    EXPECT_EQ(counter.initCount, 2) << "one instance under two keys starts once";
    registry.deleteAll();
    EXPECT_EQ(counter.closeCount, 2) << "and closes once";
}

class Interface
{
public:
    virtual ~Interface() = default;
    [[nodiscard]] virtual int answer() const = 0;
};

// The interface stands after the hooks, so its pointer differs from the object's.
class ServiceWithInterface final : public Service, public Interface
{
public:
    using Service::Service;

    // Reads a field of the Service base through the Interface pointer, so a wrongly adjusted
    // pointer would not give the 4 expected below.
    [[nodiscard]] int answer() const override { return value; }
};

TEST(ServiceRegistryTest, AnObjectUnderItsOwnTypeAndAnInterfaceStartsAndClosesOnce)
{
    Counter counter;
    ServiceRegistry registry;
    registry.lazyPut<ServiceWithInterface>(
        [&] { return std::make_shared<ServiceWithInterface>(counter, 4); });
    // This builder calls find itself, so looking up Interface first runs both builders, one inside
    // the other. The cast shares ownership of the same object but yields another address, so
    // comparing the stored pointers alone would take it for a second service and start it twice.
    registry.lazyPut<Interface>([&registry] {
        return std::static_pointer_cast<Interface>(registry.find<ServiceWithInterface>());
    });
    EXPECT_EQ(registry.find<Interface>()->answer(), 4);
    EXPECT_EQ(registry.find<ServiceWithInterface>()->answer(), 4);
    EXPECT_EQ(counter.initCount, 1);
    registry.deleteAll();
    EXPECT_EQ(counter.closeCount, 1);
}

TEST(ServiceRegistryTest, LazyBuilderRunsOnceAtFirstLookup)
{
    Counter counter;
    ServiceRegistry registry;
    int builds = 0;
    registry.lazyPut<Service>([&] {
        ++builds;
        return std::make_shared<Service>(counter, 3);
    });
    EXPECT_TRUE(registry.isRegistered<Service>()) << "a lazy entry counts as registered";
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(counter.initCount, 0);
    auto first = registry.find<Service>();
    auto second = registry.find<Service>();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(counter.initCount, 1);
}

TEST(ServiceRegistryTest, LazyBuilderMayRegisterOtherServices)
{
    ServiceRegistry registry;
    registry.lazyPut<Other>([&] {
        // Changes the registry while find is still waiting for the Other builder, so an iterator
        // or reference that find kept across the builder call could dangle.
        registry.put(std::make_shared<int>(5));
        return std::make_shared<Other>();
    });
    EXPECT_EQ(registry.find<Other>()->value, 7);
    EXPECT_EQ(*registry.find<int>(), 5);
}

TEST(ServiceRegistryTest, MissingLookupFails)
{
    ServiceRegistry registry;
    registry.put(std::make_shared<Other>());
    EXPECT_THROW((void)registry.find<Service>(), ServiceNotFound);
    // Other is registered without a tag; a lookup with a tag does not fall back to that entry.
    EXPECT_THROW((void)registry.find<Other>(QStringLiteral("cloud")), ServiceNotFound);
    EXPECT_EQ(registry.tryFind<Service>(), nullptr);
}

TEST(ServiceRegistryTest, DeleteAllClosesOnlyCreatedInstancesInReverseOrder)
{
    Counter counter;
    std::vector<int> closed;
    ServiceRegistry registry;
    int builds = 0;
    registry.put(std::make_shared<Service>(counter, 1, &closed), {}, /*permanent=*/true);
    registry.put(std::make_shared<Service>(counter, 2, &closed), QStringLiteral("b"));
    // Registered last, so closing in reverse order meets this entry first and has to pass over it
    // without building it.
    registry.lazyPut<Service>(
        [&] {
            ++builds;
            return std::make_shared<Service>(counter, 3, &closed);
        },
        QStringLiteral("never-looked-up"));
    registry.deleteAll();
    EXPECT_EQ(builds, 0) << "deleting never builds a lazy entry";
    // Registered as 1, 2, 3 and closed as 2, 1: the order is reversed and 3 is absent because it
    // was never built.
    EXPECT_EQ(closed, (std::vector<int>{2, 1}));
    EXPECT_EQ(registry.size(), 0) << "permanent entries go too";
    EXPECT_FALSE(registry.isRegistered<Service>());
}

TEST(ServiceRegistryTest, RemoveClosesTheCreatedInstance)
{
    Counter counter;
    ServiceRegistry registry;
    registry.put(std::make_shared<Service>(counter, 1));
    EXPECT_TRUE(registry.remove<Service>());
    // The entry is already gone, so the second call reports false and the close count stays at 1.
    EXPECT_FALSE(registry.remove<Service>());
    EXPECT_EQ(counter.closeCount, 1);
}

TEST(ServiceRegistryKeysTest, ListsEntriesInRegistrationOrderWithoutRemovedOnes)
{
    Counter counter;
    ServiceRegistry registry;
    registry.lazyPut<Other>([] { return std::make_shared<Other>(); }, QStringLiteral("b"));
    registry.put<Service>(std::make_shared<Service>(counter, 1));
    registry.put<Other>(std::make_shared<Other>());
    registry.put<Service>(std::make_shared<Service>(counter, 2)); // kept: the first wins
    registry.remove<Service>();

    // The tagged entry comes first although an empty tag would sort before "b", so the order is
    // that of registration. It is listed without having been built.
    const std::vector<ServiceRegistry::EntryKey> expected{
        {std::type_index(typeid(Other)), QStringLiteral("b")},
        {std::type_index(typeid(Other)), QString()}};
    EXPECT_EQ(registry.keys(), expected);
}

} // namespace
} // namespace tavrolo::runtime
