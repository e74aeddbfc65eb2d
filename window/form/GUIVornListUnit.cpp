// The main form's controls: the toolbar and its actions, the file list, the
// option panel and the status bars, made and placed as the form lays them
// out, and each wired to its handler (in form_handlers.cpp).
#include "window/form/GUIVornListUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "engine/text/text_encoding.h"
#include "window/form/ProChLst.h"
#include "window/form/error_box.h"
#include "window/form/file_drop.h"
#include "window/form/file_list_delegate.h"
#include "window/form/file_open_action.h"
#include "window/form/form_colours.h"
#include "window/form/print_run.h"
#include "window/form/toolbar_icons.h"
#include "window/printer/RTavPrintDef.h"
#include "window/status/application_hint.h"
#include "window/status/date_texts.h"
#include "window/status/information_label.h"
#include "window/status/shortened_text.h"
#include "window/status/simple_label.h"
#include "window/version/VersInfo.h"
#include "window/version/about_dialog.h"

namespace vorn {
namespace {

constexpr const char* kOpenFilter =
    "Text files (*.txt)|*.TXT|Pascal files (*.pas, *dpr)|*.PAS;*.DPR|Basic Files (*.BAS)|*.BAS|"
    "Configuration Files (*.ini, *.conf)|*.INI;*.CONF|Batch Files (*.bat)|*.BAT|Any File (*.*)|*.*";

// The option panel's designed height, and the room below its lowest control
// that it keeps however far the splitter is dragged down.
constexpr int kPanelHeight = 149;
constexpr int kPanelBottomMargin = 4;
// The file list keeps room for this many entries when the panel grows.
constexpr int kListMinimumEntries = 3;
constexpr int kListItemHeight = 13;

// The hint label's room however long the information label's text: a
// short hint of this many characters.
constexpr int kHintLeastCharacters = 24;

// The option panel keeps its controls where the form puts them, at fixed
// positions and sizes, rather than in a layout.
template <class Box>
Box* Place(Box* box, QWidget* parent, int x, int y, int width, int height) {
  box->setParent(parent);
  box->setGeometry(x, y, width, height);
  return box;
}

}  // namespace

TfrmMain::TfrmMain(FormPlatform platform, QWidget* parent)
    : QMainWindow(parent), FPlatform(std::move(platform)) {
  setWindowTitle(QStringLiteral("VornList GUI / 2003"));
  move(229, 142);
  resize(592, 413);
  QFont formFont = font();
  formFont.setPixelSize(10);
  setFont(formFont);

  CreateActions();
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  SplitterBottom = new QSplitter(Qt::Vertical, central);
  SplitterBottom->setObjectName("SplitterBottom");
  SplitterBottom->setHandleWidth(3);
  SplitterBottom->setChildrenCollapsible(false);
  column->addWidget(SplitterBottom, 1);
  setCentralWidget(central);
  CreateFileList();
  CreateOptionPanel();
  CreateStatusBars();
  // The list takes every height the panel leaves; dragging the splitter
  // trades height between the two.
  SplitterBottom->setSizes({height(), kPanelHeight});
  column->addWidget(statMainInfo);
  column->addWidget(statMain);

  VersInfo = new TVersInfo(this);
  dlgAbout = new TAboutDialog(this);
  dlgAbout->CustomButton = QStringLiteral("More Help");
  FApplicationHint = new TApplicationHint(this);

  // The chooser's start-up, as loading the form runs it: its first refresh
  // already reaches the printer-change handler.
  PrinterDefinition =
      new TPrinterDefinition(FPlatform.printer, pnlBottom, std::move(FPlatform.jobCounter));
  PrinterDefinition->setObjectName("PrinterDefinition");
  PrinterDefinition->setGeometry(4, 4, 289, 21);
  PrinterDefinition->setStatusTip(QStringLiteral("Select Printer|Select printer for output"));
  PrinterDefinition->BeginLoad();
  connect(PrinterDefinition, &TPrinterDefinition::OnPrinterChange, this,
          &TfrmMain::PrinterDefinitionPrinterChange);
  PrinterDefinition->Loaded();

  WireHandlers();
  SetKeyboardOrder();
  NameForAccessibility();
  KeepOnScreen();
  HandleExceptions(this, [this] { FormCreate(this); });
}

TfrmMain::~TfrmMain() = default;

// The seven actions, in the toolbar's order, icons only.
void TfrmMain::CreateActions() {
  // The title is what the window's context menu offers to show or hide.
  ActionToolBar1 = addToolBar(QStringLiteral("Toolbar"));
  ActionToolBar1->setObjectName("ActionToolBar1");
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ActionToolBar1->setIconSize(QSize(16, 16));
  ActionToolBar1->setMovable(false);

  actOpen = new TFileOpen(this);
  actOpen->Dialog = {QStringLiteral("Process with VornList..."), QString::fromLatin1(kOpenFilter),
                     QStringLiteral("TXT"), QStringLiteral(".")};
  actOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  const auto make = [this](QAction* action, const char* name, const char* caption, const char* hint,
                           ToolbarIcon icon) {
    action->setParent(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setText(QString::fromLatin1(caption));
    action->setStatusTip(QString::fromLatin1(hint));
    action->setIcon(ToolbarIconFor(icon, palette()));
    toolbarIcons_.append({action, static_cast<int>(icon)});
    ActionToolBar1->addAction(action);
    // Held by the window as well, so its shortcut works while the toolbar
    // is hidden.
    addAction(action);
    return action;
  };
  make(actOpen, "actOpen", "&Open...", "Open|Opens an existing file", ToolbarIcon::Open);
  actDelEntry = make(new QAction(this), "actDelEntry", "&Delete Entry",
                     "Delete Entry|Delete only selected entries", ToolbarIcon::DeleteEntry);
  actClearList = make(new QAction(this), "actClearList", "&Clear File List",
                      "Clear List|Clear entire file list", ToolbarIcon::ClearList);
  actPrint = make(new QAction(this), "actPrint", "&Print", "Print|Print selected files in the list",
                  ToolbarIcon::Print);
  actPreview = make(new QAction(this), "actPreview", "Pre&view",
                    "Preview|Shows the selected file as it will be printed", ToolbarIcon::Preview);
  actAbout = make(new QAction(this), "actAbout", "&About", "About|Display 'about box'",
                  ToolbarIcon::About);
  actExit =
      make(new QAction(this), "actExit", "E&xit", "Exit|Quits the application", ToolbarIcon::Exit);
  // The usual keys of each action.
  actDelEntry->setShortcut(QKeySequence(Qt::Key_Delete));
  actPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  actPreview->setShortcut(QKeySequence(Qt::Key_F5));
  actAbout->setShortcut(QKeySequence(Qt::Key_F1));
  actExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Tab reaches the toolbar's buttons too, not only the mouse.
  for (QAction* action : ActionToolBar1->actions())
    if (QWidget* button = ActionToolBar1->widgetForAction(action))
      button->setFocusPolicy(Qt::TabFocus);
}

// Tab goes as the eye reads the window: the toolbar, the list, the chooser,
// then the panel row by row, left to right.
void TfrmMain::SetKeyboardOrder() {
  QList<QWidget*> order;
  for (QAction* action : ActionToolBar1->actions())
    if (QWidget* button = ActionToolBar1->widgetForAction(action)) order.append(button);
  order += {listFiles,   PrinterDefinition, ckCourier,     ckLinePrinter,  ckCompressed,
            ckLandscape, ckPrintBars,       spinBarHeight, ck6lpi,         ck8lpi,
            ckibm,       cknoibm,           cbSendAs,      cbTextEncoding, cancelButton};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// A screen reader names each control by what it is, not by its value, and
// reads its hint as its description.
void TfrmMain::NameForAccessibility() {
  listFiles->setAccessibleName(QStringLiteral("Files to print"));
  PrinterDefinition->setAccessibleName(QStringLiteral("Printer"));
  cbSendAs->setAccessibleName(QStringLiteral("Send as"));
  cbTextEncoding->setAccessibleName(QStringLiteral("Text encoding"));
  spinBarHeight->setAccessibleName(QStringLiteral("Bar height in lines"));
  spinBarHeight->setAccessibleDescription(GetLongHint(pnlBottom->statusTip()));
  for (QAction* action : ActionToolBar1->actions())
    if (QWidget* button = ActionToolBar1->widgetForAction(action)) {
      button->setAccessibleName(action->iconText());
      button->setAccessibleDescription(GetLongHint(action->statusTip()));
    }
  // Radio buttons tell what their group is for.
  for (QGroupBox* group : {GroupBox1, GroupBox2, GroupBox3, GroupBox4})
    for (QWidget* choice : group->findChildren<QWidget*>())
      if (choice->statusTip().isEmpty())
        choice->setAccessibleDescription(GetLongHint(group->statusTip()));
  for (QWidget* widget : findChildren<QWidget*>())
    if (!widget->statusTip().isEmpty() && widget->accessibleDescription().isEmpty())
      widget->setAccessibleDescription(GetLongHint(widget->statusTip()));
}

// The designed place, moved (and if need be shrunk) so that the whole
// window stays on the screen it opens on, at any scaling.
void TfrmMain::KeepOnScreen() {
  const QScreen* on = QGuiApplication::screenAt(geometry().center());
  if (on == nullptr) on = screen();
  if (on == nullptr) return;
  const QRect room = on->availableGeometry();
  resize(size().boundedTo(room.size()).expandedTo(minimumSizeHint()));
  QPoint at = pos();
  at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - width())));
  at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - height())));
  move(at);
}

void TfrmMain::FollowPaletteIcons() {
  for (const auto& [action, icon] : toolbarIcons_)
    action->setIcon(ToolbarIconFor(static_cast<ToolbarIcon>(icon), palette()));
}

void TfrmMain::CreateFileList() {
  pnlTopLeft = new QWidget(SplitterBottom);
  pnlTopLeft->setObjectName("pnlTopLeft");
  auto* fill = new QVBoxLayout(pnlTopLeft);
  fill->setContentsMargins(0, 0, 0, 0);
  listFiles = new TProCheckListBox(pnlTopLeft);
  listFiles->setObjectName("listFiles");
  listFiles->setItemDelegate(new FileListDelegate(kListItemHeight, listFiles));
  listFiles->setSelectionMode(QAbstractItemView::SingleSelection);
  listFiles->setMinimumHeight(kListMinimumEntries * kListItemHeight + 2 * listFiles->frameWidth() +
                              listFiles->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  listFiles->setStatusTip(QStringLiteral("The List|List of files to print"));
  fill->addWidget(listFiles);
  SplitterBottom->addWidget(pnlTopLeft);
  SplitterBottom->setStretchFactor(0, 1);

  LMDFMDrop = new TLMDFMDrop(this);
  LMDFMDrop->SetTarget(listFiles);
}

// The option panel: chooser and warnings along the top, the four option
// groups below, then the check boxes and the bar height.
void TfrmMain::CreateOptionPanel() {
  panelScroll = new QScrollArea(SplitterBottom);
  panelScroll->setObjectName("panelScroll");
  panelScroll->setFrameShape(QFrame::NoFrame);
  panelScroll->setWidgetResizable(true);
  pnlBottom = new QFrame;
  pnlBottom->setObjectName("pnlBottom");
  pnlBottom->setFrameShape(QFrame::StyledPanel);
  pnlBottom->setStatusTip(QStringLiteral("Bar Height|Select height of bar overlay"));
  SplitterBottom->addWidget(panelScroll);
  SplitterBottom->setStretchFactor(1, 0);

  RxLabel2 = Place(new QLabel(QStringLiteral("Selected printer MUST support HP's PCL - 1")),
                   pnlBottom, 300, 6, 280, 14);
  SetTextColour(RxLabel2, kMaroon);
  RxLabel3 = Place(new QLabel(QStringLiteral("Lineprinter font must be compressed")), pnlBottom,
                   312, 20, 268, 14);
  SetTextColour(RxLabel3, kPurple);

  CreateOptionGroups();
  CreateSendAsOption();

  ckLandscape = Place(new QCheckBox(QStringLiteral("&Landscape")), pnlBottom, 292, 34, 100, 17);
  ckLandscape->setStatusTip(QStringLiteral("Landscape|Print lin landscape format"));
  ckHeaders = Place(new QCheckBox(QStringLiteral("Headers")), pnlBottom, 292, 56, 100, 17);
  ckHeaders->setStatusTip(QStringLiteral("Headers|Include page headers"));
  ckLineNumbers = Place(new QCheckBox(QStringLiteral("Line Numbers")), pnlBottom, 292, 78, 100, 17);
  ckLineNumbers->setStatusTip(QStringLiteral("Line Numbers|Include line numbers"));
  for (QCheckBox* showOnly : {ckHeaders, ckLineNumbers}) {
    showOnly->setChecked(true);
    showOnly->setEnabled(false);
    SetShowOnlyColours(showOnly);
  }
  ckPrintBars = Place(new QCheckBox(QStringLiteral("Print &bars")), pnlBottom, 400, 34, 100, 17);
  ckPrintBars->setStatusTip(QStringLiteral("Bars|Print greenbar overlay"));
  ckPrintBars->setChecked(true);
  spinBarHeight = Place(new QSpinBox, pnlBottom, 400, 56, 41, 21);
  spinBarHeight->setRange(1, 6);
  spinBarHeight->setValue(2);
  RxLabel1 = Place(new QLabel(QStringLiteral("Lines &High")), pnlBottom, 446, 59, 80, 14);
  RxLabel1->setBuddy(spinBarHeight);
  for (QCheckBox* marked : {ckLandscape, ckPrintBars}) SetMarkColour(marked, kPurple);
  CreateEncodingChoice();

  const QList<std::pair<QWidget*, const char*>> names = {
      {RxLabel1, "RxLabel1"},       {RxLabel2, "RxLabel2"},
      {RxLabel3, "RxLabel3"},       {ckLandscape, "ckLandscape"},
      {ckHeaders, "ckHeaders"},     {ckLineNumbers, "ckLineNumbers"},
      {ckPrintBars, "ckPrintBars"}, {spinBarHeight, "spinBarHeight"}};
  for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
  // Dragged down, the panel still shows every control whole; narrower than
  // its controls, it scrolls.
  pnlBottom->setMinimumSize(pnlBottom->childrenRect().right() + 1 + kPanelBottomMargin,
                            pnlBottom->childrenRect().bottom() + 1 + kPanelBottomMargin);
  panelScroll->setWidget(pnlBottom);
  panelScroll->setMinimumHeight(pnlBottom->minimumHeight());
}

// Two rows of two group boxes; radio buttons are exclusive within a box.
void TfrmMain::CreateOptionGroups() {
  const auto group = [this](const char* name, const char* title, const char* hint, int x, int y) {
    auto* box = Place(new QGroupBox(QString::fromLatin1(title)), pnlBottom, x, y, 137, 43);
    box->setObjectName(QString::fromLatin1(name));
    box->setStatusTip(QString::fromLatin1(hint));
    return box;
  };
  const auto radio = [](QGroupBox* box, const char* name, const char* text, int x, bool checked) {
    auto* button = Place(new QRadioButton(QString::fromLatin1(text)), box, x, 18, 60, 17);
    button->setObjectName(QString::fromLatin1(name));
    button->setChecked(checked);
    SetMarkColour(button, kPurple);
    return button;
  };
  GroupBox1 = group("GroupBox1", "&Font Style", "Font Style|Select Courier or LinePrinter", 4, 30);
  ckCourier = radio(GroupBox1, "ckCourier", "Courier", 8, true);
  ckLinePrinter = radio(GroupBox1, "ckLinePrinter", "Lineptr", 72, false);
  GroupBox2 = group("GroupBox2", "Font Si&ze", "Font Size|Select 8 pt or 10 pt", 145, 30);
  ckCompressed =
      Place(new QCheckBox(QStringLiteral("Compressed (16 cpi)")), GroupBox2, 8, 18, 125, 17);
  ckCompressed->setObjectName("ckCompressed");
  ckCompressed->setChecked(true);
  SetMarkColour(ckCompressed, kPurple);
  GroupBox3 =
      group("GroupBox3", "Lines per &Inch", "Lines per Inch|Select 6 or 8 lines per inch", 4, 76);
  ck6lpi = radio(GroupBox3, "ck6lpi", "6 lpi", 8, false);
  ck8lpi = radio(GroupBox3, "ck8lpi", "8 lpi", 72, true);
  GroupBox4 =
      group("GroupBox4", "Char &Set", "Char Set|Select IBM PC or printer character set", 145, 76);
  ckibm = radio(GroupBox4, "ckibm", "IBM", 8, true);
  cknoibm = radio(GroupBox4, "cknoibm", "No IBM", 72, false);
}

// Below the check boxes: how the listings go to the printer.
void TfrmMain::CreateSendAsOption() {
  lblSendAs = Place(new QLabel(QStringLiteral("Se&nd as:")), pnlBottom, 292, 104, 46, 14);
  lblSendAs->setObjectName("lblSendAs");
  cbSendAs = Place(new QComboBox, pnlBottom, 338, 100, 88, 21);
  cbSendAs->setObjectName("cbSendAs");
  lblSendAs->setBuddy(cbSendAs);
  cbSendAs->addItem(QStringLiteral("Automatic"), static_cast<int>(SendAs::kAutomatic));
  cbSendAs->addItem(QStringLiteral("PCL"), static_cast<int>(SendAs::kPcl));
  cbSendAs->addItem(QStringLiteral("PDF"), static_cast<int>(SendAs::kPdf));
  const QString hint = QStringLiteral(
      "Send as|Send as PCL or as PDF; Automatic: PDF to driverless printers, PCL to the others");
  for (QWidget* part : {static_cast<QWidget*>(lblSendAs), static_cast<QWidget*>(cbSendAs)})
    part->setStatusTip(hint);
}

// How the files' text is read: as bytes by default, as it always was.
void TfrmMain::CreateEncodingChoice() {
  lblTextEncoding =
      Place(new QLabel(QStringLiteral("Text &encoding")), pnlBottom, 440, 82, 100, 14);
  lblTextEncoding->setObjectName("lblTextEncoding");
  cbTextEncoding = Place(new QComboBox, pnlBottom, 440, 98, 100, 21);
  cbTextEncoding->setObjectName("cbTextEncoding");
  lblTextEncoding->setBuddy(cbTextEncoding);
  // The system's character set first, as the console reads a file without
  // /enc:, saying what it stands for here.
  cbTextEncoding->addItems(
      {QStringLiteral("System (%1)").arg(QString::fromStdString(SystemEncodingDescription())),
       QStringLiteral("As bytes"), QStringLiteral("UTF-8"), QStringLiteral("Latin-1"),
       QStringLiteral("Automatic")});
  cbTextEncoding->setStatusTip(
      QStringLiteral("Text Encoding|Select how files are read: in the system's character set, "
                     "as bytes, UTF-8, Latin-1, or UTF-8 where a file is all UTF-8"));
  lblTextEncoding->setStatusTip(cbTextEncoding->statusTip());
}

// statMainInfo above statMain: build and printer text at the left, the
// file being printed at the right; hint, information and date-time below.
// No label widens the window: one too long for its room shows its text
// shortened. The date and time always show whole, the hint keeps room of its
// own, and the information label has what is left.
void TfrmMain::CreateStatusBars() {
  statMainInfo = new QFrame(this);
  statMainInfo->setObjectName("statMainInfo");
  statMainInfo->setFixedHeight(16);
  QFont infoFont = font();
  infoFont.setPixelSize(11);
  statMainInfo->setFont(infoFont);
  statMainInfo->setForegroundRole(QPalette::ButtonText);
  auto* infoRow = new QHBoxLayout(statMainInfo);
  infoRow->setContentsMargins(0, 0, 0, 0);
  statMainInfoMessage = new TSimpleLabel(statMainInfo);
  statMainInfoMessage->setObjectName("statMainInfoMessage");
  statMainInfoMessage->setMinimumWidth(103);
  statMainInfoMessage->setAlignment(Qt::AlignCenter);
  statMainInfoMessage2 = new TSimpleLabel(statMainInfo);
  statMainInfoMessage2->setObjectName("statMainInfoMessage2");
  statMainInfoMessage2->setMinimumWidth(109);
  statMainInfoMessage2->setAlignment(Qt::AlignCenter);
  statMainInfoMessage2->SetEllipsis(TEllipsis::Middle, kPrintingLead);
  infoRow->addWidget(statMainInfoMessage);
  infoRow->addStretch(1);
  infoRow->addWidget(statMainInfoMessage2);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), statMainInfo);
  cancelButton->setObjectName("cancelButton");
  cancelButton->setStatusTip(
      QStringLiteral("Cancel|Stops printing: the file being printed and the files after it"));
  cancelButton->setFlat(true);
  cancelButton->hide();
  infoRow->addWidget(cancelButton);

  statMain = new QFrame(this);
  statMain->setObjectName("statMain");
  statMain->setFixedHeight(18);
  statMain->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* mainRow = new QHBoxLayout(statMain);
  mainRow->setContentsMargins(1, 1, 1, 1);
  mainRow->setSpacing(3);
  statMainHint = new TSimpleLabel(statMain);
  statMainHint->setObjectName("statMainHint");
  statMainHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  statMainHint->SetEllipsis(TEllipsis::Path);
  statMainHint->setMinimumWidth(kHintLeastCharacters *
                                statMainHint->fontMetrics().averageCharWidth());
  statMainHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statMainVariable = new TInformationLabel(FPlatform.clock, statMain);
  statMainVariable->setObjectName("statMainVariable");
  statMainVariable->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statMainVariable->setStatusTip(
      QStringLiteral("Click for Information|Click this label for additional information"));
  statMainDateTime = new TInformationLabel(FPlatform.clock, statMain);
  statMainDateTime->setObjectName("statMainDateTime");
  statMainDateTime->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statMainDateTime->setAutoFillBackground(true);
  statMainDateTime->SetValueOnly(true);
  statMainDateTime->SetDateTimeFormat(&DateTimeLabelText);
  statMainDateTime->SetInfoType(TLMDInfoType::itCurrentDateTime);
  statMainDateTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  mainRow->addWidget(statMainHint, 1);
  mainRow->addWidget(statMainVariable);
  mainRow->addWidget(statMainDateTime);
}

// Option controls re-derive the page settings when they change, from the
// user or from code; a radio button only when it becomes checked.
void TfrmMain::WireHandlers() {
  connect(actOpen, &TFileOpen::Accept, this, &TfrmMain::actOpenAccept);
  connect(LMDFMDrop, &TLMDFMDrop::OnFMDragDrop, this, &TfrmMain::LMDFMDropFMDragDrop);
  const auto guarded = [this](QAction* action, void (TfrmMain::*handler)(QObject*)) {
    connect(action, &QAction::triggered, this,
            [this, action, handler] { HandleExceptions(this, [&] { (this->*handler)(action); }); });
  };
  guarded(actDelEntry, &TfrmMain::actDelEntryExecute);
  guarded(actClearList, &TfrmMain::actClearListExecute);
  guarded(actPrint, &TfrmMain::actPrintExecute);
  guarded(actPreview, &TfrmMain::actPreviewExecute);
  guarded(actAbout, &TfrmMain::actAboutExecute);
  connect(actExit, &QAction::triggered, this, &QWidget::close);
  connect(cancelButton, &QPushButton::clicked, this, &TfrmMain::CancelPrinting);

  for (QRadioButton* radio : {ckCourier, ckLinePrinter, ck6lpi, ck8lpi, ckibm, cknoibm})
    connect(radio, &QRadioButton::toggled, this, [this, radio](bool checked) {
      if (checked) PageSettings(radio);
    });
  for (QCheckBox* box : {ckCompressed, ckLandscape, ckHeaders, ckLineNumbers})
    connect(box, &QCheckBox::toggled, this, [this, box] { PageSettings(box); });
  connect(ckPrintBars, &QCheckBox::toggled, this, [this] { ckPrintBarsClick(ckPrintBars); });
  connect(spinBarHeight, &QSpinBox::valueChanged, this, [this] { PageSettings(spinBarHeight); });
  connect(cbTextEncoding, &QComboBox::currentIndexChanged, this, &TfrmMain::FollowPreview);
  connect(dlgAbout, &TAboutDialog::OnCustomClick, this, &TfrmMain::dlgAboutCustomClick);
  connect(statMainVariable, &TInformationLabel::OnClick, this, &TfrmMain::statMainVariableClick);
  connect(statMainHint, &TSimpleLabel::OnClick, this, &TfrmMain::statMainVariableClick);
}

}  // namespace vorn
