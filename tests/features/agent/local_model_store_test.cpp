#include "features/agent/local_model_store.h"

#include "features/agent/local_model_catalogue.h"
#include "http/http_body_stream.h"
#include "http/http_cancel_token.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::BodyFraming;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

constexpr qint64 kMiB = 1048576;

/// A body sent in pieces of pieceBytes, a millisecond apart.
ScriptedResponse inPieces(const QByteArray &bytes,
                          int pieceBytes,
                          BodyFraming framing = BodyFraming::contentLength,
                          bool stallAfterPieces = false)
{
    ScriptedResponse response;
    response.bodyPieces = ScriptedResponse::piecesOf(bytes, pieceBytes);
    response.pieceInterval = std::chrono::milliseconds(1);
    response.framing = framing;
    response.stallAfterPieces = stallAfterPieces;
    return response;
}

ScriptedResponse whole(const QByteArray &bytes)
{
    return ScriptedResponse::text(200, bytes);
}

TEST(LocalModelCatalogueTest, ListsTheSevenFilesWithTheirLabelsAndCaps)
{
    const char *const labels[] = {
        "731 MB", "508 MB", "1.19 GB", "2.33 GB", "2.55 GB", "2.89 GB", "4.64 GB"};
    const auto models = bundledModels();
    ASSERT_EQ(models.size(), std::size(labels));
    for (std::size_t i = 0; i < models.size(); ++i) {
        const BundledModel &model = models[i];
        EXPECT_EQ(approxSizeLabel(model), QString::fromLatin1(labels[i])) << model.id.toStdString();
        EXPECT_EQ(model.sizeCapBytes(), model.expectedSizeBytes + 33554432)
            << model.id.toStdString();
        EXPECT_TRUE(model.downloadUrl.endsWith(u"/resolve/main/" + model.fileName))
            << model.id.toStdString();
        EXPECT_EQ(model.sha256.size(), 64) << model.id.toStdString();
        EXPECT_EQ(&bundledModelById(model.id), &model);
    }
    EXPECT_EQ(models.front().expectedSizeBytes, 730895168);
}

TEST(LocalModelCatalogueTest, SizeLabelsSwitchToGigabytesAt1024Megabytes)
{
    EXPECT_EQ(approxSizeLabel(1024 * kMiB - 1), QStringLiteral("1024 MB"));
    EXPECT_EQ(approxSizeLabel(1024 * kMiB), QStringLiteral("1.00 GB"));
    EXPECT_EQ(approxSizeLabel(0), QStringLiteral("0 MB"));
}

TEST(LocalModelCatalogueTest, AnUnknownIdGivesTheFirstEntry)
{
    EXPECT_EQ(bundledModelById(QStringLiteral("nope")).id,
              QStringLiteral("liquid-lfm2.5-1.2b-instruct-q4_k_m"));
    EXPECT_EQ(bundledModelById(QStringLiteral("QWEN3.5-2B-Q4_K_M")).id,
              QStringLiteral("liquid-lfm2.5-1.2b-instruct-q4_k_m"));
}

/// The bytes the fake hub serves and a catalogue entry that matches them.
class LocalModelStoreTest : public ::testing::Test
{
protected:
    LocalModelStoreTest()
        : content(makeContent(2 * kMiB + 12345))
        , model{QStringLiteral("tiny"),
                QStringLiteral("Tiny"),
                QStringLiteral("tiny.gguf"),
                server.baseUrl().toString() + QStringLiteral("/hub/tiny.gguf"),
                content.size(),
                content.size(),
                QString::fromLatin1(
                    QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex())}
    {}

    static QByteArray makeContent(qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
        return bytes;
    }

    void writeFile(const QString &path, const QByteArray &bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    [[nodiscard]] QString partPath() const { return store.modelPath(model) + ".part"; }

    [[nodiscard]] bool leftNothing() const
    {
        return !QFileInfo::exists(store.modelPath(model)) && !QFileInfo::exists(partPath());
    }

    /// The failure's text form, or "downloaded".
    QString downloadFailure(std::shared_ptr<http::HttpCancelToken> token = nullptr,
                            LocalModelStore::ProgressFn onProgress = {})
    {
        try {
            awaitTask(store.download(model, std::move(token), std::move(onProgress)));
            return QStringLiteral("downloaded");
        } catch (const ModelDownloadCorrupted &e) {
            return e.toString();
        } catch (const ModelDownloadCancelled &e) {
            return e.toString();
        } catch (const http::HttpException &e) {
            return QStringLiteral("http: ") + e.error().message;
        }
    }

    QTemporaryDir supportDir;
    FakeHttpServer server;
    std::shared_ptr<runtime::WorkerPool> pool = std::make_shared<runtime::WorkerPool>();
    LocalModelStore store{pool, supportDir.path()};
    QByteArray content;
    BundledModel model;
};

TEST_F(LocalModelStoreTest, DownloadsIntoTheModelsFolderWithProgress)
{
    server.enqueue(inPieces(content, 256 * 1024));
    std::vector<ModelDownloadProgress> progress;

    const QString path = awaitTask(
        store.download(model, nullptr, [&](ModelDownloadProgress p) { progress.push_back(p); }));

    EXPECT_EQ(path, supportDir.path() + QStringLiteral("/models/tiny.gguf"));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/hub/tiny.gguf")).size(), 1U);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    EXPECT_FALSE(QFileInfo::exists(partPath()));
    ASSERT_FALSE(progress.empty());
    EXPECT_GT(progress.size(), 1U);
    EXPECT_EQ(progress.back().receivedBytes, content.size());
    EXPECT_EQ(progress.back().totalBytes, content.size());
    EXPECT_TRUE(awaitTask(store.isDownloaded(model)));
}

TEST_F(LocalModelStoreTest, ABodyWithoutLengthReportsTheExpectedSizeAsTotal)
{
    server.enqueue(inPieces(content, 512 * 1024, BodyFraming::chunked));
    std::vector<ModelDownloadProgress> progress;

    EXPECT_EQ(downloadFailure(nullptr, [&](ModelDownloadProgress p) { progress.push_back(p); }),
              QStringLiteral("downloaded"));

    ASSERT_FALSE(progress.empty());
    for (const ModelDownloadProgress &p : progress)
        EXPECT_EQ(p.totalBytes, model.expectedSizeBytes);
}

TEST_F(LocalModelStoreTest, AnIntactFileReturnsAtOnceWithoutARequest)
{
    writeFile(store.modelPath(model), content);
    writeFile(partPath(), "left over");

    EXPECT_EQ(awaitTask(store.download(model, nullptr)), store.modelPath(model));

    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(QFileInfo::exists(partPath()));
}

TEST_F(LocalModelStoreTest, ADamagedFileAndALeftoverPartAreReplacedByAFreshDownload)
{
    QByteArray damaged = content;
    damaged[100] = static_cast<char>(damaged[100] ^ 0x5a);
    writeFile(store.modelPath(model), damaged);
    writeFile(partPath(), "left over");
    server.enqueue(whole(content));

    EXPECT_FALSE(awaitTask(store.isDownloaded(model)));
    EXPECT_EQ(downloadFailure(), QStringLiteral("downloaded"));

    EXPECT_EQ(server.requests().size(), 1U);
    EXPECT_TRUE(awaitTask(store.isDownloaded(model)));
    EXPECT_FALSE(QFileInfo::exists(partPath()));
}

TEST_F(LocalModelStoreTest, ADownloadedFileIsCheckedBySizeWithin1MiBThenByDigest)
{
    struct Case
    {
        qint64 missingBytes;
        QString expected;
    };

    const qint64 expected = model.expectedSizeBytes;
    const Case cases[] = {
        {kMiB,
         "ModelDownloadCorrupted: Model checksum mismatch. Download may be corrupted, please "
         "retry."},
        {kMiB + 1,
         QStringLiteral("ModelDownloadCorrupted: Unexpected model size (%1 bytes, expected %2).")
             .arg(expected - kMiB - 1)
             .arg(expected)},
        {-kMiB - 1,
         QStringLiteral("ModelDownloadCorrupted: Unexpected model size (%1 bytes, expected %2).")
             .arg(expected + kMiB + 1)
             .arg(expected)},
    };
    for (const Case &c : cases) {
        const QByteArray served = makeContent(expected - c.missingBytes);
        server.enqueue(whole(served));

        EXPECT_EQ(downloadFailure(), c.expected) << c.missingBytes;
        EXPECT_TRUE(leftNothing()) << c.missingBytes;

        // The same file already in place is refused the same way, and not trusted.
        writeFile(store.modelPath(model), served);
        EXPECT_FALSE(awaitTask(store.isDownloaded(model))) << c.missingBytes;
        store.deleteModel(model);
    }
}

TEST_F(LocalModelStoreTest, ATransferPastTheSizeCapIsCutOffAndLeavesNothing)
{
    const QByteArray oversize(model.sizeCapBytes() + 4 * kMiB, 'x');
    server.enqueue(inPieces(oversize, 1024 * 1024, BodyFraming::chunked));

    EXPECT_EQ(downloadFailure(),
              QStringLiteral(
                  "ModelDownloadCorrupted: Download exceeded maximum allowed size. Please retry."));

    EXPECT_TRUE(leftNothing());
    EXPECT_LT(server.bodyPiecesSent(), static_cast<int>(oversize.size() / kMiB));
}

TEST_F(LocalModelStoreTest, TheUsersCancelLeavesNoPartFile)
{
    // Mid-transfer, and with the last piece, when the whole body may already have been read.
    struct Case
    {
        const char *when;
        ScriptedResponse response;
        qint64 cancelAtBytes;
    };

    const Case cases[] = {
        {"mid-transfer",
         inPieces(content.left(512 * 1024), 64 * 1024, BodyFraming::contentLength, true),
         256 * 1024},
        {"with the last piece", whole(content), content.size()},
    };
    for (const Case &c : cases) {
        server.enqueue(c.response);
        const auto token = std::make_shared<http::HttpCancelToken>();
        bool partSeen = false;

        const QString failure = downloadFailure(token, [&](ModelDownloadProgress p) {
            partSeen = partSeen || QFileInfo::exists(partPath());
            if (p.receivedBytes >= c.cancelAtBytes)
                token->cancel();
        });

        EXPECT_EQ(failure, QStringLiteral("ModelDownloadCancelled")) << c.when;
        EXPECT_TRUE(partSeen) << c.when;
        EXPECT_TRUE(leftNothing()) << c.when;
    }
}

TEST_F(LocalModelStoreTest, AnHttpFailurePassesThroughAndLeavesNoPartFile)
{
    server.enqueue(ScriptedResponse::text(404, "gone"));

    EXPECT_TRUE(downloadFailure().startsWith(QStringLiteral("http: ")));
    EXPECT_TRUE(leftNothing());
}

TEST_F(LocalModelStoreTest, DeleteRemovesTheFileAndItsPartFile)
{
    writeFile(store.modelPath(model), content);
    writeFile(partPath(), "half");
    store.deleteModel(model);
    EXPECT_TRUE(leftNothing());
    EXPECT_FALSE(awaitTask(store.isDownloaded(model)));
    store.deleteModel(model);
    EXPECT_TRUE(QFileInfo(store.modelsDir()).isDir());
}

} // namespace
} // namespace tavrolo::agent
