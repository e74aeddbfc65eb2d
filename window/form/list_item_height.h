// Gives every entry of a list the same fixed height.
#pragma once

#include <QStyledItemDelegate>

namespace vorn {

class FixedItemHeight : public QStyledItemDelegate {
 public:
  FixedItemHeight(int height, QObject* parent) : QStyledItemDelegate(parent), FHeight(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
  }

 private:
  int FHeight;
};

}  // namespace vorn
