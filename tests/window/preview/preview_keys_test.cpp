// The preview's keys, wheel and reader: the text encoding changes the
// pages, Escape and Ctrl+W close, F5 reads the file again, the wheel goes
// on to the next or previous page at a page's end, saving tells its page,
// and a screen reader reads the page as the counter shows it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "tests/window/support/form_rig.h"
#include "tests/window/support/preview_rig.h"
#include "window/form/ProChLst.h"
#include "window/preview/page_view.h"
#include "window/preview/preview_window.h"

namespace vorn {
namespace {

using testing::FormRig;
using testing::NumberedLines;
using testing::WaitUntilDrawn;

class PreviewKeys : public ::testing::Test {
 protected:
  PreviewWindow& OpenPreview(const std::string& text) {
    rig.files.files["/src/listing.txt"].bytes = text;
    rig.Add({"/src/listing.txt"});
    form.actPreview->trigger();
    EXPECT_NE(form.frmPreview, nullptr);
    EXPECT_TRUE(WaitUntilDrawn(*form.frmPreview));
    return *form.frmPreview;
  }

  FormRig rig;
  TfrmMain& form = rig.Open();
};

// 120 lines of 150 "é" in UTF-8: 300 columns read as bytes, 150 as UTF-8,
// so the two readings wrap into different numbers of pages.
TEST_F(PreviewKeys, TheTextEncodingChangesThePages) {
  std::string text;
  for (int line = 0; line < 120; ++line) {
    for (int i = 0; i < 150; ++i) text += "\xc3\xa9";
    text += "\r\n";
  }
  form.cbTextEncoding->setCurrentIndex(form.cbTextEncoding->findText("As bytes"));
  PreviewWindow& preview = OpenPreview(text);
  const std::size_t asBytes = preview.PageCount();
  form.cbTextEncoding->setCurrentIndex(form.cbTextEncoding->findText("UTF-8"));
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_LT(preview.PageCount(), asBytes);
  form.cbTextEncoding->setCurrentIndex(form.cbTextEncoding->findText("As bytes"));
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.PageCount(), asBytes);
}

TEST_F(PreviewKeys, EscapeAndCtrlWClose) {
  const QKeyCombination keys[] = {QKeyCombination(Qt::Key_Escape),
                                  QKeyCombination(Qt::ControlModifier, Qt::Key_W)};
  for (const QKeyCombination key : keys) {
    PreviewWindow& preview = OpenPreview(NumberedLines(10));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    ASSERT_TRUE(preview.isVisible());
    QTest::keyClick(&preview, key.key(), key.keyboardModifiers());
    EXPECT_FALSE(preview.isVisible()) << QKeySequence(key).toString().toStdString();
  }
}

TEST_F(PreviewKeys, F5ReadsTheFileAgain) {
  PreviewWindow& preview = OpenPreview(NumberedLines(10));
  ASSERT_EQ(preview.PageCount(), 1u);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  rig.files.files["/src/listing.txt"].bytes = NumberedLines(400);
  QTest::keyClick(&preview, Qt::Key_F5);
  ASSERT_TRUE(WaitUntilDrawn(preview));
  EXPECT_EQ(preview.PageCount(), 6u);
}

void Wheel(QWidget* target, int dy) {
  QWheelEvent wheel(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &wheel);
}

// At 100 % the page is taller than the view: the wheel scrolls it first and
// goes on to the next page only at its end, back to the previous at its top.
TEST_F(PreviewKeys, TheWheelGoesOnAtAPagesEnd) {
  PreviewWindow& preview = OpenPreview(NumberedLines(400));
  preview.actActualSize->trigger();
  ASSERT_TRUE(WaitUntilDrawn(preview));
  QScrollBar* bar = preview.view->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(0);
  Wheel(preview.view->viewport(), -120);
  EXPECT_EQ(preview.CurrentPage(), 0u);
  EXPECT_GT(bar->value(), 0);
  bar->setValue(bar->maximum());
  Wheel(preview.view->viewport(), -120);
  EXPECT_EQ(preview.CurrentPage(), 1u);
  bar->setValue(bar->minimum());
  Wheel(preview.view->viewport(), 120);
  EXPECT_EQ(preview.CurrentPage(), 0u);
  // Nothing before the first page.
  Wheel(preview.view->viewport(), 120);
  EXPECT_EQ(preview.CurrentPage(), 0u);
}

TEST_F(PreviewKeys, SavingTellsItsPage) {
  PreviewWindow& preview = OpenPreview(NumberedLines(39 * 78 + 1));
  ASSERT_TRUE(preview.Indexed());
  QStringList messages;
  QObject::connect(preview.statusBar(), &QStatusBar::messageChanged,
                   [&messages](const QString& text) { messages.append(text); });
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  preview.SavePdf(dir.path() + "/listing.pdf");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.Saving(); }, 60000));
  const QString pages = QString::number(preview.PageCount());
  bool told = false;
  for (const QString& message : messages)
    told = told ||
           (message.startsWith("Saving listing.pdf: page ") && message.endsWith(" of " + pages));
  EXPECT_TRUE(told) << messages.join(" | ").toStdString();
  EXPECT_EQ(messages.last(), "Saved listing.pdf");
}

TEST_F(PreviewKeys, AReaderReadsThePageAsTheCounterShowsIt) {
  PreviewWindow& preview = OpenPreview(NumberedLines(39 * 78 + 1));
  ASSERT_EQ(preview.PageCount(), 40u);
  preview.actNextPage->trigger();
  preview.actNextPage->trigger();
  QAccessibleInterface* page = QAccessible::queryAccessibleInterface(preview.view);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->text(QAccessible::Name), "Page 3 of 40");
  EXPECT_EQ(page->text(QAccessible::Description), "listing.txt");
}

}  // namespace
}  // namespace vorn
