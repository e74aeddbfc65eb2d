// The main window rendered offscreen to a PNG in the build tree, for a
// reviewer to look at: a few files in the list, one being printed; and the
// About box with its More Help text.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

#include "tests/window/form_rig.h"
#include "window/form/ProChLst.h"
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

}  // namespace
}  // namespace vorn
