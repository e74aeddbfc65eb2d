// The file check list's horizontal extent and what keeping it up costs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "window/form/ProChLst.h"

namespace vorn {
namespace {

// Counts the text measurements the control makes.
class CountingList : public TProCheckListBox {
 public:
  mutable int measurements = 0;

 protected:
  int MeasureText(const QString& text) const override {
    ++measurements;
    return TProCheckListBox::MeasureText(text);
  }
};

// The width an entry adds to the extent, measured here independently.
int WidthOf(const TProCheckListBox& list, const QString& text) {
  return QFontMetrics(list.font()).horizontalAdvance(text + "I");
}

const QString kShort = "a.txt";
const QString kMiddle = "/home/user/src/main.cpp";
const QString kLong = "/home/user/projects/listing/very/deep/folder/with/a/long/name.pas";

struct ExtentCase {
  const char* what;
  QStringList items;
  std::function<void(TProCheckListBox&)> change;
  std::optional<QString> widest;  // the entry the extent follows; none: no entry counts
  quint32 horzScrollExtent = 0;
};

void PrintTo(const ExtentCase& c, std::ostream* out) { *out << c.what; }

class ExtentTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ExtentTest, FollowsTheWidestEntry) {
  const ExtentCase& c = GetParam();
  TProCheckListBox list;
  list.SetHorzScrollExtent(c.horzScrollExtent);
  list.addItems(c.items);
  c.change(list);
  const int widest = c.widest ? WidthOf(list, *c.widest) : 0;
  EXPECT_EQ(list.HorzExtent(),
            static_cast<int>(c.horzScrollExtent) + widest + list.CheckColumnWidth());
}

const ExtentCase kExtentCases[] = {
    {"empty", {}, [](TProCheckListBox&) {}, std::nullopt},
    {"add wider", {kShort, kMiddle}, [](TProCheckListBox& l) { l.addItem(kLong); }, kLong},
    {"add narrower", {kMiddle}, [](TProCheckListBox& l) { l.addItem(kShort); }, kMiddle},
    {"insert wider", {kShort}, [](TProCheckListBox& l) { l.insertItem(0, kLong); }, kLong},
    {"delete widest",
     {kShort, kLong, kMiddle},
     [](TProCheckListBox& l) { delete l.takeItem(1); },
     kMiddle},
    {"delete narrower",
     {kShort, kLong, kMiddle},
     [](TProCheckListBox& l) { delete l.item(0); },
     kLong},
    {"delete one of two widest",
     {kLong, kShort, kLong},
     [](TProCheckListBox& l) { delete l.takeItem(0); },
     kLong},
    {"delete last", {kMiddle}, [](TProCheckListBox& l) { delete l.takeItem(0); }, std::nullopt},
    {"clear", {kShort, kLong}, [](TProCheckListBox& l) { l.clear(); }, std::nullopt},
    {"clear then add",
     {kLong},
     [](TProCheckListBox& l) {
       l.clear();
       l.addItem(kShort);
     },
     kShort},
    {"auto scroll off",
     {kShort, kLong},
     [](TProCheckListBox& l) { l.SetAutoHorzScroll(false); },
     std::nullopt},
    {"auto scroll off, extent",
     {kLong},
     [](TProCheckListBox& l) { l.SetAutoHorzScroll(false); },
     std::nullopt,
     40},
    {"auto scroll back on",
     {kLong, kShort},
     [](TProCheckListBox& l) {
       l.SetAutoHorzScroll(false);
       l.SetAutoHorzScroll(true);
     },
     kLong},
    {"extent added", {kShort, kMiddle}, [](TProCheckListBox&) {}, kMiddle, 25},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExtentTest, ::testing::ValuesIn(kExtentCases),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(ProCheckListBox, FontChangeMeasuresEveryEntryAgain) {
  CountingList list;
  list.addItems({kShort, kLong, kMiddle});
  QFont bigger = list.font();
  bigger.setPixelSize(31);
  list.measurements = 0;
  list.setFont(bigger);
  EXPECT_EQ(list.measurements, 3);
  EXPECT_EQ(list.HorzExtent(),
            QFontMetrics(bigger).horizontalAdvance(kLong + "I") + list.CheckColumnWidth());
}

TEST(ProCheckListBox, EqualValueWritesSetNothing) {
  CountingList list;
  list.addItems({kShort, kLong});
  list.SetHorzScrollExtent(7);
  QSignalSpy sets(&list, &TProCheckListBox::HorzExtentSet);
  list.measurements = 0;
  list.SetAutoHorzScroll(true);
  list.SetHorzScrollExtent(7);
  EXPECT_EQ(sets.count(), 0);
  EXPECT_EQ(list.measurements, 0);
  list.SetHorzScrollExtent(8);
  EXPECT_EQ(sets.count(), 1);
}

struct CostCase {
  const char* what;
  std::function<void(CountingList&)> change;
  int measurements;
};

// Ten entries of growing width; entry 9 is the widest.
TEST(ProCheckListBox, MeasuresOnlyWhatChanged) {
  const CostCase cases[] = {
      {"append one", [](CountingList& l) { l.addItem("x"); }, 1},
      {"delete a narrower entry", [](CountingList& l) { delete l.takeItem(3); }, 1},
      {"delete the widest entry", [](CountingList& l) { delete l.takeItem(9); }, 1 + 9},
      {"clear", [](CountingList& l) { l.clear(); }, 0},
  };
  for (const CostCase& c : cases) {
    CountingList list;
    for (int i = 0; i < 10; ++i) list.addItem(QString(i + 1, 'W'));
    list.measurements = 0;
    c.change(list);
    EXPECT_EQ(list.measurements, c.measurements) << c.what;
  }
}

TEST(ProCheckListBox, AppendingNPathsCostsNMeasurements) {
  for (const int n : {1, 100, 5000}) {
    CountingList one;
    for (int i = 0; i < n; ++i) one.addItem(QString("/data/file%1.txt").arg(i));
    EXPECT_EQ(one.measurements, n);

    CountingList batch;
    QStringList paths;
    for (int i = 0; i < n; ++i) paths << QString("/data/%1/%2.txt").arg(n - i).arg(i);
    batch.addItems(paths);
    EXPECT_EQ(batch.measurements, n);
  }
}

TEST(ProCheckListBox, ScrollRangeCoversTheExtent) {
  TProCheckListBox list;
  list.resize(160, 120);
  list.show();
  list.addItem(kLong);
  QCoreApplication::processEvents();  // the view's delayed layout
  const int page = list.viewport()->width();
  ASSERT_GT(list.HorzExtent(), page);
  EXPECT_EQ(list.horizontalScrollBar()->maximum(), list.HorzExtent() - page);
  list.resize(170, 120);  // the view lays itself out again; the range stays ours
  QCoreApplication::processEvents();
  EXPECT_EQ(list.horizontalScrollBar()->maximum(), list.HorzExtent() - list.viewport()->width());
  list.clear();
  EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
}

// The rightmost column of the image that holds a dark (text) pixel; -1
// when none does.
int RightmostDarkColumn(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) return x;
  return -1;
}

// Scrolled fully right, the widest entry's last letter shows whole, with
// the small margin of the appended "I" before the edge, whatever the
// style's check box and margins measure.
TEST(ProCheckListBox, TheWidestEntryScrollsWhollyIntoView) {
  for (const char* styleName : {"Fusion", "Windows"}) {
    for (const int pixelSize : {10, 20}) {
      SCOPED_TRACE(std::string(styleName) + " " + std::to_string(pixelSize));
      const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
      ASSERT_NE(style, nullptr);
      TProCheckListBox list;
      list.setStyle(style.get());
      QFont font = list.font();
      font.setPixelSize(pixelSize);
      list.setFont(font);
      list.resize(160, 90);
      list.addItems({kShort, kLong, kMiddle});
      list.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
      QScrollBar& bar = *list.horizontalScrollBar();
      bar.setValue(bar.maximum());
      ASSERT_GT(bar.value(), 0);
      const QRect entry = list.visualItemRect(list.item(1));
      const QImage row = list.viewport()
                             ->grab(QRect(0, entry.top(), list.viewport()->width(), entry.height()))
                             .toImage();
      const int lastInk = RightmostDarkColumn(row);
      ASSERT_GE(lastInk, 0);
      const int margin = list.viewport()->width() - 1 - lastInk;
      EXPECT_GT(margin, 0);  // the last letter is not cut at the edge
      EXPECT_LE(margin,
                QFontMetrics(font).horizontalAdvance("I") + 3);  // nor is there room to spare
    }
  }
}

TEST(ProCheckListBox, EveryEntryHasACheckBox) {
  TProCheckListBox list;
  list.addItems({kShort, kMiddle});
  list.insertItem(1, new QListWidgetItem(kLong));
  for (int row = 0; row < list.count(); ++row) {
    EXPECT_TRUE(list.item(row)->flags() & Qt::ItemIsUserCheckable) << row;
    EXPECT_EQ(list.item(row)->checkState(), Qt::Unchecked) << row;
  }
}

}  // namespace
}  // namespace vorn
