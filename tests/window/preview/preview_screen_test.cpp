// The preview on a laptop's 1366 by 768 screen (the offscreen platform's
// screen, as small_screen.json describes it): lower than the window's
// designed 800 points, so it opens at most of the screen's height and
// wholly on it, the page counter at its bottom in sight.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "tests/window/support/form_rig.h"
#include "tests/window/support/preview_rig.h"
#include "window/form/ProChLst.h"
#include "window/preview/preview_window.h"

namespace vorn {
namespace {

TEST(PreviewScreen, FitsALaptopScreen) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(room.size(), QSize(1366, 768));
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  rig.files.files["/src/listing.txt"].bytes = testing::NumberedLines(10);
  rig.Add({"/src/listing.txt"});
  form.actPreview->trigger();
  ASSERT_NE(form.frmPreview, nullptr);
  PreviewWindow& preview = *form.frmPreview;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  EXPECT_EQ(preview.screen(), QGuiApplication::primaryScreen());
  EXPECT_LE(preview.height(), 768 * 9 / 10);
  EXPECT_GE(preview.height(), 768 * 9 / 10 - 1);
  EXPECT_EQ(preview.width(), 640);
  EXPECT_TRUE(room.contains(preview.frameGeometry())) << preview.frameGeometry().y();
  const QRect counter(preview.pageCounter->mapToGlobal(QPoint(0, 0)), preview.pageCounter->size());
  EXPECT_TRUE(room.contains(counter));
}

}  // namespace
}  // namespace vorn
