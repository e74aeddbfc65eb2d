// The file check list: a list of checkable entries whose horizontal scroll
// range follows the widest entry, so long paths can be scrolled into view.
//
// The widest width is kept incrementally: an added entry is measured once, a
// removed one once, and the whole list is measured again only on a font
// change, a change of AutoHorzScroll, or the removal of the widest entry.
#pragma once

#include <QListWidget>
#include <QString>

namespace vorn {

class TProCheckListBox : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(bool AutoHorzScroll READ AutoHorzScroll WRITE SetAutoHorzScroll)
  Q_PROPERTY(quint32 HorzScrollExtent READ HorzScrollExtent WRITE SetHorzScrollExtent)

 public:
  explicit TProCheckListBox(QWidget* parent = nullptr);
  ~TProCheckListBox() override;

  bool AutoHorzScroll() const { return FAutoHorzScroll; }
  void SetAutoHorzScroll(bool value);
  quint32 HorzScrollExtent() const { return FHorzScrollExtent; }
  void SetHorzScrollExtent(quint32 value);

  // The width the horizontal scroll range covers, as last set.
  int HorzExtent() const { return FExtent; }
  // The width of the check column in front of every entry: from the
  // entry's left edge to where its text begins.
  int CheckColumnWidth() const;

 signals:
  // Sent each time the control sets its horizontal extent.
  void HorzExtentSet(int extent);

 protected:
  // The measured width of an entry's text: the text with "I" appended, in
  // the control's font; the extra letter is a small right margin.
  virtual int MeasureText(const QString& text) const;

  void changeEvent(QEvent* event) override;
  void updateGeometries() override;

 private:
  void RowsInserted(const QModelIndex& parent, int first, int last);
  void RowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
  void RowsRemoved();
  void ModelAboutToBeReset();
  void MeasureItems();
  void UpdateHorzExtent();
  void ApplyScrollRange();
  quint32 Measure(int row) const;

  bool FAutoHorzScroll = true;
  quint32 FHorzScrollExtent = 0;
  quint32 MaxItemWidth = 0;
  int FExtent = 0;
  bool FWidestLeaving = false;
};

}  // namespace vorn
