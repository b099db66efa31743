/*
 * Computes SHA-256 digests through OpenSSL's EVP interface, in one call for bytes in memory and
 * piece by piece for a file, and writes both as hexadecimal text.
 */
#include "base/file_digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <memory>

namespace sncurve {
namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

std::string Hex(const unsigned char* digest, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3f gives 3 and 15, hence "3f".
        s += kDigits[digest[i] >> 4];
        s += kDigits[digest[i] & 15];
    }
    return s;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return Hex(digest.data(), size);
}

std::optional<std::string> FileSha256(const std::string& path) {
    // A unique_ptr calls no deleter on null, so a failed fopen never leads to fclose.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    const Context context(EVP_MD_CTX_new());
    if (!file || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return std::nullopt;
    }
    std::array<char, 1 << 16> buffer{};
    std::size_t read = 0;
    // Reading in pieces of 65536 bytes keeps the memory use independent of the file's size.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        EVP_DigestUpdate(context.get(), buffer.data(), read);
    }
    // fread returns 0 at the end and on an error alike; without this check a partly read file
    // would give the digest of its beginning.
    if (std::ferror(file.get())) return std::nullopt;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &size);
    return Hex(digest.data(), size);
}

}  // namespace sncurve
