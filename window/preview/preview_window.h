// The preview window: one file's listing, page by page, as the printer will
// print it with the form's options on the chosen printer's paper. Paging,
// zoom, printing the file and saving the listing as a PDF.
//
// Nothing long runs on the window's thread: the listing is made and its
// pages found on the index's thread (the status line shows how far it has
// got), each page is drawn on the renderer's thread when it is shown, and
// a PDF is written on a thread of its own.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/listing/clock.h"
#include "engine/text/file_reader.h"
#include "window/preview/listing_index.h"
#include "window/preview/page_image_renderer.h"
#include "window/preview/preview_settings.h"

class QAction;
class QActionGroup;
class QLabel;
class QProgressBar;

namespace vorn {

class PageView;
class PdfExport;

class PreviewWindow : public QMainWindow {
  Q_OBJECT

 public:
  // clock and files are the form's: the listing is the one its print run
  // makes. They must outlive the window.
  PreviewWindow(const Clock& clock, FileOpener& files, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Shows the listing of path with settings from its first page; bytes,
  // where given, are path's name as the system has it (it may not be text).
  void Open(const QString& path, const PreviewSettings& settings, const QByteArray& bytes = {});
  // The form's settings changed: the open listing is made again with them,
  // at the page shown (or the new last page, if it has fewer). Ignored while
  // the window is closed or the settings give the same pages.
  void Follow(const PreviewSettings& settings);

  QString Path() const { return FPath; }
  // The file's name as the system's bytes, which the listing is read from.
  QByteArray PathBytes() const { return FPathBytes; }
  // The page shown, 0-based.
  std::size_t CurrentPage() const { return FPage; }
  // Complete pages so far, and whether the listing has ended, as the
  // window shows them.
  std::size_t PageCount() const { return FListing.pages; }
  bool Indexed() const { return FListing.finished; }
  // The page image shown is the current page's, drawn for the settings
  // and the zoom in effect.
  bool PageDrawn() const { return FDrawn; }
  // The PDF export's state: running, or ended.
  bool Saving() const;

  QAction* actFirstPage;
  QAction* actPreviousPage;
  QAction* actNextPage;
  QAction* actLastPage;
  QAction* actFitPage;
  QAction* actFitWidth;
  QAction* actActualSize;
  QAction* actPrint;
  QAction* actSavePdf;
  QAction* actClose;   // Escape, Ctrl+W
  QAction* actRedraw;  // F5
  PageView* view;
  QLabel* pageCounter;
  QLabel* statusText;
  QLabel* zoomText;
  QProgressBar* progress;

 signals:
  // Print was pressed: the form prints path with its options.
  void PrintRequested(const QString& path);
  // A listing, a page or a PDF could not be made.
  void Failed(std::exception_ptr error);

 public slots:
  // Writes the listing as a PDF to path (the Save as PDF button asks for
  // it in a file dialog).
  void SavePdf(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateActions();
  void CreateStatusLine();
  void FollowPaletteIcons();
  void FitScreen();
  void Start(const PreviewSettings& settings, std::size_t page);
  void Stop();
  void ShowPage(std::size_t page);
  void RequestImage();
  void IndexProgress(std::uint64_t generation);
  void ImageDrawn(const PageImageRenderer::Request& request, const QImage& image,
                  std::exception_ptr error);
  void ExportProgress();
  void AskPdfPath();
  void UpdateCounter();
  void UpdateZoom();
  void Fail(std::exception_ptr error);

  const Clock& FClock;
  FileOpener& FFiles;
  QString FPath;
  QByteArray FPathBytes;
  std::int64_t FFileSize = 0;
  std::shared_ptr<ListingIndex> FIndex;
  ListingIndex::Progress FListing;  // the index's last report
  std::uint64_t FGeneration = 0;    // counts the listings made; stale reports are dropped
  std::unique_ptr<PageImageRenderer> FRenderer;
  std::unique_ptr<PdfExport> FExport;
  std::size_t FPage = 0;
  bool FDrawn = false;
  // The image asked for last, so that a report of the index asks again only
  // for another.
  struct Asked {
    std::uint64_t generation = 0;
    std::size_t page = 0;
    double dpi = 0;
    bool operator==(const Asked&) const = default;
  } FAsked;
  bool FLastWanted = false;  // Last was pressed while the index was being made
  bool FFailed = false;
  bool FCloseWhenSaved = false;  // closed while saving, and the saving kept on
  QActionGroup* FZoomGroup;
};

}  // namespace vorn
