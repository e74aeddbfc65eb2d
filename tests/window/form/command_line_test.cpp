// Files named on the command line, as a file manager's "Open with" names
// them: the form started as the program starts it lists them, ticked, in
// order; a name the Open dialog would take with its default suffix is taken
// so, and a name of no file is reported and left out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/window/support/form_rig.h"
#include "window/form/ProChLst.h"
#include "window/form/command_line.h"

namespace vorn {
namespace {

TEST(CommandLine, NamedFilesAreListedTickedInOrder) {
  const QString saved = QDir::currentPath();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"main.c", "README", "notes.txt"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QByteArray folder = QFile::encodeName(QDir(dir.path()).canonicalPath());
  std::string program = "GUIVornList", main = "main.c", readme = "README", notes = "notes",
              missing = "missing.c", absolute = (folder + "/main.c").toStdString();
  char* argv[] = {program.data(), main.data(),     readme.data(), missing.data(),
                  notes.data(),   absolute.data(), nullptr};
  const QList<QByteArray> names = CommandLineNames(6, argv);
  EXPECT_EQ(names,
            QList<QByteArray>({"main.c", "README", "missing.c", "notes", folder + "/main.c"}));

  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  AddCommandLineFiles(form, names);
  QDir::setCurrent(saved);

  const QList<QByteArray> expected = {folder + "/main.c", folder + "/README", folder + "/notes.txt",
                                      folder + "/main.c"};
  ASSERT_EQ(form.listFiles->count(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(TfrmMain::EntryBytes(*form.listFiles->item(i)), expected[i]);
    EXPECT_EQ(form.listFiles->item(i)->text(), QFile::decodeName(expected[i]));
    EXPECT_EQ(form.listFiles->item(i)->checkState(), Qt::Checked);
  }
  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  EXPECT_TRUE(rig.answerer.boxes[0].text.startsWith("missing.c\nFile not found."))
      << rig.answerer.boxes[0].text.toStdString();
}

}  // namespace
}  // namespace vorn
