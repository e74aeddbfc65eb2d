#include "window/preview/preview_window.h"

#include <sys/stat.h>

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "window/preview/listing_index.h"
#include "window/preview/page_image_renderer.h"
#include "window/preview/page_view.h"
#include "window/preview/palette_icon.h"
#include "window/preview/pdf_export.h"

namespace vorn {
namespace {

// The desktop theme's icon in the palette's text; else one drawn in it.
QIcon Icon(const char* themeName, PageArrow fallback, const QPalette& palette) {
  const QIcon theme = QIcon::fromTheme(QString::fromLatin1(themeName));
  return theme.isNull() ? PageArrowIcon(fallback, palette) : FollowingPalette(theme, palette);
}

// The designed size, or the most of the screen it opens on that leaves room
// for the window's frame and a panel.
constexpr QSize kDesignedSize(640, 800);
constexpr double kMostOfTheScreen = 0.9;

// The desktop theme's icon in the palette's text, or none: the button's
// text says what it does.
QIcon ThemeIcon(const char* themeName, const QPalette& palette) {
  return FollowingPalette(QIcon::fromTheme(QString::fromLatin1(themeName)), palette);
}

QString MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

// The sheet the listing is printed on, turned for landscape.
QSizeF SheetPoints(const PreviewSettings& settings) {
  const QSizeF portrait(settings.paper.widthPoints, settings.paper.heightPoints);
  return settings.options.Landscape ? portrait.transposed() : portrait;
}

}  // namespace

PreviewWindow::PreviewWindow(const Clock& clock, FileOpener& files, QWidget* parent)
    : QMainWindow(parent), FClock(clock), FFiles(files) {
  setObjectName("PreviewWindow");
  setWindowTitle(QStringLiteral("Preview"));
  resize(kDesignedSize);
  view = new PageView(this);
  view->setAccessibleName(QStringLiteral("Page"));
  setCentralWidget(view);
  CreateActions();
  CreateStatusLine();
  connect(view, &PageView::ScaleChanged, this, [this] {
    FDrawn = false;
    RequestImage();
    UpdateZoom();
  });
  FRenderer = std::make_unique<PageImageRenderer>(
      [this](const PageImageRenderer::Request& request, QImage image, std::exception_ptr error) {
        QMetaObject::invokeMethod(
            this,
            [this, request, image = std::move(image), error] { ImageDrawn(request, image, error); },
            Qt::QueuedConnection);
      });
  UpdateCounter();
  UpdateZoom();
}

// The threads first: none may report to a window half taken down.
PreviewWindow::~PreviewWindow() {
  FExport.reset();
  Stop();
  FRenderer.reset();
}

void PreviewWindow::CreateActions() {
  QToolBar* bar = addToolBar(QStringLiteral("Preview"));
  bar->setObjectName("PreviewToolBar");
  bar->setMovable(false);
  bar->setIconSize(QSize(16, 16));
  const auto make = [this, bar](const char* name, const char* text, const QIcon& icon,
                                QKeySequence key, bool withText) {
    auto* action = new QAction(icon, QString::fromUtf8(text), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setToolTip(QString::fromUtf8(text) + QStringLiteral(" (") +
                       key.toString(QKeySequence::NativeText) + u')');
    bar->addAction(action);
    auto* button = static_cast<QToolButton*>(bar->widgetForAction(action));
    button->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    return action;
  };
  actFirstPage = make("actFirstPage", "First page", QIcon(), Qt::Key_Home, false);
  actPreviousPage = make("actPreviousPage", "Previous page", QIcon(), Qt::Key_PageUp, false);
  actNextPage = make("actNextPage", "Next page", QIcon(), Qt::Key_PageDown, false);
  actLastPage = make("actLastPage", "Last page", QIcon(), Qt::Key_End, false);
  bar->addSeparator();
  actFitPage = make("actFitPage", "Fit page", QIcon(), QKeySequence(Qt::CTRL | Qt::Key_0), true);
  actFitWidth = make("actFitWidth", "Fit width", QIcon(), QKeySequence(Qt::CTRL | Qt::Key_2), true);
  actActualSize = make("actActualSize", "100 %", QIcon(), QKeySequence(Qt::CTRL | Qt::Key_1), true);
  FZoomGroup = new QActionGroup(this);
  for (QAction* zoom : {actFitPage, actFitWidth, actActualSize}) {
    zoom->setCheckable(true);
    FZoomGroup->addAction(zoom);
  }
  // Ctrl and the wheel zoom to a scale none of the three buttons names.
  FZoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  bar->addSeparator();
  actPrint = make("actPrint", "Print", QIcon(), QKeySequence(Qt::CTRL | Qt::Key_P), true);
  actSavePdf = make("actSavePdf", "Save as PDF", QIcon(), QKeySequence(Qt::CTRL | Qt::Key_S), true);

  FollowPaletteIcons();

  connect(actFirstPage, &QAction::triggered, this, [this] { ShowPage(0); });
  connect(actPreviousPage, &QAction::triggered, this, [this] {
    if (FPage > 0) ShowPage(FPage - 1);
  });
  connect(actNextPage, &QAction::triggered, this, [this] {
    if (FPage + 1 < PageCount()) ShowPage(FPage + 1);
  });
  // The last page is known only when every page is: until then the button
  // waits for the index.
  connect(actLastPage, &QAction::triggered, this, [this] {
    if (!Indexed()) {
      FLastWanted = true;
      return;
    }
    if (PageCount() != 0) ShowPage(PageCount() - 1);
  });
  const auto zoom = [this](QAction* action, PageView::Zoom mode) {
    connect(action, &QAction::triggered, this, [this, mode] {
      view->SetZoom(mode, 1);
      UpdateZoom();
    });
  };
  zoom(actFitPage, PageView::Zoom::kFitPage);
  zoom(actFitWidth, PageView::Zoom::kFitWidth);
  zoom(actActualSize, PageView::Zoom::kScale);
  connect(actPrint, &QAction::triggered, this, [this] { emit PrintRequested(FPath); });
  // Keys without a button: Escape and Ctrl+W close, F5 reads the file again.
  actClose = new QAction(QStringLiteral("Close"), this);
  actClose->setObjectName("actClose");
  actClose->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  addAction(actClose);
  connect(actClose, &QAction::triggered, this, &QWidget::close);
  actRedraw = new QAction(QStringLiteral("Redraw"), this);
  actRedraw->setObjectName("actRedraw");
  actRedraw->setShortcut(QKeySequence(Qt::Key_F5));
  addAction(actRedraw);
  connect(actRedraw, &QAction::triggered, this, [this] {
    // A copy: Start lets go of the index whose settings these are.
    if (FIndex) Start(PreviewSettings(FIndex->Settings()), FPage);
  });
  connect(view, &PageView::WheelBeyondPage, this, [this](int direction) {
    if (direction > 0 && FPage + 1 < PageCount()) ShowPage(FPage + 1);
    if (direction < 0 && FPage > 0) ShowPage(FPage - 1);
  });
  connect(actSavePdf, &QAction::triggered, this, &PreviewWindow::AskPdfPath);
}

// Drawn again for a new palette, so they keep the text's contrast.
void PreviewWindow::FollowPaletteIcons() {
  const QPalette& p = palette();
  actFirstPage->setIcon(Icon("go-first", PageArrow::First, p));
  actPreviousPage->setIcon(Icon("go-previous", PageArrow::Previous, p));
  actNextPage->setIcon(Icon("go-next", PageArrow::Next, p));
  actLastPage->setIcon(Icon("go-last", PageArrow::Last, p));
  actFitPage->setIcon(ThemeIcon("zoom-fit-best", p));
  actFitWidth->setIcon(ThemeIcon("zoom-fit-width", p));
  actActualSize->setIcon(ThemeIcon("zoom-original", p));
  actPrint->setIcon(ThemeIcon("document-print", p));
  actSavePdf->setIcon(ThemeIcon("document-save-as", p));
}

void PreviewWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    FollowPaletteIcons();
}

// The listing's state at the left, then how far the index has got, the zoom
// and the page counter.
void PreviewWindow::CreateStatusLine() {
  statusText = new QLabel(this);
  statusText->setObjectName("statusText");
  progress = new QProgressBar(this);
  progress->setObjectName("progress");
  progress->setMaximumWidth(120);
  progress->setMaximumHeight(14);
  progress->setTextVisible(false);
  progress->hide();
  zoomText = new QLabel(this);
  zoomText->setObjectName("zoomText");
  pageCounter = new QLabel(this);
  pageCounter->setObjectName("pageCounter");
  statusBar()->addWidget(statusText, 1);
  statusBar()->addPermanentWidget(progress);
  statusBar()->addPermanentWidget(zoomText);
  statusBar()->addPermanentWidget(pageCounter);
}

void PreviewWindow::Open(const QString& path, const PreviewSettings& settings,
                         const QByteArray& bytes) {
  FPath = path;
  FPathBytes = bytes.isEmpty() ? QFile::encodeName(path) : bytes;
  struct stat info {};
  FFileSize = stat(FPathBytes.constData(), &info) == 0 ? info.st_size : 0;
  FFailed = false;
  // Opened again, the window is the user's once more.
  FCloseWhenSaved = false;
  setWindowTitle(QStringLiteral("Preview - ") + QFileInfo(path).fileName());
  Start(settings, 0);
  if (!isVisible()) FitScreen();
  show();
  raise();
  activateWindow();
}

// Sized to the screen it opens on (its form's), and wholly on it, so the
// page counter at the bottom is never off-screen.
void PreviewWindow::FitScreen() {
  const QWidget* owner = parentWidget();
  const QScreen* on = owner != nullptr ? owner->screen() : screen();
  if (on == nullptr) return;
  const QRect room = on->availableGeometry();
  resize(kDesignedSize.boundedTo((QSizeF(room.size()) * kMostOfTheScreen).toSize()));
  const QPoint centre = owner != nullptr ? owner->geometry().center() : room.center();
  QPoint at(centre.x() - width() / 2, centre.y() - height() / 2);
  at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - width())));
  at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - height())));
  move(at);
}

void PreviewWindow::Follow(const PreviewSettings& settings) {
  if (!isVisible() || !FIndex || SamePages(settings, FIndex->Settings())) return;
  Start(settings, FPage);
}

// A new listing; the page stays where it was until the new index shows
// whether it has that page.
void PreviewWindow::Start(const PreviewSettings& settings, std::size_t page) {
  Stop();
  const std::uint64_t generation = ++FGeneration;
  FIndex = std::make_shared<ListingIndex>(
      FPathBytes.toStdString(), settings, FClock, FFiles, [this, generation] {
        QMetaObject::invokeMethod(
            this, [this, generation] { IndexProgress(generation); }, Qt::QueuedConnection);
      });
  FListing = {};
  FPage = page;
  FDrawn = false;
  FLastWanted = false;
  const QSizeF sheet = SheetPoints(settings);
  if (sheet != view->PageSize()) {
    view->ClearImage();
    view->SetPageSize(sheet);
  }
  progress->setRange(0, FFileSize > 0 ? 100 : 0);
  progress->setValue(0);
  progress->show();
  statusText->setText(QStringLiteral("Reading the listing"));
  UpdateCounter();
}

// The listing's thread ends here, unless a PDF is still being written from
// it: then it ends with the PDF.
void PreviewWindow::Stop() {
  FListing = {};
  if (!FIndex) return;
  const bool exporting = FExport && FExport->Index() == FIndex && !FExport->Current().finished;
  if (!exporting) FIndex->Stop();
  FIndex.reset();
}

bool PreviewWindow::Saving() const { return FExport && !FExport->Current().finished; }

void PreviewWindow::ShowPage(std::size_t page) {
  FPage = page;
  FDrawn = false;
  RequestImage();
  UpdateCounter();
}

// Pages not found yet are asked for when the index reports them.
void PreviewWindow::RequestImage() {
  if (!FIndex || FPage >= PageCount()) return;
  const Asked asked{FGeneration, FPage, view->ImageDpi()};
  if (asked == FAsked) return;
  FAsked = asked;
  FRenderer->Render({FIndex, FPage, asked.dpi});
}

void PreviewWindow::IndexProgress(std::uint64_t generation) {
  if (generation != FGeneration || !FIndex) return;
  FListing = FIndex->Current();
  const ListingIndex::Progress& now = FListing;
  if (now.error) {
    progress->hide();
    statusText->setText(MessageOf(now.error));
    if (!FFailed) Fail(now.error);
  } else if (now.finished) {
    progress->hide();
    statusText->setText(now.pages == 1 ? QStringLiteral("1 page")
                                       : QString::number(now.pages) + QStringLiteral(" pages"));
  } else {
    if (FFileSize > 0)
      progress->setValue(static_cast<int>(std::min<std::uint64_t>(
          100, now.fileBytesRead * 100 / static_cast<std::uint64_t>(FFileSize))));
    statusText->setText(QStringLiteral("Reading the listing: ") + QString::number(now.pages) +
                        QStringLiteral(" pages so far"));
  }
  if (now.finished && now.pages != 0 && (FLastWanted || FPage >= now.pages)) {
    FLastWanted = false;
    ShowPage(now.pages - 1);
    return;
  }
  if (!FDrawn) RequestImage();
  UpdateCounter();
}

void PreviewWindow::ImageDrawn(const PageImageRenderer::Request& request, const QImage& image,
                               std::exception_ptr error) {
  if (request.index != FIndex || request.page != FPage) return;
  if (error) {
    statusText->setText(MessageOf(error));
    Fail(error);
    return;
  }
  view->SetImage(image);
  FDrawn = request.dpi == view->ImageDpi();
}

void PreviewWindow::AskPdfPath() {
  QFileDialog dialog(this, QStringLiteral("Save as PDF"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setNameFilters({QStringLiteral("PDF files (*.pdf)"), QStringLiteral("Any File (*)")});
  dialog.selectFile(QFileInfo(FPath).completeBaseName() + QStringLiteral(".pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SavePdf(dialog.selectedFiles().first());
}

void PreviewWindow::SavePdf(const QString& path) {
  if (!FIndex || Saving()) return;
  FExport.reset();
  FExport = std::make_unique<PdfExport>(FIndex, QFile::encodeName(path).toStdString(), [this] {
    QMetaObject::invokeMethod(
        this, [this] { ExportProgress(); }, Qt::QueuedConnection);
  });
  statusBar()->showMessage(QStringLiteral("Saving ") + QFileInfo(path).fileName());
  UpdateCounter();
}

void PreviewWindow::ExportProgress() {
  if (!FExport) return;
  const PdfExport::Progress now = FExport->Current();
  const QString name = QFileInfo(QFile::decodeName(FExport->Path().c_str())).fileName();
  if (!now.finished) {
    statusBar()->showMessage(QStringLiteral("Saving ") + name + QStringLiteral(": page ") +
                             QString::number(now.pagesWritten) + QStringLiteral(" of ") +
                             QString::number(PageCount()) +
                             (Indexed() ? QString() : QStringLiteral("+")));
    return;
  }
  if (now.error) {
    statusBar()->clearMessage();
    Fail(now.error);
  } else {
    statusBar()->showMessage(QStringLiteral("Saved ") + name, 5000);
  }
  UpdateCounter();
  if (FCloseWhenSaved) close();
}

// The counter, and the buttons that can do something now.
void PreviewWindow::UpdateCounter() {
  const std::size_t pages = PageCount();
  const bool indexed = Indexed();
  if (pages == 0)
    pageCounter->clear();
  else
    pageCounter->setText(QStringLiteral("Page ") + QString::number(FPage + 1) +
                         QStringLiteral(" of ") + QString::number(pages) +
                         (indexed ? QString() : QStringLiteral("+")));
  // A screen reader reads the page as the counter shows it.
  view->setAccessibleName(pages == 0 ? QStringLiteral("Page") : pageCounter->text());
  view->setAccessibleDescription(QFileInfo(FPath).fileName());
  actFirstPage->setEnabled(FPage > 0);
  actPreviousPage->setEnabled(FPage > 0);
  actNextPage->setEnabled(FPage + 1 < pages);
  actLastPage->setEnabled(!indexed || FPage + 1 < pages);
  actPrint->setEnabled(!FPath.isEmpty());
  actSavePdf->setEnabled(FIndex != nullptr && !Saving());
}

// The zoom's button: none for a scale that Ctrl and the wheel chose.
void PreviewWindow::UpdateZoom() {
  zoomText->setText(QString::number(std::lround(view->Scale() * 100)) + QStringLiteral(" %"));
  QAction* mode = nullptr;
  if (view->ZoomMode() == PageView::Zoom::kFitPage)
    mode = actFitPage;
  else if (view->ZoomMode() == PageView::Zoom::kFitWidth)
    mode = actFitWidth;
  else if (view->Scale() == 1)
    mode = actActualSize;
  if (mode != nullptr)
    mode->setChecked(true);
  else if (QAction* checked = FZoomGroup->checkedAction())
    checked->setChecked(false);
}

void PreviewWindow::Fail(std::exception_ptr error) {
  FFailed = true;
  emit Failed(error);
}

// Closed, the window keeps nothing running: the listing, its pages and an
// unfinished PDF (which leaves no file) end. The user asked for the PDF and
// a long one takes a while, so closing while it is saved does not throw it
// away unasked: kept on (the default), the window stays, showing the
// progress, and closes once the PDF is whole; stopped, nothing is written.
void PreviewWindow::closeEvent(QCloseEvent* event) {
  if (Saving()) {
    const QString name = QFileInfo(QFile::decodeName(FExport->Path().c_str())).fileName();
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Stop saving ") + name + u'?', QMessageBox::NoButton, this);
    box.setInformativeText(QStringLiteral(
        "The PDF is not finished. Stopped, no file is written; kept on, the preview closes "
        "when it is saved."));
    QPushButton* keep = box.addButton(QStringLiteral("Keep saving"), QMessageBox::RejectRole);
    QPushButton* stop = box.addButton(QStringLiteral("Stop saving"), QMessageBox::DestructiveRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    // The PDF may have been finished while the question was open.
    if (box.clickedButton() != stop && Saving()) {
      FCloseWhenSaved = true;
      event->ignore();
      return;
    }
  }
  FCloseWhenSaved = false;
  FExport.reset();
  Stop();
  view->ClearImage();
  FDrawn = false;
  UpdateCounter();
  QMainWindow::closeEvent(event);
}

}  // namespace vorn
