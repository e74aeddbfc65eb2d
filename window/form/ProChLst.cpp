#include "window/form/ProChLst.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace vorn {

TProCheckListBox::TProCheckListBox(QWidget* parent) : QListWidget(parent) {
  // The range is ours to set; per-pixel steps let it reach every pixel.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QAbstractItemModel* items = model();
  connect(items, &QAbstractItemModel::rowsInserted, this, &TProCheckListBox::RowsInserted);
  connect(items, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          &TProCheckListBox::RowsAboutToBeRemoved);
  connect(items, &QAbstractItemModel::rowsRemoved, this, &TProCheckListBox::RowsRemoved);
  connect(items, &QAbstractItemModel::modelAboutToBeReset, this,
          &TProCheckListBox::ModelAboutToBeReset);
  UpdateHorzExtent();
}

// The base class empties its model after this object is gone; that must
// not reach us.
TProCheckListBox::~TProCheckListBox() { disconnect(model(), nullptr, this, nullptr); }

void TProCheckListBox::SetAutoHorzScroll(bool value) {
  if (value == FAutoHorzScroll) return;
  FAutoHorzScroll = value;
  MeasureItems();
}

void TProCheckListBox::SetHorzScrollExtent(quint32 value) {
  if (value == FHorzScrollExtent) return;
  FHorzScrollExtent = value;
  UpdateHorzExtent();
}

// Laid out by the style as it lays out a checked entry: its check box, the
// room around it, and the margin before the text.
int TProCheckListBox::CheckColumnWidth() const {
  QStyleOptionViewItem entry;
  initViewItemOption(&entry);
  entry.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  entry.checkState = Qt::Checked;
  entry.text = QStringLiteral("I");
  entry.rect = QRect(0, 0, QWIDGETSIZE_MAX, entry.fontMetrics.height());
  const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &entry, this);
  const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &entry, this) + 1;
  return text.left() + textMargin;
}

int TProCheckListBox::MeasureText(const QString& text) const {
  return QFontMetrics(font()).horizontalAdvance(text + u'I');
}

quint32 TProCheckListBox::Measure(int row) const {
  return static_cast<quint32>(std::max(0, MeasureText(item(row)->text())));
}

// Every entry gets its check box, however it was added; one measurement each.
void TProCheckListBox::RowsInserted(const QModelIndex&, int first, int last) {
  quint32 widest = MaxItemWidth;
  for (int row = first; row <= last; ++row) {
    QListWidgetItem* entry = item(row);
    if (!entry->data(Qt::CheckStateRole).isValid()) {
      entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
      entry->setCheckState(Qt::Unchecked);
    }
    widest = std::max(widest, Measure(row));
  }
  if (widest > MaxItemWidth) {
    MaxItemWidth = widest;
    UpdateHorzExtent();
  }
}

// Only the loss of an entry as wide as the widest can narrow the list.
void TProCheckListBox::RowsAboutToBeRemoved(const QModelIndex&, int first, int last) {
  for (int row = first; row <= last && !FWidestLeaving; ++row)
    FWidestLeaving = Measure(row) == MaxItemWidth;
}

void TProCheckListBox::RowsRemoved() {
  if (!FWidestLeaving) return;
  FWidestLeaving = false;
  MeasureItems();
}

// Clearing needs no measurement: an empty list has no width.
void TProCheckListBox::ModelAboutToBeReset() {
  MaxItemWidth = 0;
  UpdateHorzExtent();
}

void TProCheckListBox::MeasureItems() {
  MaxItemWidth = 0;
  for (int row = 0; row < count(); ++row) MaxItemWidth = std::max(MaxItemWidth, Measure(row));
  UpdateHorzExtent();
}

void TProCheckListBox::UpdateHorzExtent() {
  quint32 extent = FHorzScrollExtent + (FAutoHorzScroll ? MaxItemWidth : 0u);
  FExtent = static_cast<int>(extent) + CheckColumnWidth();
  ApplyScrollRange();
  emit HorzExtentSet(FExtent);
}

// The scroll range shows exactly the extent, whatever the view computed.
void TProCheckListBox::ApplyScrollRange() {
  const int page = viewport()->width();
  horizontalScrollBar()->setPageStep(page);
  horizontalScrollBar()->setRange(0, std::max(0, FExtent - page));
}

void TProCheckListBox::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) MeasureItems();
  if (event->type() == QEvent::StyleChange) UpdateHorzExtent();
}

void TProCheckListBox::updateGeometries() {
  QListWidget::updateGeometries();
  ApplyScrollRange();
}

}  // namespace vorn
