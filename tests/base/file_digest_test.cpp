#include "base/file_digest.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

TEST(FileDigest, GivesThePublishedSha256Digests) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(FileDigest, ReadsTheWholeFileAndSaysWhenItCannot) {
    const testing::TempDir dir;
    const std::string path = (dir / "data.txt").string();
    // More than one read's worth, with a NUL byte, so every block and every byte counts.
    std::string bytes(200000, 'x');
    bytes[100] = '\0';
    dir.Write("data.txt", bytes);
    EXPECT_EQ(FileSha256(path), Sha256Hex(bytes));
    EXPECT_EQ(FileSha256((dir / "missing.txt").string()), std::nullopt);
}

}  // namespace
}  // namespace sncurve
