// Draws the file list's entries: every entry the same fixed height, and the
// current entry marked only when it is also selected, so that no mark looks
// like a selection that is not one.
#pragma once

#include <QStyledItemDelegate>

namespace vorn {

class FileListDelegate : public QStyledItemDelegate {
 public:
  FileListDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), FHeight(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shown = option;
    if (!shown.state.testFlag(QStyle::State_Selected)) shown.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, shown, index);
  }

 private:
  int FHeight;
};

}  // namespace vorn
