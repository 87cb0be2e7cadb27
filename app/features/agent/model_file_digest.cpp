/*
 * Hashes a file's content with SHA-256 through OpenSSL and gives the result as hexadecimal text; a
 * failure comes back in the result's error text and is not thrown.
 */
#include "features/agent/model_file_digest.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace tavrolo::agent {
namespace {

struct DigestContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

} // namespace

FileDigest sha256OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QString(), file.error() == QFileDevice::PermissionsError, file.errorString()};
    // The smart pointer frees the context on the early returns below too.
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {QString(), false, QStringLiteral("The SHA-256 digest is unavailable")};
    constexpr qint64 chunkBytes = 4 * 1024 * 1024;
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), chunkBytes);
        // A negative count is a read error and zero is the end of the file. Treating both as the
        // end would give the digest of a truncated file.
        if (read < 0)
            return {QString(), file.error() == QFileDevice::PermissionsError, file.errorString()};
        if (read == 0)
            break;
        EVP_DigestUpdate(context.get(), buffer.constData(), static_cast<std::size_t>(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestBytes = 0;
    EVP_DigestFinal_ex(context.get(), digest, &digestBytes);
    // SHA-256 fills 32 of the array's bytes, so the text has 64 characters.
    return {QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest),
                                           static_cast<qsizetype>(digestBytes))
                                    .toHex()),
            false,
            QString()};
}

} // namespace tavrolo::agent
