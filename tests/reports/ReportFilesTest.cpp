/*
 * Checks the temporary-name and stream-copy helpers inside a private folder. TempFolderTest points
 * the temporary variable at folder_, so the names created here land there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ReportTestSupport.hpp"
#include "common/Error.hpp"
#include "reports/ReportFiles.hpp"

namespace revevora {
namespace {

class ReportFilesTest : public test::TempFolderTest {};

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(ReportFilesTest, UniqueTempFileNameReservesAFreshNameInTheTempFolder) {
  // Each call creates an empty file, so a second call cannot be handed the same name.
  const auto a = UniqueTempFileName(".xlsx");
  const auto b = UniqueTempFileName(".xlsx");
  EXPECT_NE(a, b);
  for (const auto& f : {a, b}) {
    EXPECT_EQ(f.parent_path(), folder_);
    EXPECT_EQ(f.filename().string().front(), '~');
    EXPECT_EQ(f.extension(), ".xlsx");
    EXPECT_TRUE(std::filesystem::exists(f));
    EXPECT_EQ(std::filesystem::file_size(f), 0u);
  }
}

TEST_F(ReportFilesTest, CopyFileByStreamCopiesWholeAndOverwrites) {
  const auto source = folder_ / "kaynak.bin";
  const auto target = folder_ / "hedef.bin";
  const std::string bytes("PK\0\x03 ikili\r\n veri", 18);
  Write(source, bytes);
  // The target is made longer than the source, so leftover bytes would show if it were not
  // truncated.
  Write(target, std::string(100000, 'x'));  // longer: must be cut, not merged
  CopyFileByStream(source, target);
  EXPECT_EQ(test::FileBytes(target), bytes);

  // An empty source must leave an empty target.
  Write(source, "");
  CopyFileByStream(source, target);
  EXPECT_EQ(test::FileBytes(target), "");

  // A missing source raises Error, and its message names the file.
  try {
    CopyFileByStream(folder_ / "yok.bin", target);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("yok.bin"), std::string::npos);
  }
}

}  // namespace
}  // namespace revevora
