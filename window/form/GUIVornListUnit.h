// The main form of the window program: the file check list, the printer
// chooser and the option controls, the toolbar actions, the print run, the
// two status bars, the hint display and the About box. Its controls are made
// in GUIVornListUnit.cpp, its handlers are in form_handlers.cpp, and the print
// run itself, which needs no widget, is print_run.h's.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/job/document_format.h"
#include "engine/listing/listing_options.h"
#include "window/form/form_platform.h"
#include "window/preview/preview_settings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QListWidgetItem;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolBar;

namespace vorn {

struct ListingReport;
class TAboutDialog;
class TApplicationHint;
class TFileOpen;
class PreviewWindow;
class PrintRun;
class TInformationLabel;
class TLMDFMDrop;
class TPrinterDefinition;
class TProCheckListBox;
class TSimpleLabel;
class TVersInfo;

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMain(FormPlatform platform, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The toolbar and its actions.
  QToolBar* ActionToolBar1;
  TFileOpen* actOpen;
  QAction* actDelEntry;
  QAction* actClearList;
  QAction* actPrint;
  QAction* actPreview;
  QAction* actAbout;
  QAction* actExit;

  QWidget* pnlTopLeft;
  TProCheckListBox* listFiles;
  QSplitter* SplitterBottom;
  TLMDFMDrop* LMDFMDrop;

  // The option panel, in a scroll area so that no control is ever out of
  // reach, however small the window.
  QScrollArea* panelScroll;
  QFrame* pnlBottom;
  TPrinterDefinition* PrinterDefinition;
  QLabel* RxLabel1;
  QLabel* RxLabel2;
  QLabel* RxLabel3;
  QGroupBox* GroupBox1;
  QRadioButton* ckCourier;
  QRadioButton* ckLinePrinter;
  QGroupBox* GroupBox2;
  QCheckBox* ckCompressed;
  QGroupBox* GroupBox3;
  QRadioButton* ck6lpi;
  QRadioButton* ck8lpi;
  QGroupBox* GroupBox4;
  QRadioButton* ckibm;
  QRadioButton* cknoibm;
  QCheckBox* ckLandscape;
  QCheckBox* ckHeaders;
  QCheckBox* ckLineNumbers;
  QCheckBox* ckPrintBars;
  QSpinBox* spinBarHeight;
  // How listings are sent: Automatic (as each printer's queue asks), PCL,
  // PDF.
  QLabel* lblSendAs;
  QComboBox* cbSendAs;
  QLabel* lblTextEncoding;
  QComboBox* cbTextEncoding;  // System, As bytes, UTF-8, Latin-1, Automatic

  // The status bars.
  QFrame* statMainInfo;
  TSimpleLabel* statMainInfoMessage;
  TSimpleLabel* statMainInfoMessage2;
  // Shown while a print run goes on; Escape does the same.
  QPushButton* cancelButton;
  QFrame* statMain;
  TSimpleLabel* statMainHint;
  TInformationLabel* statMainVariable;
  TInformationLabel* statMainDateTime;

  TAboutDialog* dlgAbout;
  TVersInfo* VersInfo;
  // Made when Preview is first pressed; closed, it stays for the next time.
  PreviewWindow* frmPreview = nullptr;

  QString BuildText;

  // The printer index the listings go to; -1 until a printer is chosen.
  int PrinterIndex() const { return FPrinterIndex; }
  // The layout table's fields and the lines per inch, as PageSettings
  // derived them last.
  const PageLayout& Layout() const { return FLayout; }
  int LinesPerInch() const { return FLinesPerInch; }

  // A print run is going on: the window repaints, Escape and Cancel end
  // it, the rest of its input is dropped.
  bool Printing() const { return printing_; }

  // Handlers, each with the sending object.
  void FormCreate(QObject* Sender);
  void FormActivate(QObject* Sender);
  void actOpenAccept(QObject* Sender);
  void LMDFMDropFMDragDrop(QObject* Sender, int nFiles, int X, int Y, const QStringList& FileList);
  void actDelEntryExecute(QObject* Sender);
  void actClearListExecute(QObject* Sender);
  void PrinterDefinitionPrinterChange(QObject* Sender);
  void PageSettings(QObject* Sender);
  void ckPrintBarsClick(QObject* Sender);
  // Raises the first failure of the run.
  void actPrintExecute(QObject* Sender);
  // Shows the selected entry, else the first checked one, in the preview.
  void actPreviewExecute(QObject* Sender);
  void actAboutExecute(QObject* Sender);
  void dlgAboutCustomClick(QObject* Sender);
  void statMainVariableClick(QObject* Sender);
  void DisplayHint(QObject* Sender);

  // Appends the files, ticked, in order, as Open and a drop do; each path is
  // the system's bytes.
  void AddFiles(const QList<QByteArray>& files);
  // The bytes of an entry's file.
  static QByteArray EntryBytes(const QListWidgetItem& entry);

  // What follows the last "/" or "\" of a path.
  static QString FileNamePart(const QString& path);
  // The More Help text, lines separated by CR LF.
  static QString MoreHelpText();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreateActions();
  void CreateFileList();
  void CreateOptionPanel();
  void CreateOptionGroups();
  void CreateSendAsOption();
  void CreateEncodingChoice();
  void CreateStatusBars();
  void WireHandlers();
  void SetKeyboardOrder();
  void NameForAccessibility();
  void FollowPaletteIcons();
  void KeepOnScreen();
  void PrintProgress(int file, int files, std::int64_t page);
  void CancelPrinting();
  void AfterPrinting(bool cancelled, const QList<QByteArray>& files);
  void ShowInfoMessage(const QString& text);
  void ShowPrinterError();
  ListingOptions FormOptions() const;
  PreviewSettings CurrentPreviewSettings() const;
  void FollowPreview();
  void PrintPreviewed(const QString& path);
  SendAs FormSendAs() const;
  PrintRun FormPrintRun() const;
  void ShowUnprintable(const ListingReport& lost);

  FormPlatform FPlatform;
  TApplicationHint* FApplicationHint;
  int FPrinterIndex = -1;
  PageLayout FLayout;
  int FLinesPerInch = 8;
  bool FShownBefore = false;
  // The toolbar's pictures, drawn again for a new palette.
  QList<std::pair<QAction*, int>> toolbarIcons_;
  bool printing_ = false;
  bool cancelRequested_ = false;
  bool closeHeld_ = false;  // a close request came during the run
  int progressFile_ = 0;    // the file the run is at, from 1
  int progressFiles_ = 0;
  std::chrono::steady_clock::time_point lastProgress_;
};

}  // namespace vorn
