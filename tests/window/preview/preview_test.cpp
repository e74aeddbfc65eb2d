// The preview window: the pages of a listing as the renderer lays them out
// for the form's options, following the form, printing through the form's
// print run and saving a PDF; and an index still being made while the
// window answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "tests/support/fakes.h"
#include "tests/window/support/form_rig.h"
#include "tests/window/support/preview_rig.h"
#include "window/form/ProChLst.h"
#include "window/preview/page_view.h"
#include "window/preview/preview_window.h"

namespace vorn {
namespace {

using testing::FormRig;
using testing::NumberedLines;
using testing::PictureOf;
using testing::WaitUntilDrawn;

// Letter, portrait, compressed pitch at 8 lpi, as the renderer's geometry
// tests have it: the logical page 18 pt from the left, the first baseline
// 42.75 pt from the top, 9 pt a line, 72 / 16.67 pt a column; bars of two
// lines (18 pt) every 36 pt from the top margin at 36 pt, 576 pt wide.
constexpr double kLeft = 18, kFirstBaseline = 42.75, kLine = 9, kColumn = 72 / 16.67;
constexpr double kBarTop = 36, kBarPeriod = 36, kBarHeight = 18;

std::string RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
  return process.readAllStandardOutput().toStdString();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

class PreviewTest : public ::testing::Test {
 protected:
  // The form with entries of numbered lines; Preview pressed on entry 0.
  PreviewWindow& OpenPreview(const std::string& text) {
    form.listFiles->clear();
    rig.files.files["/src/listing.txt"].bytes = text;
    rig.Add({"/src/listing.txt"});
    form.actPreview->trigger();
    EXPECT_NE(form.frmPreview, nullptr);
    return *form.frmPreview;
  }

  FormRig rig;
  TfrmMain& form = rig.Open();
};

TEST_F(PreviewTest, PreviewsTheSelectedEntryElseTheFirstCheckedOne) {
  for (const char* path : {"/d/a.txt", "/d/b.txt", "/d/c.txt"})
    rig.files.files[path].bytes = "x\r\n";
  rig.Add({"/d/a.txt", "/d/b.txt", "/d/c.txt"});
  form.listFiles->item(0)->setCheckState(Qt::Unchecked);
  form.actPreview->trigger();
  ASSERT_NE(form.frmPreview, nullptr);
  EXPECT_EQ(form.frmPreview->Path(), "/d/b.txt");
  EXPECT_TRUE(form.frmPreview->isVisible());
  form.listFiles->setCurrentRow(2);
  form.actPreview->trigger();
  EXPECT_EQ(form.frmPreview->Path(), "/d/c.txt");
  EXPECT_TRUE(rig.answerer.boxes.empty());

  // Nothing to preview: Print's message. An empty list, and no entry
  // selected or checked.
  form.frmPreview->close();
  form.listFiles->clearSelection();
  for (int i = 0; i < 3; ++i) form.listFiles->item(i)->setCheckState(Qt::Unchecked);
  form.actPreview->trigger();
  form.listFiles->clear();
  form.actPreview->trigger();
  ASSERT_EQ(rig.answerer.boxes.size(), 2u);
  for (const auto& box : rig.answerer.boxes) EXPECT_EQ(box.text, "No files to print!?!");
  EXPECT_FALSE(form.frmPreview->isVisible());
}

// Lines per page: 20 half inches of text at 8 lpi are 80 rows, 60 at 6 lpi
// or in landscape (15 half inches); the header and a blank row take two. A
// form feed in the file starts a page of its own.
TEST_F(PreviewTest, HasThePagesTheListingImplies) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void()> options;
    std::size_t pages;
  };
  const Case cases[] = {
      {"one line", "x\r\n", [] {}, 1},
      {"78 lines fill a page", NumberedLines(78), [] {}, 1},
      {"79 lines", NumberedLines(79), [] {}, 2},
      {"200 lines", NumberedLines(200), [] {}, 3},
      {"200 lines, 6 lpi", NumberedLines(200), [this] { form.ck6lpi->click(); }, 4},
      {"200 lines, landscape", NumberedLines(200), [this] { form.ckLandscape->click(); }, 4},
      {"a form feed", NumberedLines(10) + "\f" + NumberedLines(10), [] {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ck8lpi->click();
    form.ckLandscape->setChecked(false);
    c.options();
    PreviewWindow& preview = OpenPreview(c.text);
    ASSERT_TRUE(WaitUntilDrawn(preview));
    EXPECT_EQ(preview.PageCount(), c.pages);
    EXPECT_EQ(preview.pageCounter->text(), QString("Page 1 of %1").arg(c.pages));
    // The stream the form prints says the same: a page label per page, and
    // the form feeds of the file.
    rig.spooler.Reset();
    form.actPrint->trigger();
    const std::string bytes = rig.spooler.Bytes();
    EXPECT_EQ(Count(bytes, "Page ") + Count(c.text, "\f"), c.pages);
    preview.close();
  }
}

TEST_F(PreviewTest, PagesHaveBarsAndTextWhereThePclModelPutsThem) {
  PreviewWindow& preview = OpenPreview(NumberedLines(200));
  preview.actActualSize->trigger();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.view->Scale(), 1);
  EXPECT_EQ(preview.view->Image().width(), qRound(8.5 * preview.view->logicalDpiX()));

  for (std::size_t page : {0u, 2u}) {
    SCOPED_TRACE(page);
    if (page != 0) {
      preview.actLastPage->trigger();
      ASSERT_EQ(preview.CurrentPage(), page);
      ASSERT_TRUE(WaitUntilDrawn(preview));
    }
    const testing::PagePicture picture = PictureOf(preview);
    // Bars, at the right where the short lines leave no text: the first
    // two, and the white between them; none left of the logical page.
    const double right = kLeft + 100 * kColumn;
    EXPECT_TRUE(picture.IsBar(right, kBarTop + 2));
    EXPECT_TRUE(picture.IsBar(right, kBarTop + kBarHeight - 2));
    EXPECT_TRUE(picture.IsWhite(right, kBarTop + kBarHeight + 2));
    EXPECT_TRUE(picture.IsBar(right, kBarTop + kBarPeriod + kBarHeight / 2));
    EXPECT_TRUE(picture.IsWhite(kLeft - 4, kBarTop + kBarHeight / 2));
    EXPECT_TRUE(picture.IsBar(kLeft + 4, kBarTop + kBarHeight / 2));
    // The header's "File:" from column 3 on the first baseline; the blank
    // row below; the first line's number two rows down (column 7 on page
    // 1, where the numbers have one digit fewer).
    EXPECT_TRUE(picture.HasInk(kLeft + 2 * kColumn, kFirstBaseline - 7, kLeft + 3 * kColumn,
                               kFirstBaseline));
    EXPECT_FALSE(
        picture.HasInk(kLeft, kFirstBaseline + 3, kLeft + 7 * kColumn, kFirstBaseline + kLine - 1));
    const double numberColumn = page == 0 ? 6 : 4;
    EXPECT_TRUE(picture.HasInk(kLeft + numberColumn * kColumn, kFirstBaseline + 2 * kLine - 7,
                               kLeft + (numberColumn + 1) * kColumn, kFirstBaseline + 2 * kLine));
  }
  EXPECT_EQ(preview.pageCounter->text(), "Page 3 of 3");
}

TEST_F(PreviewTest, FollowsLandscapeAndPrintBarsOnTheForm) {
  PreviewWindow& preview = OpenPreview(NumberedLines(200));
  ASSERT_TRUE(WaitUntilDrawn(preview));
  ASSERT_EQ(preview.PageCount(), 3u);
  // A point of the second bar where the short lines leave no text, in
  // both orientations.
  const double right = kLeft + 100 * kColumn, inBar = kBarTop + kBarPeriod + kBarHeight / 2;
  EXPECT_TRUE(PictureOf(preview).IsBar(right, inBar));
  EXPECT_LT(preview.view->Image().width(), preview.view->Image().height());

  form.ckLandscape->click();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.PageCount(), 4u);
  EXPECT_GT(preview.view->Image().width(), preview.view->Image().height());
  EXPECT_EQ(preview.view->PageSize(), QSizeF(792, 612));

  form.ckPrintBars->click();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  // Landscape's logical page begins 14.4 pt from the left.
  EXPECT_TRUE(PictureOf(preview).IsWhite(right, inBar));
  EXPECT_TRUE(PictureOf(preview).HasInk(14.4 + 2 * kColumn, kFirstBaseline - 7, 14.4 + 3 * kColumn,
                                        kFirstBaseline));
  form.ckPrintBars->click();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_TRUE(PictureOf(preview).IsBar(right, inBar));

  // The chosen printer's paper: A4 is taller and narrower than Letter.
  rig.paper.papers["Wide Plotter"] = "a4";
  form.ckLandscape->click();
  rig.ChoosePrinter(2);
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_NEAR(preview.view->PageSize().width(), 595.3, 0.1);
  EXPECT_NEAR(preview.view->PageSize().height(), 841.9, 0.1);
}

TEST_F(PreviewTest, KeepsThePageAcrossAChangeAndPagesByKeys) {
  PreviewWindow& preview = OpenPreview(NumberedLines(400));
  ASSERT_TRUE(WaitUntilDrawn(preview));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  QTest::keyClick(&preview, Qt::Key_PageDown);
  QTest::keyClick(&preview, Qt::Key_PageDown);
  EXPECT_EQ(preview.CurrentPage(), 2u);
  QTest::keyClick(&preview, Qt::Key_PageUp);
  EXPECT_EQ(preview.CurrentPage(), 1u);
  QTest::keyClick(&preview, Qt::Key_End);
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.CurrentPage(), 5u);
  EXPECT_EQ(preview.pageCounter->text(), "Page 6 of 6");
  EXPECT_FALSE(preview.actNextPage->isEnabled());
  // At 6 lpi, 58 lines a page make 7 pages: page 6 stays.
  form.ck6lpi->click();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.PageCount(), 7u);
  EXPECT_EQ(preview.CurrentPage(), 5u);
  form.ck8lpi->click();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.CurrentPage(), 5u);
  QTest::keyClick(&preview, Qt::Key_Home);
  EXPECT_EQ(preview.CurrentPage(), 0u);
  EXPECT_FALSE(preview.actPreviousPage->isEnabled());
}

TEST_F(PreviewTest, ZoomsToFitAndByCtrlAndTheWheel) {
  PreviewWindow& preview = OpenPreview(NumberedLines(10));
  ASSERT_TRUE(WaitUntilDrawn(preview));
  PageView& view = *preview.view;
  EXPECT_TRUE(preview.actFitPage->isChecked());
  const QSize room = view.viewport()->size();
  EXPECT_LE(view.widget()->height(), room.height());
  EXPECT_LE(view.widget()->width(), room.width());

  preview.actFitWidth->trigger();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_GT(view.Scale(), 0);
  EXPECT_LE(view.widget()->width(), view.viewport()->width());
  EXPECT_GE(view.widget()->width(), view.viewport()->width() - 40);

  preview.actActualSize->trigger();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(view.Scale(), 1);
  EXPECT_EQ(preview.zoomText->text(), "100 %");

  const QPoint centre = view.viewport()->rect().center();
  QWheelEvent up(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                 Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &up);
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_DOUBLE_EQ(view.Scale(), 1.25);
  EXPECT_EQ(preview.zoomText->text(), "125 %");
  EXPECT_FALSE(preview.actActualSize->isChecked());
  EXPECT_EQ(view.Image().width(), qRound(8.5 * 1.25 * view.logicalDpiX()));
  // Without Ctrl the wheel scrolls.
  QWheelEvent down(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &down);
  EXPECT_DOUBLE_EQ(view.Scale(), 1.25);
  EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

TEST_F(PreviewTest, PrintSendsWhatTheFormsPrintRunSends) {
  form.ckLandscape->click();
  form.ckLinePrinter->click();
  PreviewWindow& preview = OpenPreview(NumberedLines(150));
  ASSERT_TRUE(WaitUntilDrawn(preview));
  rig.spooler.Reset();
  form.actPrint->trigger();
  const std::string printRun = rig.spooler.Bytes();
  ASSERT_EQ(rig.spooler.completedDocuments, 1);
  rig.spooler.Reset();
  preview.actPrint->trigger();
  EXPECT_EQ(rig.spooler.completedDocuments, 1);
  EXPECT_EQ(rig.spooler.printerName, "Office Laser");
  EXPECT_EQ(rig.spooler.Bytes(), printRun);
  ListingOptions options;
  options.Variant = ListingVariant::Window;
  options.Landscape = true;
  options.LinePrinterFont = true;
  EXPECT_EQ(printRun, rig.ExpectedListing("/src/listing.txt", options));

  // A failure is the form's error report, over the preview.
  rig.spooler.failAtEndDoc = true;
  preview.actPrint->trigger();
  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  EXPECT_EQ(rig.answerer.boxes[0].text, "EndDocPrinter() API failed @ EndJob.");
  EXPECT_EQ(rig.answerer.boxes[0].parent, &preview);
}

TEST_F(PreviewTest, SaveAsPdfWritesThePagesShown) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  PreviewWindow& preview = OpenPreview(NumberedLines(200));
  const QString pdf = folder.filePath("listing.pdf");
  rig.answerer.Then([&pdf](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowTitle(), "Save as PDF");
    files->selectFile(pdf);
    static_cast<QDialog*>(files)->accept();
  });
  preview.actSavePdf->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.Saving(); }, 20000));
  EXPECT_TRUE(rig.answerer.boxes.empty());
  const std::string info = RunTool("pdfinfo", {pdf});
  const auto pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3) << info;
  const std::string text = RunTool("pdftotext", {"-layout", pdf, "-"});
  EXPECT_EQ(Count(text, "\f"), 3u);
  EXPECT_NE(text.find("Page 3"), std::string::npos);
  EXPECT_NE(text.find("200: line 200"), std::string::npos) << text;
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{"listing.pdf"});

  // A folder that is not there: the form's error report, and no file.
  const QString nowhere = folder.filePath("missing/listing.pdf");
  preview.SavePdf(nowhere);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.answerer.boxes.empty(); }, 20000));
  EXPECT_EQ(rig.answerer.boxes[0].parent, &preview);
  EXPECT_NE(rig.answerer.boxes[0].text.indexOf("Cannot create"), -1)
      << rig.answerer.boxes[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(nowhere));
}

// Closed while it saves a long listing, the preview asks whether to stop.
// Kept on, the PDF is finished, whole, and the window closes when it is
// saved; stopped, the window closes at once and leaves no file at all.
TEST_F(PreviewTest, ClosedWhileSavingAsksAndFinishesOrLeavesNoFile) {
  constexpr int kLines = 78 * 240 + 1;  // 241 pages
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept on" : "stopped");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("listing.pdf");
    PreviewWindow& preview = OpenPreview(NumberedLines(kLines));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Indexed(); }, 60000));
    ASSERT_EQ(preview.PageCount(), 241u);
    QString asked;
    rig.answerer.Then([&](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      asked = box->text();
      for (QAbstractButton* button : box->buttons())
        if (button->text() == (keep ? "Keep saving" : "Stop saving")) button->click();
    });
    preview.SavePdf(pdf);
    ASSERT_TRUE(preview.Saving());
    const bool closed = preview.close();
    EXPECT_EQ(asked, "Stop saving listing.pdf?");
    EXPECT_EQ(rig.answerer.dialogsSeen, 1);
    const QStringList left =
        QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    if (!keep) {
      EXPECT_TRUE(closed);
      EXPECT_FALSE(preview.isVisible());
      EXPECT_FALSE(preview.Saving());
      EXPECT_EQ(left.join(" | ").toStdString(), "");
      continue;
    }
    EXPECT_FALSE(closed);
    EXPECT_TRUE(preview.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.isVisible(); }, 120000));
    EXPECT_FALSE(preview.Saving());
    EXPECT_TRUE(rig.answerer.boxes.empty());
    const std::string info = RunTool("pdfinfo", {pdf});
    const auto pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 241) << info;
    const std::string text = RunTool("pdftotext", {"-f", "241", "-layout", pdf, "-"});
    EXPECT_NE(text.find(std::to_string(kLines) + ": line " + std::to_string(kLines)),
              std::string::npos)
        << text;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"listing.pdf"});
    rig.answerer.dialogsSeen = 0;
  }
}

TEST_F(PreviewTest, AFileThatCannotBeReadIsReported) {
  rig.files.files["/src/locked.txt"].openError = "Permission denied";
  rig.Add({"/src/locked.txt"});
  form.actPreview->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.answerer.boxes.empty(); }, 20000));
  EXPECT_EQ(rig.answerer.boxes[0].text, "Cannot open /src/locked.txt: Permission denied.");
  EXPECT_EQ(form.frmPreview->statusText->text(), "Cannot open /src/locked.txt: Permission denied");
  EXPECT_EQ(form.frmPreview->PageCount(), 0u);
}

// The listing goes to a temporary file with no name, in $TMPDIR: nothing
// shows in the folder while the preview is open, nor after it closes.
TEST_F(PreviewTest, KeepsTheListingInATemporaryFileWithoutAName) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.path().toStdString();
  const char* saved = std::getenv("TMPDIR");
  const std::string before = saved != nullptr ? saved : "";
  setenv("TMPDIR", path.c_str(), 1);
  PreviewWindow& preview = OpenPreview(NumberedLines(300));
  if (saved != nullptr)
    setenv("TMPDIR", before.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_TRUE(WaitUntilDrawn(preview));
  const auto entries = [&] {
    return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
  };
  EXPECT_TRUE(entries().isEmpty());
  int inFolder = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error).string().starts_with(path + "/"))
      ++inFolder;
  }
  EXPECT_EQ(inFolder, 1);
  preview.close();
  EXPECT_TRUE(entries().isEmpty());
}

// A file read in two parts, the second only when the test lets it: the
// index is still being made in between.
class GatedFileOpener final : public FileOpener {
 public:
  GatedFileOpener(std::string first, std::string second)
      : first_(std::move(first)), second_(std::move(second)) {}

  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  std::unique_ptr<FileReader> Open(const std::string&) override {
    return std::make_unique<Reader>(*this);
  }

 private:
  class Reader final : public FileReader {
   public:
    explicit Reader(GatedFileOpener& opener) : opener_(opener) {}
    void Close() noexcept override {}

   protected:
    int Refill() override {
      const std::string* part = nullptr;
      if (part_ == 0) {
        part = &opener_.first_;
      } else if (part_ == 1) {
        std::unique_lock lock(opener_.mutex_);
        opener_.changed_.wait(lock, [this] { return opener_.released_; });
        part = &opener_.second_;
      } else {
        return -1;
      }
      ++part_;
      SetData(part->data(), part->data() + part->size());
      return Get();
    }

   private:
    GatedFileOpener& opener_;
    int part_ = 0;
  };

  std::string first_, second_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
};

TEST(PreviewIndex, CountsOnWhileTheIndexIsMadeAndLastPageWaitsForIt) {
  testing::FixedClock clock{2026, 12, 15, 17, 4};
  // 5000 lines, then 5000 more (78 a page): more than the index's first
  // buffer of the listing before the pause, so some pages are complete.
  const std::string all = NumberedLines(10000);
  const std::size_t half = NumberedLines(5000).size();
  GatedFileOpener files(all.substr(0, half), all.substr(half));
  PreviewWindow preview(clock, files);
  // Before the window closes, however the test ends: its index must end.
  struct ReleaseAtEnd {
    GatedFileOpener& files;
    ~ReleaseAtEnd() { files.Release(); }
  } releaseAtEnd{files};
  preview.Open("/src/long.txt", testing::FormStartSettings());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return preview.PageCount() >= 2 && preview.PageDrawn(); }, 20000));
  QTest::qWait(50);
  const std::size_t found = preview.PageCount();
  ASSERT_LT(found, 64u);  // the first part has 64 pages and a bit
  EXPECT_FALSE(preview.Indexed());
  EXPECT_EQ(preview.pageCounter->text(), QString("Page 1 of %1+").arg(found));
  EXPECT_TRUE(preview.progress->isVisible());
  EXPECT_EQ(preview.statusText->text(), QString("Reading the listing: %1 pages so far").arg(found));

  // The window answers meanwhile; Last waits for the index.
  preview.actNextPage->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.PageDrawn(); }, 20000));
  EXPECT_EQ(preview.pageCounter->text(), QString("Page 2 of %1+").arg(found));
  preview.actLastPage->trigger();
  QTest::qWait(100);
  EXPECT_EQ(preview.CurrentPage(), 1u);
  EXPECT_EQ(preview.PageCount(), found);

  files.Release();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.PageCount(), 129u);
  EXPECT_EQ(preview.CurrentPage(), 128u);
  EXPECT_EQ(preview.pageCounter->text(), "Page 129 of 129");
  EXPECT_FALSE(preview.progress->isVisible());
  EXPECT_EQ(preview.statusText->text(), "129 pages");
}

}  // namespace
}  // namespace vorn
