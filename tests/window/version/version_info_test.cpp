// The version block: built into the program file at build time, read back
// through our version calls by TVersInfo, the build text made of it, and
// every error of a file without one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <ctime>

#include "tests/window/support/form_rig.h"
#include "tests/window/support/qt_printers.h"
#include "window/status/information_label.h"
#include "window/status/simple_label.h"
#include "window/version/VersInfo.h"
#include "window/version/about_dialog.h"
#include "window/version/version_block.h"
#include "window/version/version_calls.h"

namespace vorn {
namespace {

using testing::FormRig;
using testing::TestBinaryFile;

std::string Block(const std::string& file) {
  std::string block;
  const std::uint32_t size = GetFileVersionInfoSize(file);
  EXPECT_TRUE(GetFileVersionInfo(file, size, block));
  return block;
}

TEST(VersionBlock, TheProgramFileCarriesItsStrings) {
  const std::string block = Block(VORN_GUI_PROGRAM);
  const std::vector<std::pair<const char*, const char*>> strings = {
      {"CompanyName", "Ostrel Foundry"},
      {"FileDescription", "VornList GUI - PCL listing printer"},
      {"ProductName", "VornList GUI"},
      {"LegalCopyright", "Copyright (C) 2026 Ostrel Foundry"},
      {"Comments", "Prints text files as numbered PCL listings on greenbar"},
      {"InternalName", "GUIVornList"},
      {"OriginalFilename", "GUIVornList"},
  };
  for (const auto& [key, value] : strings)
    EXPECT_EQ(VerQueryValue(block, std::string("\\StringFileInfo\\040904E4\\") + key), value)
        << key;
  EXPECT_EQ(VerQueryValue(block, "\\VarFileInfo\\Translation"), std::string("\x09\x04\xE4\x04", 4));
  TVersInfo info;
  info.SetFileName(VORN_GUI_PROGRAM);
  EXPECT_EQ(info.GetFixedVersion(TVersInfo::kFileVersion), VORN_PROJECT_VERSION);
  EXPECT_EQ(info.GetVersionString(TVersInfo::kProductName), "VornList GUI");
}

TEST(VersionBlock, QueriesFindKeysInAnyCaseAndNothingElse) {
  VersionBlockContents contents;
  contents.fileVersion = {0, 9, 2, 9};
  contents.productVersion = {3, 65535, 0, 1};
  contents.strings = {{"Comments", "odd length"}, {"ProductName", "Ünïcode name"}};
  const std::string block = BuildVersionBlock(contents);
  EXPECT_EQ(VerQueryValue(block, "\\stringfileinfo\\040904e4\\COMMENTS"), "odd length");
  EXPECT_EQ(VerQueryValue(block, "\\StringFileInfo\\040904E4\\ProductName"), "Ünïcode name");
  EXPECT_EQ(VerQueryValue(block, "\\StringFileInfo\\040904E4\\CompanyName"), std::nullopt);
  EXPECT_EQ(VerQueryValue(block, "\\StringFileInfo\\04090000\\Comments"), std::nullopt);
  const std::optional<std::string> fixed = VerQueryValue(block, "\\");
  ASSERT_TRUE(fixed.has_value());
  ASSERT_EQ(fixed->size(), 52u);
  EXPECT_EQ(fixed->substr(0, 4), std::string("\xBD\x04\xEF\xFE", 4));
  EXPECT_EQ(fixed->substr(8, 8), std::string("\x09\x00\x00\x00\x09\x00\x02\x00", 8));
  EXPECT_EQ(fixed->substr(16, 8), std::string("\xFF\xFF\x03\x00\x01\x00\x00\x00", 8));
  EXPECT_EQ(VerQueryValue(std::string(), "\\"), std::nullopt);
  EXPECT_EQ(VerQueryValue(block.substr(0, 40), "\\"), std::nullopt);
}

TEST(VersInfo, ReadsTheFixedVersionAndTheFirstTranslationsStrings) {
  TVersInfo info;
  info.SetFileName("version_probe_full");  // found in the program's own folder
  EXPECT_EQ(info.GetFixedVersion(TVersInfo::kFileVersion), "1.2.3.4");
  EXPECT_EQ(info.GetFixedVersion(0), "");
  EXPECT_EQ(info.GetVersionString(TVersInfo::kLegalCopyright), "Copyright (C) 2026 Ostrel Foundry");
  EXPECT_EQ(info.GetVersionString(TVersInfo::kProductName), "VornList GUI");
  EXPECT_EQ(info.GetVersionString(TVersInfo::kComments),
            "Prints text files as numbered PCL listings on greenbar");
  info.SetFileName("version_probe_nocomments");
  EXPECT_EQ(info.GetFixedVersion(TVersInfo::kFileVersion), "0.9.2.9");
  EXPECT_EQ(info.GetVersionString(TVersInfo::kComments), "");
  EXPECT_EQ(info.GetVersionString(TVersInfo::kProductName), "VornList GUI");
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EVersInfoError& error) {
    EXPECT_EQ(error.TypeName(), "EVersInfoError");
    return error.what();
  }
  return "no error";
}

TEST(VersInfo, EveryErrorNamesTheFile) {
  TVersInfo info;
  EXPECT_EQ(ErrorOf([&] { info.GetFixedVersion(TVersInfo::kFileVersion); }), "No file specified");
  EXPECT_EQ(ErrorOf([&] { info.GetVersionString(TVersInfo::kComments); }), "No file specified");
  const std::string missing = std::string(VORN_TEST_BINARY_DIR) + "/no_such_program";
  EXPECT_EQ(ErrorOf([&] { info.SetFileName(QString::fromStdString(missing)); }),
            "File no_such_program not found or not accessible");
  EXPECT_EQ(ErrorOf([&] { info.SetFileName("version_probe"); }),
            "File version_probe has no version information");
  EXPECT_EQ(ErrorOf([&] { info.SetFileName(TestBinaryFile("version_probe")); }),
            "File version_probe has no version information");
  // A file that is no program at all has no block either.
  EXPECT_EQ(ErrorOf([&] { info.SetFileName(TestBinaryFile("CTestTestfile.cmake")); }),
            "File CTestTestfile.cmake has no version information");
  info.SetFileName("version_probe_notranslation");
  EXPECT_EQ(info.GetFixedVersion(TVersInfo::kFileVersion), "1.2.3.4");
  EXPECT_EQ(ErrorOf([&] { info.GetVersionString(TVersInfo::kComments); }),
            "Cannot read translation table for file version_probe_notranslation");
}

// The example of a build on 19 June 2003 at 22:22: a copy of a probe with
// that version, given that modification time.
TEST(BuildText, FileVersionAndModificationTime) {
  const QString copy = TestBinaryFile("build_text_probe");
  QFile::remove(copy);
  ASSERT_TRUE(QFile::copy(TestBinaryFile("version_probe_nocomments"), copy));
  std::tm when{};
  when.tm_year = 2003 - 1900;
  when.tm_mon = 5;
  when.tm_mday = 19;
  when.tm_hour = 22;
  when.tm_min = 22;
  when.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0), 0);

  FormRig rig;
  TfrmMain& form = rig.Open(copy);
  EXPECT_EQ(form.BuildText, "Build 0.9.2.9: Thursday, June 19, 2003 at 10:22 pm");
  EXPECT_EQ(form.dlgAbout->Description, "");
  EXPECT_EQ(form.dlgAbout->Version, "0.9.2.9");
  form.statMainVariable->SetInfoType(TLMDInfoType::itProgComments);
  form.statMainVariable->SetUseStandardCaption(false);
  EXPECT_EQ(form.statMainVariable->text(), "\t");
  EXPECT_TRUE(rig.answerer.boxes.empty());
  QFile::remove(copy);
}

TEST(BuildText, WithoutABlockTheErrorBoxComesAndTheWindowOpens) {
  FormRig rig({"Alpha_Raw"}, 0);
  TfrmMain& form = rig.Open(TestBinaryFile("version_probe"));
  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  EXPECT_EQ(rig.answerer.boxes[0].text, "File version_probe has no version information.");
  EXPECT_EQ(rig.answerer.boxes[0].title, "VornList GUI");
  EXPECT_EQ(rig.answerer.boxes[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.BuildText, "");
  EXPECT_EQ(form.statMainInfoMessage->text(), "  Printing on Alpha_Raw printer #0");
}

}  // namespace
}  // namespace vorn
