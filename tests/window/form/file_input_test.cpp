// Files into the list: the Open dialog, with its folder kept as the
// program's current directory, and drops of local file URLs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "tests/window/support/form_rig.h"
#include "tests/window/support/qt_printers.h"
#include "window/form/ProChLst.h"
#include "window/form/file_drop.h"
#include "window/form/file_open_action.h"

namespace vorn {
namespace {

using testing::FormRig;

// Restores the current directory the dialog changes.
class KeepCurrentDirectory {
 public:
  ~KeepCurrentDirectory() { QDir::setCurrent(FSaved); }

 private:
  QString FSaved = QDir::currentPath();
};

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(OpenDialog, FiltersAsQtNameFilters) {
  EXPECT_EQ(
      QtNameFilters("Text files (*.txt)|*.TXT|Pascal files (*.pas, *dpr)|*.PAS;*.DPR"),
      QStringList({"Text files (*.txt) (*.TXT)", "Pascal files (*.pas, *dpr) (*.PAS *.DPR)"}));
  EXPECT_EQ(QtNameFilters("Any File (*.*)|*.*|Mixed|*.*;*.TXT"),
            QStringList({"Any File (*.*) (*)", "Mixed (* *.TXT)"}));
  EXPECT_EQ(QtNameFilters(""), QStringList());
}

TEST(OpenDialog, AppendsTheChosenFilesAndMovesToTheirFolder) {
  KeepCurrentDirectory keep;
  QTemporaryDir top;
  ASSERT_TRUE(top.isValid());
  const QString sub = top.path() + "/src";
  ASSERT_TRUE(QDir().mkpath(sub));
  for (const char* name : {"c.txt", "a.PAS", "b.conf"}) Touch(sub + "/" + name);
  ASSERT_TRUE(QDir::setCurrent(top.path()));

  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.Add({"/already/there.txt"});
  QString title, startDir;
  QStringList filterTexts, returned;
  bool multiple = false, native = true;
  rig.answerer.Then([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    startDir = dialog->directory().absolutePath();
    multiple = dialog->fileMode() == QFileDialog::ExistingFiles;
    native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    for (int i = 0; types != nullptr && i < types->count(); ++i)
      filterTexts.append(types->itemText(i));
    dialog->setDirectory(sub);
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"c.txt\" \"a.PAS\" \"b.conf\"");
    QObject::connect(dialog, &QFileDialog::filesSelected,
                     [&returned](const QStringList& files) { returned = files; });
    static_cast<QDialog*>(dialog)->accept();
  });
  form.actOpen->trigger();

  EXPECT_EQ(title, "Process with VornList...");
  EXPECT_EQ(startDir, QDir(top.path()).absolutePath());
  EXPECT_TRUE(multiple);
  EXPECT_FALSE(native);
  EXPECT_EQ(filterTexts, QStringList({"Text files (*.txt)", "Pascal files (*.pas, *dpr)",
                                      "Basic Files (*.BAS)", "Configuration Files (*.ini, *.conf)",
                                      "Batch Files (*.bat)", "Any File (*.*)"}));
  // In the order the dialog returns them, after the entry already there.
  QStringList sorted = returned;
  sorted.sort();
  EXPECT_EQ(sorted, QStringList({sub + "/a.PAS", sub + "/b.conf", sub + "/c.txt"}));
  ASSERT_EQ(form.listFiles->count(), 4);
  const QStringList expected = QStringList({"/already/there.txt"}) + returned;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(form.listFiles->item(i)->text(), expected[i]);
    EXPECT_EQ(form.listFiles->item(i)->checkState(), Qt::Checked);
  }
  EXPECT_EQ(QDir::currentPath(), QDir(sub).absolutePath());

  // The next opening starts in that folder.
  rig.answerer.Then([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    startDir = dialog->directory().absolutePath();
    dialog->reject();
  });
  form.actOpen->trigger();
  EXPECT_EQ(startDir, QDir(sub).absolutePath());
  EXPECT_EQ(form.listFiles->count(), 4);
}

// The names the dialog offers in dir, once its model has read the folder
// (it reads on a thread of its own): the same names for ten looks in a row.
QStringList Offered(QFileDialog& dialog, const QString& dir) {
  dialog.setDirectory(dir);
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (model == nullptr) return {"no model"};
  QStringList names, before;
  for (int wait = 0, steady = 0; wait < 1000 && steady < 10; ++wait) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QModelIndex root = model->index(dir);
    names.clear();
    for (int row = 0; row < model->rowCount(root); ++row) {
      const QModelIndex index = model->index(row, 0, root);
      if (model->flags(index).testFlag(Qt::ItemIsEnabled)) names.append(model->fileName(index));
    }
    names.sort();
    steady = !names.isEmpty() && names == before ? steady + 1 : 0;
    before = names;
  }
  return names;
}

// The names a plain Qt dialog with our filter offers in dir.
QStringList Offered(const QString& dir, const QString& filter) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(QtNameFilters(filter));
  return Offered(dialog, dir);
}

TEST(OpenDialog, PatternsMatchInAnyLetterCase) {
  QTemporaryDir dir;
  for (const char* name : {"lower.txt", "UPPER.TXT", "Mixed.Txt", "unit.pas", "other.c"})
    Touch(dir.path() + "/" + name);
  EXPECT_EQ(Offered(dir.path(), "Text files (*.txt)|*.TXT"),
            QStringList({"Mixed.Txt", "UPPER.TXT", "lower.txt"}));
  EXPECT_EQ(Offered(dir.path(), "Pascal files (*.pas, *dpr)|*.PAS;*.DPR"),
            QStringList({"unit.pas"}));
}

// The Open dialog of the form under "Any File (*.*)" lists every file,
// with a dot in its name or without.
TEST(OpenDialog, AnyFileListsEveryFile) {
  QTemporaryDir dir;
  for (const char* name : {"README", "Makefile", "notes.md", "a.TXT", ".hidden"})
    Touch(dir.path() + "/" + name);
  FormRig rig;
  TfrmMain& form = rig.Open();
  QStringList offered;
  rig.answerer.Then([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->selectNameFilter(dialog->nameFilters().last());
    offered = Offered(*dialog, dir.path());
    dialog->reject();
  });
  form.actOpen->trigger();
  EXPECT_EQ(offered, QStringList({"Makefile", "README", "a.TXT", "notes.md"}));
}

// A typed name that names an existing file is taken as typed; otherwise a
// name without a suffix gets the default one, in the letter case of an
// existing file where there is one. A name that names nothing even then is
// refused by the dialog, which stays open.
TEST(OpenDialog, TypedNames) {
  KeepCurrentDirectory keep;
  QTemporaryDir dir;
  for (const char* name :
       {"alpha.txt", "noext", "README", "Beta.TXT", "both", "both.txt", "gamma.Txt", "gamma.TXT"})
    Touch(dir.path() + "/" + name);
  ASSERT_TRUE(QDir().mkdir(dir.path() + "/sub"));
  Touch(dir.path() + "/sub/inner.txt");
  struct Case {
    const char* typed;
    QStringList added;    // relative to the folder, sorted; empty: refused
    const char* refusal;  // the name the dialog says it cannot find
  };
  const std::vector<Case> cases = {
      {"noext", {"noext"}, ""},
      {"README", {"README"}, ""},
      {"alpha", {"alpha.txt"}, ""},
      {"Beta", {"Beta.TXT"}, ""},
      {"both", {"both"}, ""},
      {"gamma", {"gamma.TXT"}, ""},  // the default's own case first
      {"alpha.txt", {"alpha.txt"}, ""},
      {"sub/inner", {"sub/inner.txt"}, ""},
      {"\"noext\" \"alpha\"", {"alpha.txt", "noext"}, ""},
      {"missing", {}, "missing.TXT"},
      {"missing.md", {}, "missing.md"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FormRig rig;
    TfrmMain& form = rig.Open();
    rig.answerer.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->setDirectory(dir.path());
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
      static_cast<QDialog*>(dialog)->accept();
      if (dialog->isVisible()) dialog->reject();  // refused: the dialog stayed open
    });
    form.actOpen->trigger();
    QStringList added;
    for (int i = 0; i < form.listFiles->count(); ++i)
      added.append(QDir(dir.path()).relativeFilePath(form.listFiles->item(i)->text()));
    added.sort();
    EXPECT_EQ(added, c.added);
    if (*c.refusal == '\0') {
      EXPECT_TRUE(rig.answerer.boxes.empty());
    } else {
      ASSERT_EQ(rig.answerer.boxes.size(), 1u);
      EXPECT_TRUE(rig.answerer.boxes[0].text.startsWith(QString(c.refusal) + "\n"))
          << rig.answerer.boxes[0].text.toStdString();
    }
  }
}

// Sets environment variables for its lifetime.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::vector<std::pair<const char*, QString>> values) {
    for (const auto& [name, value] : values) {
      FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
      qputenv(name, QFile::encodeName(value));
    }
  }
  ~ScopedEnvironment() {
    for (const Saved& saved : FSaved)
      saved.wasSet ? qputenv(saved.name, saved.value) : qunsetenv(saved.name);
  }

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool wasSet;
  };
  std::vector<Saved> FSaved;
};

// The files named name anywhere below folder.
QStringList FilesNamed(const QString& folder, const QString& name) {
  QStringList found;
  QDirIterator files(folder, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) found.append(files.next());
  return found;
}

// Opens the form's Open dialog, moves it through a few folders and closes
// it, then ends the process: 0 when the dialog was seen.
[[noreturn]] void UseTheOpenDialogAndQuit(const QString& folder) {
  int seen = 0;
  {
    FormRig rig;
    TfrmMain& form = rig.Open();
    rig.answerer.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      dialog->setDirectory(folder);
      dialog->setDirectory(QDir::rootPath());
      dialog->reject();
    });
    form.actOpen->trigger();
    seen = rig.answerer.dialogsSeen;
  }
  std::fflush(nullptr);
  _exit(seen == 1 ? 0 : 1);
}

// Qt's file dialog keeps its history in the user's settings
// ("QtProject.conf" in the configuration folder); the program stores none
// of it. The form runs in a process of its own, so that Qt finds the
// settings folder from the home and configuration folders the test sets.
// That process runs this test again from its start: its own folders are
// made below the TMPDIR set here, so whatever it leaves is below home.
TEST(OpenDialog, NothingIsStoredBetweenRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString config = home.path() + "/config";
  const QString temp = home.path() + "/tmp";
  ASSERT_TRUE(QDir().mkpath(config));
  ASSERT_TRUE(QDir().mkpath(temp));
  {
    ScopedEnvironment environment(
        {{"HOME", home.path()}, {"XDG_CONFIG_HOME", config}, {"TMPDIR", temp}});
    EXPECT_EXIT(UseTheOpenDialogAndQuit(home.path()), ::testing::ExitedWithCode(0), "");
  }
  EXPECT_EQ(FilesNamed(home.path(), "QtProject.conf"), QStringList());
  EXPECT_EQ(FilesNamed(home.path(), "*.conf"), QStringList());
}

// The dialog's history passes from one Open dialog to the next in memory: while the form lives,
// nothing is made for them in $TMPDIR, so a signal that ends the program can leave nothing there.
TEST(OpenDialog, KeepsItsHistoryForTheRunInMemory) {
  KeepCurrentDirectory keep;
  QTemporaryDir top;
  ASSERT_TRUE(top.isValid());
  const QString temp = top.filePath("tmp"), first = top.filePath("first"),
                second = top.filePath("second");
  for (const QString& folder : {temp, first, second}) ASSERT_TRUE(QDir().mkpath(folder));
  ScopedEnvironment environment({{"TMPDIR", temp}});
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.answerer.Then([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    dialog->setDirectory(first);
    dialog->setDirectory(second);
    dialog->reject();
  });
  form.actOpen->trigger();
  QStringList history;
  rig.answerer.Then([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    history = dialog->history();
    dialog->reject();
  });
  form.actOpen->trigger();
  EXPECT_EQ(rig.answerer.dialogsSeen, 2);
  EXPECT_TRUE(history.contains(second)) << history.join(" | ").toStdString();
  EXPECT_EQ(QDir(temp)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .join(" | ")
                .toStdString(),
            "");
}

QMimeData* UrlData(const QList<QUrl>& urls) {
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

TEST(FileDrop, LocalFilesInTheirOrderLongPathsLeftOut) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.Add({"/first"});
  const QString longest = "/" + QString(253, 'n');  // 254 bytes
  const QString tooLong = "/" + QString(254, 'n');  // 255 bytes
  std::unique_ptr<QMimeData> data(
      UrlData({QUrl::fromLocalFile("/z/B.TXT"), QUrl("https://example.org/x.txt"),
               QUrl::fromLocalFile(tooLong), QUrl::fromLocalFile(longest),
               QUrl::fromLocalFile("/a/a.txt")}));
  QWidget* target = form.listFiles->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());

  const QStringList expected = {"/first", "/z/B.TXT", longest, "/a/a.txt"};
  ASSERT_EQ(form.listFiles->count(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(form.listFiles->item(i)->text(), expected[i]);
    EXPECT_EQ(form.listFiles->item(i)->checkState(), Qt::Checked);
  }
}

TEST(FileDrop, OtherDataIsNotTaken) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  QMimeData text;
  text.setText("/not/a/url");
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form.listFiles->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_EQ(form.listFiles->count(), 0);
}

// A name that is not text in the locale's encoding: "caf\xe9.txt", a
// Latin-1 "é" under the C locale, which Qt reads as UTF-8. Handed over as
// the text Qt shows, and dropped as a file manager drops it, it is listed
// as Qt shows it, keeps its bytes, and prints from the file of those bytes,
// whose name the header shows.
TEST(FileNames, ANameThatIsNotTextIsDroppedAndPrints) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray bytes = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
  {
    std::FILE* file = std::fopen(bytes.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  const QString shown = QFile::decodeName(bytes);
  ASSERT_FALSE(QFileInfo::exists(shown));  // the text names no file

  FormRig rig;
  rig.files.files[bytes.toStdString()].bytes = "one line\r\n";
  TfrmMain& form = rig.Open();
  rig.Add({shown.toStdString()});
  ASSERT_EQ(form.listFiles->count(), 1);
  std::unique_ptr<QMimeData> data(UrlData({QUrl::fromLocalFile(shown)}));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form.listFiles->viewport(), &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form.listFiles->viewport(), &drop);

  ASSERT_EQ(form.listFiles->count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(form.listFiles->item(i)->text(), shown);
    EXPECT_EQ(TfrmMain::EntryBytes(*form.listFiles->item(i)), bytes);
  }
  form.actPrint->trigger();
  ASSERT_TRUE(rig.answerer.boxes.empty()) << rig.answerer.boxes[0].text.toStdString();
  std::string printed;
  for (const std::string& write : rig.spooler.writes) printed += write;
  std::size_t headers = 0;
  for (auto at = printed.find("caf\xe9.txt"); at != std::string::npos;
       at = printed.find("caf\xe9.txt", at + 1))
    ++headers;
  EXPECT_GE(headers, 2u);
  EXPECT_EQ(printed.find("\xef\xbf\xbd"), std::string::npos);  // no U+FFFD
  // Qt could not remove the file by its text.
  EXPECT_EQ(std::remove(bytes.constData()), 0);
}

}  // namespace
}  // namespace vorn
