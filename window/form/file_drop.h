// The drop target for files from the desktop's file manager: local file
// URLs dropped onto a widget arrive as a list of paths, in the order given.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QAbstractScrollArea;
class QDropEvent;

namespace vorn {

class TLMDFMDrop : public QObject {
  Q_OBJECT

 public:
  explicit TLMDFMDrop(QObject* parent = nullptr);

  // Takes drops on target's viewport.
  void SetTarget(QAbstractScrollArea* target);

  // The paths of a drop's local file URLs; paths of 255 bytes or more are
  // left out.
  static QStringList DroppedPaths(const QDropEvent& drop);

 signals:
  void OnFMDragDrop(QObject* Sender, int nFiles, int X, int Y, const QStringList& FileList);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> FViewport;
};

}  // namespace vorn
