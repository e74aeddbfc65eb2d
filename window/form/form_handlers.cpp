// The main form's handlers: start-up and activation, the file list's
// actions, the page settings, the print run and the preview, the About box,
// the information label and the hint display.
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>

#include "engine/base/interruption.h"
#include "engine/listing/formatter.h"
#include "engine/text/text_encoding.h"
#include "window/form/GUIVornListUnit.h"
#include "window/form/ProChLst.h"
#include "window/form/error_box.h"
#include "window/form/file_names.h"
#include "window/form/file_open_action.h"
#include "window/form/form_colours.h"
#include "window/form/print_run.h"
#include "window/preview/preview_window.h"
#include "window/printer/RTavPrintDef.h"
#include "window/status/application_hint.h"
#include "window/status/date_texts.h"
#include "window/status/information_label.h"
#include "window/status/simple_label.h"
#include "window/version/VersInfo.h"
#include "window/version/about_dialog.h"

namespace vorn {
namespace {

constexpr const char* kEMail = "vornlist@ostrel.example";
constexpr const char* kJump = "https://ostrel.example/vornlist";

// How often a print run lets the window repaint.
constexpr std::chrono::milliseconds kProgressInterval(100);

// What the user can do about an error of the print run, after its text.
QString RemedyFor(const std::exception& error) {
  const QString text = QString::fromLocal8Bit(error.what());
  if (text.startsWith(QStringLiteral("OpenPrinter()=False")))
    return QStringLiteral("The queue was removed; choose another printer.");
  if (text.startsWith(QStringLiteral("StartDocPrinter() API failed")))
    return QStringLiteral(
        "The queue does not accept jobs now; choose another printer, or ask the print server's "
        "administrator to let the queue accept jobs.");
  if (text.startsWith(QStringLiteral("There is no default printer")))
    return QStringLiteral("Choose a printer in the list, or add one to the print server.");
  return {};
}

// The error report, with what to do about it where that is known.
void ShowPrintError(QWidget* parent, const std::exception& error) {
  const QString remedy = RemedyFor(error);
  if (remedy.isEmpty()) return ShowException(parent, error);
  ShowException(parent, VornError(kEPrinter, (ReportText(error) + u' ' + remedy).toStdString()));
}

// The input a print run drops: everything the user does, but what reaches
// the Cancel button.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
      return true;
    default:
      return false;
  }
}

// The last-write time of a file, in local time; the epoch when it has none.
std::tm LocalModificationTime(const QString& path) {
  struct stat info {};
  std::time_t when = 0;
  if (stat(QFile::encodeName(path).constData(), &info) == 0) when = info.st_mtime;
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

}  // namespace

// Build information from the program file's version block and time stamp,
// the About box's fields, and the hint display.
void TfrmMain::FormCreate(QObject*) {
  const QString program = FPlatform.programFile;
  const std::tm stamp = LocalModificationTime(program);
  VersInfo->SetFileName(QFileInfo(program).fileName());
  BuildText = QStringLiteral("Build ") + VersInfo->GetFixedVersion(TVersInfo::kFileVersion) +
              QStringLiteral(": ") + BuildTimeText(stamp);
  statMainInfoMessage->SetCaption(BuildText);
  SetTextColour(statMainInfoMessage, kPurple);
  statMainInfoMessage2->SetCaption(QString());
  SetTextColour(statMainInfoMessage2, kRed);

  dlgAbout->CaptionTitle = BuildText;
  dlgAbout->Appname = VersInfo->GetVersionString(TVersInfo::kProductName);
  dlgAbout->Copyright = VersInfo->GetVersionString(TVersInfo::kLegalCopyright);
  dlgAbout->Description = VersInfo->GetVersionString(TVersInfo::kComments);
  dlgAbout->Version = VersInfo->GetFixedVersion(TVersInfo::kFileVersion);
  dlgAbout->EMail = QString::fromLatin1(kEMail);
  dlgAbout->Jump = QString::fromLatin1(kJump);
  statMainVariable->SetProgComments([this] {
    QString comments;
    try {
      comments = VersInfo->GetVersionString(TVersInfo::kComments);
    } catch (const VornError&) {
      // A program file without a block has no comments to show.
    }
    return comments;
  });

  connect(FApplicationHint, &TApplicationHint::OnHint, this, &TfrmMain::DisplayHint);
}

// Back to the default printer and fresh page settings. Without a printer
// to choose, the printer object's message stands where the printer would.
void TfrmMain::FormActivate(QObject*) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PrinterDefinition->SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  PrinterDefinition->SetUseWinDefaults({});
  if (PrinterDefinition->PrinterError()) ShowPrinterError();
  PageSettings(this);
  QApplication::restoreOverrideCursor();
}

// No printers, no print server, or no default printer and none picked yet.
void TfrmMain::ShowPrinterError() {
  if (const auto& error = PrinterDefinition->PrinterError())
    ShowInfoMessage(QStringLiteral("  ") + QString::fromLocal8Bit(error->what()));
  SetTextColour(statMainInfoMessage, kPurple);
}

void TfrmMain::actOpenAccept(QObject*) { AddFiles(actOpen->FileBytes()); }

void TfrmMain::LMDFMDropFMDragDrop(QObject*, int, int, int, const QStringList& FileList) {
  AddFiles(SystemBytesOf(FileList));
}

// Each entry shows its name as the locale reads it and keeps its bytes,
// which the listing is made from.
void TfrmMain::AddFiles(const QList<QByteArray>& files) {
  for (const QByteArray& path : files) {
    listFiles->addItem(DisplayName(path));
    QListWidgetItem* entry = listFiles->item(listFiles->count() - 1);
    entry->setData(kFileBytesRole, path);
    entry->setCheckState(Qt::Checked);
  }
}

// An entry added without its bytes has only its text.
QByteArray TfrmMain::EntryBytes(const QListWidgetItem& entry) {
  const QVariant bytes = entry.data(kFileBytesRole);
  return bytes.isValid() ? bytes.toByteArray() : SystemBytes(entry.text());
}

// The list would select the next entry in place of the one removed; nothing
// stays selected, so a second click deletes nothing more.
void TfrmMain::actDelEntryExecute(QObject*) {
  const QList<QListWidgetItem*> selected = listFiles->selectedItems();
  if (selected.isEmpty()) return;
  delete listFiles->takeItem(listFiles->row(selected.first()));
  listFiles->selectionModel()->clear();
}

void TfrmMain::actClearListExecute(QObject*) { listFiles->clear(); }

// A list with no printer chosen says why.
void TfrmMain::PrinterDefinitionPrinterChange(QObject*) {
  FPrinterIndex = PrinterDefinition->currentIndex();
  if (FPrinterIndex < 0) {
    ShowPrinterError();
    return;
  }
  ShowInfoMessage(QStringLiteral("  Printing on ") + PrinterDefinition->PrinterName() +
                  QStringLiteral(" printer #") + QString::number(FPrinterIndex));
  FollowPreview();
}

void TfrmMain::ShowInfoMessage(const QString& text) { statMainInfoMessage->SetCaption(text); }

// The line-printer typeface comes only with compressed pitch; the layout
// table gives the page for pitch and orientation.
void TfrmMain::PageSettings(QObject*) {
  if (!ckCompressed->isChecked()) ckCourier->setChecked(true);
  FillLayoutFromTable(ckCompressed->isChecked(), ckLandscape->isChecked(), FLayout);
  FLinesPerInch = ck6lpi->isChecked() ? 6 : 8;
  FollowPreview();
}

void TfrmMain::ckPrintBarsClick(QObject*) {
  spinBarHeight->setEnabled(ckPrintBars->isChecked());
  FollowPreview();
}

ListingOptions TfrmMain::FormOptions() const {
  ListingOptions options;
  options.Variant = ListingVariant::Window;
  options.PrinterIndex = FPrinterIndex;
  options.Landscape = ckLandscape->isChecked();
  options.Compressed = ckCompressed->isChecked();
  options.LinePrinterFont = ckLinePrinter->isChecked();
  options.IbmSymbolSet = !cknoibm->isChecked();
  options.LinesPerInch = FLinesPerInch;
  options.BarHeight = spinBarHeight->value();
  options.PrintBars = ckPrintBars->isChecked();
  // In the order of the choice's items.
  const std::optional<EncodingChoice> encodings[] = {
      SystemEncodingChoice(),
      std::nullopt,
      EncodingChoice{false, {TextEncoding::Kind::Utf8, {}}},
      EncodingChoice{false, {TextEncoding::Kind::Latin1, {}}},
      EncodingChoice{true, {}},
  };
  options.Encoding = encodings[cbTextEncoding->currentIndex()];
  return options;
}

SendAs TfrmMain::FormSendAs() const { return static_cast<SendAs>(cbSendAs->currentData().toInt()); }

// Every checked entry in list order, one listing each; the first failure
// ends the run. The label names the file while it prints, and after the run
// how many characters of the files could not be printed, if any.
void TfrmMain::actPrintExecute(QObject*) {
  if (listFiles->count() == 0) {
    ShowMessage(this, QStringLiteral("No files to print!?!"));
    FormActivate(this);
    return;
  }
  QList<QByteArray> checked;
  for (int i = 0; i < listFiles->count(); ++i)
    if (const QListWidgetItem* entry = listFiles->item(i); entry->checkState() == Qt::Checked)
      checked.append(EntryBytes(*entry));
  PrintRun run = FormPrintRun();
  run.SetProgress(
      [this](int file, int files, std::int64_t page) { PrintProgress(file, files, page); });
  // One run on the window's thread, as before; the window repaints from its
  // progress, and of the user's input only the cancel gets through.
  printing_ = true;
  cancelRequested_ = false;
  closeHeld_ = false;
  progressFile_ = 0;
  progressFiles_ = static_cast<int>(checked.size());
  lastProgress_ = std::chrono::steady_clock::now();
  cancelButton->show();
  qApp->installEventFilter(this);
  std::exception_ptr failure;
  bool cancelled = false;
  try {
    ShowUnprintable(run.PrintPaths(checked));
  } catch (const Interrupted&) {
    if (!cancelRequested_) failure = std::current_exception();
    cancelled = cancelRequested_;
  } catch (...) {
    failure = std::current_exception();
  }
  qApp->removeEventFilter(this);
  cancelButton->hide();
  statMainHint->SetCaption(QString());
  ClearCancel();
  printing_ = false;
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      ShowPrintError(this, error);
    }
  }
  AfterPrinting(cancelled, checked);
}

// Every page tells how far the run is; every kProgressInterval the window
// shows it and repaints. A cancel raised here goes the way of a signal: the
// job is abandoned, the files after it are not printed.
void TfrmMain::PrintProgress(int file, int files, std::int64_t page) {
  progressFile_ = file;
  if (CancelRequested()) throw Interrupted();
  const auto now = std::chrono::steady_clock::now();
  if (now - lastProgress_ < kProgressInterval) return;
  lastProgress_ = now;
  statMainHint->SetCaption(QString::number(file) + QStringLiteral(" of ") + QString::number(files) +
                           QStringLiteral(", page ") + QString::number(page));
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (CancelRequested()) throw Interrupted();
}

void TfrmMain::CancelPrinting() {
  if (!printing_ || cancelRequested_) return;
  cancelRequested_ = true;
  RequestCancel();
}

// A cancelled run says what did not print. A close asked for during the run
// was held: the user is asked now, since quitting unasked the moment the
// run ends is what surprised, and the request may have been meant for a
// window that only seemed to hang.
void TfrmMain::AfterPrinting(bool cancelled, const QList<QByteArray>& files) {
  if (cancelled) {
    const int stopped = std::max(progressFile_, 1);
    const int after = static_cast<int>(files.size()) - stopped;
    QString text = QStringLiteral("Printing cancelled: ") +
                   FileNamePart(DisplayName(files.value(stopped - 1))) + QStringLiteral(" (") +
                   QString::number(stopped) + QStringLiteral(" of ") +
                   QString::number(files.size()) + QStringLiteral(") was not printed");
    if (after > 0)
      text += QStringLiteral(", nor the ") +
              (after == 1 ? QStringLiteral("file")
                          : QString::number(after) + QStringLiteral(" files")) +
              QStringLiteral(" after it");
    ShowMessage(this, text + u'.');
  }
  if (!std::exchange(closeHeld_, false)) return;
  if (QMessageBox::question(this, QString::fromLatin1(kApplicationTitle),
                            QStringLiteral("Printing has ended. Quit now?")) == QMessageBox::Yes)
    close();
}

// Escape cancels; the rest of the user's input is dropped, except what
// reaches the Cancel button.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (!printing_ || !IsUserInput(event->type())) return QMainWindow::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    CancelPrinting();
    return true;
  }
  if (watched == cancelButton && event->type() != QEvent::Shortcut) return false;
  return true;
}

// A close during a print run waits for its end.
void TfrmMain::closeEvent(QCloseEvent* event) {
  if (printing_) {
    closeHeld_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// The colours and icons follow a new palette; activation reads the printer
// list again, so that queues added or removed meanwhile appear and go.
void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    FollowPalette(this);
    FollowPaletteIcons();
  }
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FShownBefore && !printing_)
    HandleExceptions(this, [this] { PrinterDefinition->RereadPrinters(); });
}

// After a run, the count of characters that printed as "?", if any.
void TfrmMain::ShowUnprintable(const ListingReport& lost) {
  if (lost.unprintable > 0)
    statMainInfoMessage2->SetCaption(
        QString::fromStdString(UnprintableCharactersLine(lost.unprintable, lost.symbolSet)));
}

// The run with the panel's options on the chosen printer, its caption in
// the label at the right of the upper status bar.
PrintRun TfrmMain::FormPrintRun() const {
  const std::optional<VornError>& printerError = PrinterDefinition->PrinterError();
  std::optional<Paper> paper;
  if (FPlatform.printerPaper != nullptr && FPrinterIndex >= 0)
    paper = FPlatform.printerPaper->Of(FPlatform.printers.Name(FPrinterIndex));
  return PrintRun(
      ListingPlatform{FPlatform.printers, FPlatform.printerSpooler, FPlatform.clock,
                      FPlatform.files, FPlatform.pdfConverter},
      PrintRunSettings{FormOptions(), FLayout, FormSendAs(), printerError, paper},
      [label = statMainInfoMessage2](const QString& caption) { label->SetCaption(caption); });
}

void TfrmMain::actPreviewExecute(QObject*) {
  const QList<QListWidgetItem*> selected = listFiles->selectedItems();
  const QListWidgetItem* entry = selected.isEmpty() ? nullptr : selected.first();
  for (int i = 0; entry == nullptr && i < listFiles->count(); ++i)
    if (listFiles->item(i)->checkState() == Qt::Checked) entry = listFiles->item(i);
  if (entry == nullptr) {
    ShowMessage(this, QStringLiteral("No files to print!?!"));
    FormActivate(this);
    return;
  }
  if (frmPreview == nullptr) {
    frmPreview = new PreviewWindow(FPlatform.clock, FPlatform.files, this);
    connect(frmPreview, &PreviewWindow::PrintRequested, this, &TfrmMain::PrintPreviewed);
    connect(frmPreview, &PreviewWindow::Failed, this, [this](std::exception_ptr error) {
      HandleExceptions(frmPreview, [&] { std::rethrow_exception(error); });
    });
  }
  frmPreview->Open(entry->text(), CurrentPreviewSettings(), EntryBytes(*entry));
}

// The paper of the printer the listings go to; the system's without one.
PreviewSettings TfrmMain::CurrentPreviewSettings() const {
  PreviewSettings settings{FormOptions(), FLayout, SystemPaper()};
  if (FPlatform.printerPaper != nullptr && FPrinterIndex >= 0)
    settings.paper = FPlatform.printerPaper->Of(FPlatform.printers.Name(FPrinterIndex));
  return settings;
}

// An open preview shows the listing as the options and printer now are.
void TfrmMain::FollowPreview() {
  if (frmPreview != nullptr && frmPreview->isVisible())
    HandleExceptions(this, [this] { frmPreview->Follow(CurrentPreviewSettings()); });
}

// The print run's path for the one file, with the form's options, which
// the preview follows.
void TfrmMain::PrintPreviewed(const QString&) {
  try {
    ShowUnprintable(FormPrintRun().PrintPath(frmPreview->PathBytes()));
  } catch (const std::exception& error) {
    ShowPrintError(frmPreview, error);
  }
}

void TfrmMain::actAboutExecute(QObject*) {
  dlgAbout->CaptionTitle = BuildText;
  dlgAbout->Execute(this);
  FormActivate(this);
}

void TfrmMain::dlgAboutCustomClick(QObject*) {
  QWidget* over = dlgAbout->Window();
  ShowMessage(over != nullptr ? over : this, MoreHelpText());
}

// User, Windows directory, current directory, computer name, platform, the
// program's comments, and round again.
void TfrmMain::statMainVariableClick(QObject*) {
  statMainVariable->hide();
  const int kind = static_cast<int>(statMainVariable->InfoType());
  using enum TLMDInfoType;
  TLMDInfoType next = statMainVariable->InfoType();
  if (kind == static_cast<int>(itUser))
    next = itWinDir;
  else if (kind == static_cast<int>(itWinDir))
    next = itCurrentDir32;
  else if (kind <= static_cast<int>(itFreeUserRes))
    next = itComputerName32;
  else if (kind <= static_cast<int>(itPlatformID32))
    next = itPlatform32;
  else if (kind <= static_cast<int>(itProgDescription))
    next = itProgComments;
  else if (kind == static_cast<int>(itProgComments))
    next = itUser;
  statMainVariable->SetInfoType(next);
  statMainVariable->SetUseStandardCaption(next != itProgComments);
  statMainVariable->show();
}

void TfrmMain::DisplayHint(QObject*) {
  statMainHint->SetCaption(GetLongHint(FApplicationHint->Hint()));
}

QString TfrmMain::FileNamePart(const QString& path) { return vorn::FileNamePart(path); }

QString TfrmMain::MoreHelpText() {
  return QStringList{
      QStringLiteral("An archaeological project of the Ostrel Foundry."),
      QString(),
      QStringLiteral("In this version the Header and Line Number options are for show only."),
      QStringLiteral("They both will always print."),
      QString(),
      QStringLiteral("You can drag files to the print window, if you want. Try to select only"),
      QStringLiteral("true ASCII files."),
      QString(),
      QStringLiteral("Any printer or file error at any point will abort printing of"),
      QStringLiteral("the entire list."),
      QString(),
      QStringLiteral("If you select an unsupported or phantom printer (like PDF Writer) then"),
      QStringLiteral("the results may surprise you (usually will output to previously"),
      QStringLiteral("selected real printer.)"),
  }
      .join(QStringLiteral("\r\n"));
}

// The window's context menu, wherever no control has one of its own: it
// shows or hides the toolbar, so a hidden toolbar can always come back.
void TfrmMain::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createPopupMenu());
  menu->exec(event->globalPos());
  event->accept();
}

// The first showing activates the form; the later activations are called
// where another form of the program closes over it.
void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShownBefore) return;
  FShownBefore = true;
  HandleExceptions(this, [this] { FormActivate(this); });
}

}  // namespace vorn
