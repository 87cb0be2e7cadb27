/*
 * Runs the save and delete use cases over the real store and checks that the revision of the
 * metric query cache rises after a successful write and stands still after a refused or failed
 * one. The use cases are not handed the cache; it reaches them through the process-wide service
 * registry, where the fixture puts it for the length of a test.
 */
#include "features/custom_scripting/custom_script_use_cases.h"

#include "core/metric_query/metric_query_cache.h"
#include "custom_script_fixture.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

namespace tavrolo::custom_scripting::custom_script_use_cases_test {
namespace {

using storage::testing::ScriptedFileOperations;
using tavrolo::testing::awaitTask;

class CustomScriptUseCasesTest : public testing::CustomScriptStoreTest
{
protected:
    // The members are initialised before this body runs, so the cache already exists when it is
    // registered.
    CustomScriptUseCasesTest()
    {
        runtime::ServiceRegistry::instance().put<metric_query::MetricQueryCache>(m_cache);
    }

    // The registry instance outlives the test, so without this removal the next test could meet
    // this one's cache.
    ~CustomScriptUseCasesTest() override
    {
        (void)runtime::ServiceRegistry::instance().remove<metric_query::MetricQueryCache>();
    }

    std::shared_ptr<metric_query::MetricQueryCache> m_cache =
        std::make_shared<metric_query::MetricQueryCache>(std::make_shared<runtime::ManualClock>());
    std::shared_ptr<const usecases::StorageSyncPolicy> m_policy =
        std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
    // Both use cases take the store and the policy at construction, so those must be initialised
    // first: the store in the base class, the policy above.
    SaveCustomScriptUseCase m_save{m_store, m_store, m_policy};
    DeleteCustomScriptUseCase m_delete{m_store, m_store, m_policy};
};

TEST_F(CustomScriptUseCasesTest, AWriteRaisesTheQueryCacheRevisionOnlyWhenItSucceeds)
{
    // Revisions are compared with one another and never with a fixed number, so the starting value
    // does not matter.
    const auto start = m_cache->revision();
    const auto saved = awaitTask(m_save.call({.name = QStringLiteral("load")}));
    ASSERT_TRUE(saved);
    EXPECT_GT(m_cache->revision(), start);

    const auto afterSave = m_cache->revision();
    // The store's refusal comes back as an error value with a prefix in front of the store's own
    // message.
    const auto refused = awaitTask(m_save.call({.name = QStringLiteral("   ")}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Failed to save script: Script name cannot be empty");
    EXPECT_EQ(m_cache->revision(), afterSave);

    m_files->failNext(ScriptedFileOperations::Call::Write,
                      {storage::FileSystemError{scriptsFile(), 5, QStringLiteral("I/O error")}});
    const auto id = awaitTask(m_store->getScripts())[0].id;
    // The queued write error strikes here, since reading the id did not write. The script
    // therefore stays stored, and the same id can be deleted further down.
    const auto failed = awaitTask(m_delete.call({id}));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message.startsWith("Failed to delete script: "));
    EXPECT_EQ(m_cache->revision(), afterSave);

    // An unknown id is no error. The revision is read only after both deletes, so the check does
    // not tell which of them raised it.
    ASSERT_TRUE(awaitTask(m_delete.call({QStringLiteral("no such id")})));
    ASSERT_TRUE(awaitTask(m_delete.call({id})));
    EXPECT_GT(m_cache->revision(), afterSave);
    EXPECT_TRUE(awaitTask(m_store->getScripts()).empty());
}

} // namespace
} // namespace tavrolo::custom_scripting::custom_script_use_cases_test
