#include "window/form/file_drop.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace vorn {
namespace {

constexpr qsizetype kLongestPath = 254;  // bytes

bool HasLocalFiles(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

}  // namespace

TLMDFMDrop::TLMDFMDrop(QObject* parent) : QObject(parent) {}

void TLMDFMDrop::SetTarget(QAbstractScrollArea* target) {
  if (FViewport) FViewport->removeEventFilter(this);
  target->setAcceptDrops(true);
  FViewport = target->viewport();
  FViewport->setAcceptDrops(true);
  FViewport->installEventFilter(this);
}

QStringList TLMDFMDrop::DroppedPaths(const QDropEvent& drop) {
  QStringList paths;
  for (const QUrl& url : drop.mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFile::encodeName(path).size() <= kLongestPath) paths.append(path);
  }
  return paths;
}

// The target's own drag and drop never sees file drops.
bool TLMDFMDrop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FViewport) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!HasLocalFiles(drag->mimeData())) return false;
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!HasLocalFiles(drop->mimeData())) return false;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      const QStringList paths = DroppedPaths(*drop);
      const QPoint at = drop->position().toPoint();
      emit OnFMDragDrop(this, static_cast<int>(paths.size()), at.x(), at.y(), paths);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace vorn
