// The main window rendered offscreen to a PNG in the build tree, for a
// reviewer to look at: a few files in the list, one being printed; the
// About box with its More Help text; and the preview window on a listing.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tests/window/form_rig.h"
#include "tests/window/preview_rig.h"
#include "window/form/ProChLst.h"
#include "window/preview/page_view.h"
#include "window/status/simple_label.h"

namespace vorn {
namespace {

TEST(Screenshot, MainWindow) {
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  rig.Add({"/home/user/src/listing.pas", "/home/user/etc/printers.conf", "/home/user/notes/readme.txt"});
  form.listFiles->item(1)->setCheckState(Qt::Unchecked);
  form.listFiles->setCurrentRow(2);
  form.statMainInfoMessage2->SetCaption("Printing readme.txt");
  const QImage image = form.grab().toImage();
  const QString path = testing::TestBinaryFile("GUIVornList.png");
  ASSERT_TRUE(image.save(path));
  EXPECT_EQ(image.size(), QSize(592, 413) * image.devicePixelRatio());
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 8);  // drawn controls, not an empty window
}

TEST(Screenshot, AboutBox) {
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  QImage image, help;
  rig.answerer.Then([&image](QWidget* dialog) {
    image = dialog->grab().toImage();
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "More Help") button->click();
    static_cast<QDialog*>(dialog)->accept();
  });
  rig.answerer.Then([&help](QWidget* box) {
    help = box->grab().toImage();
    static_cast<QDialog*>(box)->accept();
  });
  form.actAbout->trigger();
  ASSERT_FALSE(image.isNull());
  ASSERT_FALSE(help.isNull());
  ASSERT_TRUE(image.save(testing::TestBinaryFile("GUIVornList-about.png")));
  ASSERT_TRUE(help.save(testing::TestBinaryFile("GUIVornList-morehelp.png")));
}

// A C source of some length, with long lines that wrap.
std::string SourceText() {
  std::string text = "/* queue.c - a ring buffer of print jobs */\n#include <stdlib.h>\n\n";
  for (int i = 1; text.size() < 9000; ++i) {
    text += "static int slot_" + std::to_string(i) + "(struct ring *r, size_t n)\n{\n";
    text += "\tif (n >= r->size)\n\t\treturn -1;\n";
    text += "\tr->jobs[(r->head + n) % r->size].state = JOB_PENDING;  "
            "/* marked before the spooler sees it, so a job is never sent twice by a retry */\n";
    text += "\treturn 0;\n}\n\n";
  }
  return text;
}

// Page 2 of a listing, as wide as the window: what a user sees.
TEST(Screenshot, PreviewWindow) {
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  rig.files.files["/home/user/src/queue.c"].bytes = SourceText();
  rig.Add({"/home/user/src/queue.c"});
  form.actPreview->trigger();
  ASSERT_NE(form.frmPreview, nullptr);
  PreviewWindow& preview = *form.frmPreview;
  preview.resize(860, 760);
  preview.actFitWidth->trigger();
  ASSERT_TRUE(testing::WaitUntilDrawn(preview));
  preview.actNextPage->trigger();
  ASSERT_TRUE(testing::WaitUntilDrawn(preview));
  const QImage image = preview.grab().toImage();
  ASSERT_TRUE(image.save(testing::TestBinaryFile("GUIVornList-preview.png")));

  EXPECT_EQ(preview.windowTitle(), "Preview - queue.c");
  EXPECT_EQ(preview.pageCounter->text(), QString("Page 2 of %1").arg(preview.PageCount()));
  EXPECT_GE(preview.PageCount(), 3u);
  EXPECT_EQ(preview.statusText->text(), QString("%1 pages").arg(preview.PageCount()));
  QStringList buttons;
  for (QAction* action : preview.findChild<QToolBar*>()->actions())
    if (auto* button = qobject_cast<QToolButton*>(preview.findChild<QToolBar*>()->widgetForAction(action));
        button != nullptr && button->isVisible() && button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
      buttons.append(action->text());
  EXPECT_EQ(buttons, QStringList({"Fit page", "Fit width", "100 %", "Print", "Save as PDF"}));
  // The page fills the width; its bars and text show in the window.
  EXPECT_GT(preview.view->widget()->width(), 780);
  int bar = 0, ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int gray = qGray(image.pixel(x, y));
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && gray > 224 && gray < 235) ++bar;
      if (gray < 80) ++ink;
    }
  EXPECT_GT(bar, image.width() * image.height() / 5);
  EXPECT_GT(ink, 5000);
}

}  // namespace
}  // namespace vorn
