/*
 * Checks asset reading, existence tests and path joining, mostly on real files. The fixture's
 * Write puts bytes into a scratch folder and returns the path, which the test then reads back,
 * comparing contents and error text. Failed reads are also expected to name the path or the limit.
 * The joining test touches no files and so does without the fixture.
 */
#include "engine/assets/AssetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A scratch folder of its own per test and process (two builds' suites may run at
// once on one machine), removed afterwards.
class AssetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("skidpan_assets_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that died before TearDown could have left files under the same process id and test
    // name, so the folder starts out cleared.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the bytes have reached the file
    // before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(AssetFileTest, ReadsTheWholeFileByteForByte) {
  // The explicit length carries the string past the embedded zero, where a plain literal would
  // stop. It counts 27 written bytes plus the literal's own closing zero.
  const std::string content("line one\r\nline two\n\0binary\xff", 28);
  std::string path = Write("data.bin", content);
  std::string bytes = "left over", error;
  ASSERT_TRUE(ReadAssetFile(path, bytes, error)) << error;
  EXPECT_EQ(bytes, content);
  EXPECT_TRUE(AssetExists(path));
}

TEST_F(AssetFileTest, ReadsAFileLargerThanOneChunk) {
  // 307207 bytes is no multiple of a power of two, so reading in such chunks ends on a partial
  // one.
  std::string content(300 * 1024 + 7, 'x');
  // Every 997th byte gets a letter that depends on its position (index 997 becomes 'j'), so a
  // lost, repeated or swapped chunk shows up in the comparison.
  for (size_t i = 0; i < content.size(); i += 997) content[i] = char('a' + i % 26);
  std::string bytes, error;
  ASSERT_TRUE(ReadAssetFile(Write("big.bin", content), bytes, error)) << error;
  EXPECT_EQ(bytes, content);
}

TEST_F(AssetFileTest, AZeroLengthFileReadsEmpty) {
  std::string path = Write("empty.json", "");
  std::string bytes = "stale", error;
  ASSERT_TRUE(ReadAssetFile(path, bytes, error)) << error;
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(AssetExists(path));
}

TEST_F(AssetFileTest, AMissingFileNamesThePath) {
  std::string path = (dir_ / "levels" / "level99.json").string();
  std::string bytes = "stale", error;
  EXPECT_FALSE(ReadAssetFile(path, bytes, error));
  EXPECT_TRUE(bytes.empty());
  // rfind from position 0 can match only at the very start, so the message must begin with this
  // text; the system's reason after the colon is left open.
  EXPECT_EQ(error.rfind("cannot open " + path + ": ", 0), 0u) << error;
  EXPECT_FALSE(AssetExists(path));
}

TEST_F(AssetFileTest, AFolderIsNotAFile) {
  std::string bytes, error;
  EXPECT_FALSE(ReadAssetFile(dir_.string(), bytes, error));
  EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
  EXPECT_FALSE(AssetExists(dir_.string()));
  EXPECT_FALSE(AssetExists(""));
}

TEST_F(AssetFileTest, TheSizeLimitIsInclusive) {
  struct Case {
    size_t size, limit;
    bool ok;
  };
  // A limit of 0 means that only an empty file passes, not that there is no limit: size 1 fails
  // and size 0 succeeds.
  for (const Case& c : {Case{16, 16, true}, Case{17, 16, false}, Case{200000, 100000, false}, Case{1, 0, false},
                        Case{0, 0, true}}) {
    std::string path = Write("sized.bin", std::string(c.size, 'z'));
    std::string bytes, error;
    EXPECT_EQ(ReadAssetFile(path, bytes, error, c.limit), c.ok) << c.size << " / " << c.limit << ": " << error;
    if (c.ok) {
      EXPECT_EQ(bytes.size(), c.size);
    } else {
      EXPECT_TRUE(bytes.empty());
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find("larger than the " + std::to_string(c.limit) + " bytes"), std::string::npos) << error;
    }
  }
}

TEST_F(AssetFileTest, TheDefaultLimitIsSixtyFourMiB) {
  EXPECT_EQ(kAssetSizeLimit, size_t{64} << 20);
  // A file whose size is not known up front (a pipe) is still cut off at the limit.
  std::string bytes, error;
  // This device never reports an end, so the read can finish only by hitting the limit of 100000
  // bytes.
  EXPECT_FALSE(ReadAssetFile("/dev/zero", bytes, error, 100000));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST_F(AssetFileTest, ReadsTheGamesOwnAssets) {
  std::string root = std::string(SKIDPAN_SOURCE_DIR) + "/assets";
  std::string bytes, error;
  ASSERT_TRUE(ReadAssetFile(AssetPath(root, "fonts/DejaVuSans.ttf"), bytes, error)) << error;
  EXPECT_GT(bytes.size(), 1000u);
}

TEST(AssetPath, JoinsWithOneSlashAndNoneForAnEmptyFolder) {
  EXPECT_EQ(AssetPath("/opt/skidpan/assets", "levels/level01.json"), "/opt/skidpan/assets/levels/level01.json");
  EXPECT_EQ(AssetPath("/opt/skidpan/assets/", "fonts"), "/opt/skidpan/assets/fonts");
  EXPECT_EQ(AssetPath("", "levels/level01.json"), "levels/level01.json");
}

}  // namespace
}  // namespace engine
