/*
 * Puts one grid table on screen for editing, either embedded in a host widget, as a modal window,
 * as a document of the MDI area or as a plain window. The table owns the values; the grid holds
 * texts copied from it, and one line edit laid over the current cell takes the typing. A cursor
 * move, a loss of focus, a row button or a close first runs Commit, which stores the entry or
 * refuses it, and a refusal holds the user at the cell. Changes in the table come back through the
 * callbacks set in Register and lead to Rebuild or RefreshCell. Rebuild fills the grid, Layout
 * sizes the window to whole cells, and the scroll bars and the border snapping lead back into
 * Layout. Flags such as OwnMove_, InLayout_ and Closing_ keep these paths from re-entering one
 * another.
 */
#include "table_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <exception>

#include "column_editors.h"
#include "columns.h"
#include "entry_control.h"
#include "message_notifier.h"
#include "window_caption.h"

namespace korba {

namespace {

// The area that holds modeless table windows as documents.
QPointer<QMdiArea>& DocumentArea() {
  // The QPointer turns null when the area is destroyed, so ShowWindow then opens a plain window
  // instead of using a dead area.
  static QPointer<QMdiArea> area;
  return area;
}

// Rows a window shows at most when it opens or grows with Add and Insert.
constexpr int kMaxOpeningRows = 10;

// Texts of the table are written with carriage returns between lines.
QString DisplayText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  // The pair must be replaced before the single return: the other way round, "a\r\nb" would become
  // "a\n\nb" and show an empty line.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

// Lets the window veto a move of the grid cursor before it happens, whether
// the mouse, a key or the program moves it.
class TCursorModel : public QItemSelectionModel {
 public:
  TCursorModel(QAbstractItemModel* model, QObject* parent) : QItemSelectionModel(model, parent) {}
  std::function<bool(const QModelIndex&)> AllowMove;

  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    // A refused move never reaches the base class, so the cursor stays and currentChanged is not
    // emitted. Setting the cell that is already current does not ask, and so stores nothing.
    if (index != currentIndex() && AllowMove && !AllowMove(index)) return;
    QItemSelectionModel::setCurrentIndex(index, command);
  }
};

}  // namespace

// ---------------------------------------------------------------- creation

TTableForm::TTableForm(TGridTable& table) : Table_(&table) {
  // Builds the child widgets once; texts, sizes and row counts come later in Prepare, when the
  // window is first shown.
  Grid = new QTableWidget(this);
  auto* cursor = new TCursorModel(Grid->model(), Grid);
  cursor->AllowMove = [this](const QModelIndex& target) { return AllowMove(target); };
  QItemSelectionModel* previous = Grid->selectionModel();
  Grid->setSelectionModel(cursor);
  // A view does not delete the selection model it gives up, so the old one is freed here, after
  // the new one has taken its place.
  delete previous;
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Scrolling by item makes the scroll bar values row and column numbers. LeftColOffset,
  // TopRowOffset and the snapping all rely on this.
  Grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  Grid->setTabKeyNavigation(false);
  Grid->setWordWrap(false);
  Grid->setCornerButtonEnabled(false);
  for (QHeaderView* header : {Grid->horizontalHeader(), Grid->verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
  }
  Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // AllowMove runs before a move and may stop it; CursorMoved runs after it and loads the editor
  // with the new cell.
  connect(cursor, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { CursorMoved(current); });
  connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Layout(); });
  connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Layout(); });

  // A child of the viewport, so that the rectangles visualRect returns can be used as its geometry
  // unchanged. As the grid's focus proxy it receives the focus whenever the grid is given it, and
  // its keys pass through eventFilter first.
  CellEditor = new QLineEdit(Grid->viewport());
  CellEditor->setFrame(false);
  CellEditor->hide();
  CellEditor->installEventFilter(this);
  Grid->setFocusProxy(CellEditor);

  TopLeftLabel = new QLabel(Grid);
  TopLeftLabel->setAlignment(Qt::AlignCenter);
  TopLeftLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

  BtnAdd = new QPushButton(QStringLiteral("&Add Row"), this);
  BtnIns = new QPushButton(QStringLiteral("&Insert Row"), this);
  BtnDel = new QPushButton(QStringLiteral("&Delete Row"), this);
  for (QPushButton* button : {BtnAdd, BtnIns, BtnDel}) button->setAutoDefault(false);
  connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
  connect(BtnIns, &QPushButton::clicked, this, [this] { BtnInsClick(); });
  connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });

  lblComments = new QLabel(this);
  lblComments->setTextFormat(Qt::PlainText);
  imgHelp = new QLabel(this);

  Editors = new TColumnEditors(Grid->viewport());
  Editors->OnFailure = [this](const QString& message) { ShowFailure(message); };

  SnapTimer_ = new QTimer(this);
  SnapTimer_->setSingleShot(true);
  // Each start() begins the 150 ms anew, so a drag that keeps resizing the window snaps once,
  // after its last step.
  SnapTimer_->setInterval(150);
  connect(SnapTimer_, &QTimer::timeout, this, [this] { SnapToWholeCells(); });
}

TTableForm::~TTableForm() {
  // Set before anything is torn down, so that AllowMove, GridExit and Deactivated triggered on the
  // way do not try to store an entry.
  Closing_ = true;
  CellEditor->removeEventFilter(this);
  if (TGridTable* table = Table_) {
    // Cleared before the call, so that code reached from ReleaseForm finds no table here. After
    // FormClose it is null already and the table is not told twice.
    Table_ = nullptr;
    // Freed with a window it was embedded in, not by the table: the table
    // lets go of it.
    if (table->Form() == this) table->ReleaseForm();
  }
  if (ModalLoop_) ModalLoop_->quit();
  // The frame may be the one freeing this window: only its QObject part is
  // touched.
  if (QWidget* frame = SubWindow_.data()) {
    // The form leaves its frame before the frame goes, since a frame deletes its children and this
    // one is being destroyed already. deleteLater also does no harm when the frame's own
    // destruction led here.
    SubWindow_ = nullptr;
    frame->removeEventFilter(this);
    setParent(nullptr);
    frame->deleteLater();
  }
}

void InstallTableWindows(QMdiArea* documentArea) {
  DocumentArea() = documentArea;
  // The table receives ownership of the new form through the unique_ptr. The bool is not used:
  // whether a form is modal, embedded or a document is settled in ShowWindow.
  TGridTable::WindowFactory = [](TGridTable& table, bool) -> std::unique_ptr<TTableWindow> {
    return std::make_unique<TTableForm>(table);
  };
}

// A twentieth of an inch: 96 / 20 gives 4 pixels at 96 dots per inch.
int TTableForm::Margin() const { return logicalDpiX() / 20; }

// The cast holds because ShowWindow stores nothing but a QMdiSubWindow in SubWindow_. The result
// is null for a form that is not a document.
QMdiSubWindow* TTableForm::Document() const { return static_cast<QMdiSubWindow*>(SubWindow_.data()); }

// The widget that carries the border the user drags: the document frame, or the form itself.
// Geometry and activation go through it.
QWidget* TTableForm::Frame() const {
  if (SubWindow_) return SubWindow_;
  return const_cast<TTableForm*>(this);
}

// The first show: rows up to the minimum, caption, corner text, comment and
// picture, the size for at most ten rows, then registration and the grid.
void TTableForm::Prepare() {
  Prepared_ = true;
  Table_->SetRowCount(std::max(Table_->RowCount(), Table_->MinRows()));
  SetCaption(Table_->WindowCaption());
  const QString topLeft = QString::fromStdString(Table_->TopLeft);
  TopLeftLabel->setText(topLeft);
  // Wide enough for the corner text and two spaces, and at least a third of an inch, 32 pixels at
  // 96 dots per inch.
  const int cornerWidth = std::max(fontMetrics().horizontalAdvance(topLeft + "  "), logicalDpiX() / 3);
  Grid->verticalHeader()->setFixedWidth(cornerWidth);
  lblComments->setText(DisplayText(Table_->Comments));
  lblComments->setVisible(!Table_->Comments.empty());
  QPixmap picture;
  if (!Table_->HelpPicture.empty())
    picture.loadFromData(reinterpret_cast<const uchar*>(Table_->HelpPicture.data()),
                         static_cast<uint>(Table_->HelpPicture.size()));
  imgHelp->setPixmap(picture);
  // Data that cannot be decoded leaves the pixmap null, and the picture then takes no room in
  // Layout.
  imgHelp->setVisible(!picture.isNull());
  // Every row tall enough for the controls laid over the cells.
  const int rowHeight = std::max({Grid->verticalHeader()->defaultSectionSize(), QComboBox().sizeHint().height(),
                                  QPushButton().sizeHint().height()});
  Grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  // All columns are shown at first. A table of 25 rows opens with 10 of them and a vertical scroll
  // bar; Rebuild can only lower these two counts.
  VisibleColumns_ = Table_->VisibleColumnCount();
  VisibleRows_ = std::min(Table_->RowCount(), kMaxOpeningRows);
  Register();
  Rebuild();
}

// The table's editor form, layout and cell notifications lead here.
void TTableForm::Register() {
  // Tells the table which rows are on view, from top on. PlaceEditors calls this again after each
  // scroll or resize, as the range moves with them.
  if (!Table_) return;
  const int rows = Table_->RowCount();
  const int top = std::clamp(TopRowOffset(), 0, std::max(rows - 1, 0));
  int count = std::max(VisibleRows_, 1);
  // A window stretched beyond its rows (maximised) shows more of them.
  const int rowHeight = Grid->verticalHeader()->defaultSectionSize();
  // Rounded up so that a row cut off at the bottom counts: a viewport of 95 pixels with rows of 20
  // gives (95 + 19) / 20 = 5.
  if (rowHeight > 0 && Grid->isVisible())
    count = std::max(count, (Grid->viewport()->height() + rowHeight - 1) / rowHeight);
  count = std::min(count, rows - top);
  // BtnAddClick suspends this while it adds rows and then rebuilds once itself.
  auto layoutChanged = [this] {
    if (!LayoutSuspended_) Rebuild();
  };
  auto cellChanged = [this](int column, int row) { RefreshCell(column, row); };
  // A table without rows has no range to place, but still needs both callbacks, or the first row
  // added later would not show.
  if (count > 0) {
    Table_->PlaceEditors(this, layoutChanged, cellChanged, top, count);
  } else {
    Table_->ClearEditors();
    Table_->OnFormLayoutChanged = layoutChanged;
    Table_->OnFormCellChanged = cellChanged;
  }
}

void TTableForm::ShowWindow(bool modal) {
  if (!Table_) return;
  if (!Prepared_) Prepare();
  // A second call just brings the open window to the front; it neither moves the form to another
  // parent nor starts a second modal loop.
  if (Shown_) {
    if (Document() && DocumentArea()) DocumentArea()->setActiveSubWindow(Document());
    Frame()->raise();
    Frame()->activateWindow();
    return;
  }
  Shown_ = true;
  // A host widget takes precedence over modal: an embedded form does not block and has no frame of
  // its own.
  if (auto* host = qobject_cast<QWidget*>(Table_->FormParent)) {
    setParent(host);
    move(0, 0);
    ApplyClientSize();
    show();
    return;
  }
  if (modal) {
    setParent(QApplication::activeWindow(), Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    Modal_ = true;
    ApplyClientSize();
    show();
    activateWindow();
    // Holds the caller until FormClose or the destructor quits the loop. The form may be freed
    // while the loop runs, so afterwards members are touched only if the QPointer is still set.
    QEventLoop loop;
    ModalLoop_ = &loop;
    const QPointer<TTableForm> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self) self->ModalLoop_ = nullptr;
    return;
  }
  if (QMdiArea* area = DocumentArea()) {
    QMdiSubWindow* document = area->addSubWindow(this);
    SubWindow_ = document;
    // Closing the frame deletes it together with the form inside, which is why FormClose does not
    // schedule the form's own deletion for a document.
    document->setAttribute(Qt::WA_DeleteOnClose);
    document->installEventFilter(this);
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
      // Acts on the change from active to not active only; activations between two other documents
      // leave this form alone.
      const bool wasActive = WasActiveDocument_;
      WasActiveDocument_ = active && active == Document();
      if (wasActive && !WasActiveDocument_) Deactivated();
    });
    ApplyClientSize();
    document->showNormal();
    area->setActiveSubWindow(document);
    return;
  }
  setParent(nullptr, Qt::Window);
  ApplyClientSize();
  show();
  activateWindow();
}

void TTableForm::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
  // The caption's width is part of the smallest window width, so a new caption may widen a window
  // already shown. Before that, Prepare goes on to lay the form out anyway.
  if (Shown_) Layout();
}

void TTableForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Scroll ranges and cell rectangles are final once the grid is shown.
  Layout();
}

// ---------------------------------------------------------------- grid

int TTableForm::Col() const {
  // Col and Row count as if the labels were cells too: column 0 holds the row labels and the
  // header rows come first. With two header rows, the first data cell is column 1, row 2. Both
  // give -1 without a cursor.
  const QModelIndex current = Grid->currentIndex();
  return current.isValid() ? current.column() + 1 : -1;
}

int TTableForm::Row() const {
  const QModelIndex current = Grid->currentIndex();
  return current.isValid() ? current.row() + FirstDataRow_ : -1;
}

int TTableForm::LeftColOffset() const { return Grid->horizontalScrollBar()->value(); }
int TTableForm::TopRowOffset() const { return Grid->verticalScrollBar()->value(); }

// Brings the grid in line with the table after rows, columns or headers have changed. InRebuild_
// keeps the notifications and scroll signals this causes from starting another Rebuild or a Layout
// over half-filled cells.
void TTableForm::Rebuild() {
  if (!Table_ || InRebuild_) return;
  InRebuild_ = true;
  const int columns = Table_->VisibleColumnCount();
  const int rows = Table_->RowCount();
  VisibleColumns_ = std::min(VisibleColumns_, columns);
  VisibleRows_ = std::min(VisibleRows_, rows);
  FirstDataRow_ = Table_->HeaderRowCount();
  {
    // The former value is put back rather than false, in case a caller is itself moving the
    // cursor.
    const bool own = OwnMove_;
    OwnMove_ = true;  // rows removed at the end move the cursor: no entry to store
    Grid->setRowCount(rows);
    Grid->setColumnCount(columns);
    OwnMove_ = own;
  }

  QStringList rowLabels;
  // Rows of one group share a number: with a group of 2, rows 0 to 3 are labelled 1, 1, 2, 2.
  for (int r = 0; r < rows; ++r) rowLabels << QString::number(r / Table_->RowGroup() + 1);
  Grid->setVerticalHeaderLabels(rowLabels);

  const QFontMetrics metrics = Grid->horizontalHeader()->fontMetrics();
  const TTextWidth textWidth = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
  QStringList headers;
  for (int k = 0; k < columns; ++k) {
    const TColumn& column = Table_->VisibleColumn(k);
    Grid->setColumnWidth(k, column.GetWidth(textWidth, logicalDpiX()));
    QStringList lines;
    // Every column gets the same number of lines, blank where it has fewer headers, so that the
    // header lines stand level across the grid.
    for (int h = 0; h < FirstDataRow_; ++h)
      lines << (h < column.HeaderCount() ? QString::fromStdString(column.GetHeader(h)).trimmed() : QString());
    headers << lines.join(QLatin1Char('\n'));
  }
  Grid->setHorizontalHeaderLabels(headers);
  FillCells();

  // Equal limits mean a fixed number of rows, and the buttons vanish. A MaxRows of 0 sets no upper
  // limit.
  const bool rowButtons = Table_->MinRows() != Table_->MaxRows;
  for (QPushButton* button : {BtnAdd, BtnIns, BtnDel}) button->setVisible(rowButtons);
  const bool canGrow = Table_->MaxRows == 0 || rows < Table_->MaxRows;
  BtnAdd->setEnabled(canGrow);
  BtnIns->setEnabled(canGrow);
  BtnDel->setEnabled(Table_->MinRows() < rows);

  // The cursor is put right while InRebuild_ is still set; the flag must be cleared before Layout,
  // which otherwise returns at once.
  KeepCursorInRange();
  InRebuild_ = false;
  Layout();
  PlaceCellEditor();
}

// Data cells of the columns the grid edits itself; the others are covered
// by their controls.
void TTableForm::FillCells() {
  const int columns = Grid->columnCount();
  // The table may have gained or lost rows that the grid does not have yet, so only rows known to
  // both are touched.
  const int rows = std::min(Grid->rowCount(), Table_->RowCount());
  for (int k = 0; k < columns; ++k) {
    const TColumn& column = Table_->VisibleColumn(k);
    for (int r = 0; r < rows; ++r) {
      QTableWidgetItem* item = Grid->item(r, k);
      if (!item) {
        item = new QTableWidgetItem;
        // Without the editable flag, as typing goes to CellEditor and not to the item.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Grid->setItem(r, k, item);
      }
      item->setText(column.HasEditors() ? QString() : QString::fromStdString(column.GetText(r)));
    }
  }
  // Loads the editor afresh from the current cell, dropping anything typed but not stored.
  // AllowMove and GridExit therefore call Commit first.
  int row = 0, column = 0;
  if (OnDataCell(row, column) && !Table_->VisibleColumn(column).HasEditors()) {
    EditorOriginal_ = Grid->item(row, column)->text();
    CellEditor->setText(EditorOriginal_);
  }
}

// Works from the cells outwards: the counts of visible rows and columns give the grid's size, that
// gives the place of everything below it, and together they give the window's size. InLayout_
// stops the scroll signals this can set off from starting it again.
void TTableForm::Layout() {
  if (!Table_ || InLayout_ || InRebuild_) return;
  InLayout_ = true;
  const int m = Margin();
  const int columns = Grid->columnCount();
  const int rows = Grid->rowCount();
  const bool horizontalBar = VisibleColumns_ < columns;
  const bool verticalBar = VisibleRows_ < rows;
  Grid->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

  const int frame = Grid->frameWidth();
  // Column widths differ, so the grid's width depends on which column is the leftmost shown and
  // changes when the user scrolls sideways.
  const int first = std::clamp(LeftColOffset(), 0, std::max(columns - VisibleColumns_, 0));
  int dataWidth = 0;
  for (int k = first; k < first + VisibleColumns_ && k < columns; ++k) dataWidth += Grid->columnWidth(k);
  const int headerHeight = Grid->horizontalHeader()->sizeHint().height();
  const int cornerWidth = Grid->verticalHeader()->width();
  const int gridWidth = 2 * frame + cornerWidth + dataWidth +
                        (verticalBar ? Grid->verticalScrollBar()->sizeHint().width() : 0);
  const int gridHeight = 2 * frame + headerHeight + VisibleRows_ * Grid->verticalHeader()->defaultSectionSize() +
                         (horizontalBar ? Grid->horizontalScrollBar()->sizeHint().height() : 0);
  Grid->setGeometry(m, m, gridWidth, gridHeight);
  TopLeftLabel->setGeometry(frame, frame, cornerWidth, headerHeight);

  // Row buttons on one line below the grid, then the comment, then the picture.
  const int buttonTop = m + gridHeight + m;
  int x = m;
  for (QPushButton* button : {BtnAdd, BtnIns, BtnDel}) {
    button->setGeometry(x, buttonTop, button->sizeHint().width(), button->sizeHint().height());
    x += button->width() + m;
  }
  // isVisibleTo tells whether a widget will show once the form does, so the sums are right before
  // the first show too. isVisible would be false for all of them then.
  const int buttonGap = BtnAdd->isVisibleTo(this) ? m + BtnAdd->height() : 0;
  const int labelTop = buttonTop + buttonGap;
  lblComments->setGeometry(m, labelTop, lblComments->sizeHint().width(), lblComments->sizeHint().height());
  const int labelGap = lblComments->isVisibleTo(this) ? m + lblComments->height() : 0;
  const int pictureTop = labelTop + labelGap;
  imgHelp->setGeometry(m, pictureTop, imgHelp->sizeHint().width(), imgHelp->sizeHint().height());
  const int pictureGap = imgHelp->isVisibleTo(this) ? m + imgHelp->height() : 0;

  // The window is never narrower than its buttons, comment and picture.
  MinClientWidth_ = 0;
  // QRect's right() is left + width - 1, hence the + 1: a button at 5 that is 80 wide has right()
  // 84 and ends at 85.
  if (BtnDel->isVisibleTo(this)) MinClientWidth_ = BtnDel->geometry().right() + 1 + m;
  if (lblComments->isVisibleTo(this))
    MinClientWidth_ = std::max(MinClientWidth_, lblComments->geometry().right() + 1 + m);
  if (imgHelp->isVisibleTo(this)) MinClientWidth_ = std::max(MinClientWidth_, imgHelp->geometry().right() + 1 + m);
  // A window of its own shows its caption whole ("Depths for Internally-
  // generated t-z curves" over a single column).
  if (!Table_->FormParent) MinClientWidth_ = std::max(MinClientWidth_, CaptionWidth(*Frame(), windowTitle()));
  // Each gap holds a margin and a height, so one margin remains at the bottom. With a margin of 4,
  // a grid 200 high and buttons of 24 alone, buttonTop is 208 and the height is 208 + 28 = 236.
  ClientSize_ = QSize(std::max(m + gridWidth + m, MinClientWidth_), pictureTop + pictureGap);
  // What lies under the grid, bottom margin included: 236 - 204 = 32 in that example. Metrics
  // passes it on for the snapping.
  BelowGrid_ = ClientSize_.height() - (m + gridHeight);
  ApplyClientSize();
  PlaceEditors();
  PlaceCellEditor();
  // Cleared before OnResize, so that a handler may cause another Layout.
  InLayout_ = false;
  if (Table_ && Table_->OnResize) Table_->OnResize();
}

void TTableForm::ApplyClientSize() {
  if (ClientSize_.isEmpty()) return;
  // Marks the resize as the form's own, or resizeEvent would start the snap timer for it. A
  // maximised, minimised or full-screen window keeps its size.
  ApplyingSize_ = true;
  updateGeometry();
  if (SubWindow_) {
    if (!SubWindow_->isMaximized() && !SubWindow_->isMinimized()) {
      resize(ClientSize_);
      Document()->adjustSize();
    }
  } else if (!isMaximized() && !isFullScreen()) {
    resize(ClientSize_);
  }
  // The frame as last set by the program; SnapToWholeCells compares against it to find the borders
  // the user dragged.
  LastFrame_ = Frame()->geometry();
  ApplyingSize_ = false;
}

// Controls over the shown rows of the choice and table columns.
void TTableForm::PlaceEditors() {
  if (!Table_) return;
  // First, so that the rows the table has registered match the scroll position the controls are
  // about to be placed for.
  Register();
  const int first = LeftColOffset();
  const int last = first + std::max(VisibleColumns_, 1) - 1;
  // An empty rectangle stands for a cell that is scrolled out of view or that the grid does not
  // have yet.
  Editors->Place(*Table_, [this, first, last](int visibleColumn, int row) {
    if (visibleColumn < first || visibleColumn > last || row >= Grid->rowCount()) return QRect();
    const QRect cell = Grid->visualRect(Grid->model()->index(row, visibleColumn));
    return cell.intersects(Grid->viewport()->rect()) ? cell : QRect();
  });
}

// The editor shows only over a cell that is in view and that the grid edits itself. Hiding it
// while it has the focus can send it a FocusOut, which leads to GridExit and stores the entry.
void TTableForm::PlaceCellEditor() {
  int row = 0, column = 0;
  if (!OnDataCell(row, column) || Table_->VisibleColumn(column).HasEditors()) {
    CellEditor->hide();
    return;
  }
  const QRect cell = Grid->visualRect(Grid->currentIndex());
  if (!cell.intersects(Grid->viewport()->rect())) {
    CellEditor->hide();
    return;
  }
  CellEditor->setGeometry(cell);
  CellEditor->show();
  CellEditor->raise();
}

void TTableForm::RefreshCell(int column, int row) {
  if (!Table_ || InRebuild_ || !Table_->IsValidCell(column, row)) return;
  TColumn& changed = Table_->GetColumn(column);
  // The table numbers all its columns, the grid just the visible ones; a change in a hidden column
  // ends here.
  const int k = Table_->VisibleColumnIndex(&changed);
  if (k < 0 || k >= Grid->columnCount() || row >= Grid->rowCount()) return;
  if (changed.HasEditors()) {
    Editors->Refresh();
    return;
  }
  const QString text = QString::fromStdString(changed.GetText(row));
  if (QTableWidgetItem* item = Grid->item(row, k)) item->setText(text);
  const QModelIndex current = Grid->currentIndex();
  if (current.row() == row && current.column() == k) {
    // An entry being typed stays; an untouched cell shows the new value.
    if (CellEditor->text() == EditorOriginal_) CellEditor->setText(text);
    // Taken over even while an entry is being typed. If the cell showed 5, the user has typed 7
    // and the table changes to 6, the editor keeps 7 and Commit compares it with 6.
    EditorOriginal_ = text;
  }
}

// ---------------------------------------------------------------- cursor

bool TTableForm::OnDataCell(int& row, int& visibleColumn) const {
  // Without a cursor the arguments stay as the caller set them. The range is tested against the
  // table, because the grid may still have rows or columns the table has dropped.
  if (!Table_) return false;
  const QModelIndex current = Grid->currentIndex();
  if (!current.isValid()) return false;
  row = current.row();
  visibleColumn = current.column();
  return row < Table_->RowCount() && visibleColumn < Table_->VisibleColumnCount();
}

bool TTableForm::IsSelectable(int visibleColumn) const {
  return Table_ && visibleColumn >= 0 && visibleColumn < Table_->VisibleColumnCount() &&
         !Table_->VisibleColumn(visibleColumn).HasEditors();
}

// The next column the grid edits itself after `after`, wrapping round to
// the first; -1 when there is none.
int TTableForm::NextSelectableColumn(int after) const {
  // With columns 0 to 3 of which 1 holds controls, 0 leads to 2 and 3 leads to 0. An `after` of -1
  // finds the first one. The second loop includes `after` itself, so a lone column leads back to
  // itself.
  const int columns = Grid->columnCount();
  for (int k = after + 1; k < columns; ++k)
    if (IsSelectable(k)) return k;
  for (int k = 0; k < columns && k <= after; ++k)
    if (IsSelectable(k)) return k;
  return -1;
}

bool TTableForm::AllowMove(const QModelIndex& target) {
  // Moves made by KeepCursorInRange or by a change of the grid's size must not fail, and the cell
  // they leave may no longer exist; they pass without storing.
  if (OwnMove_ || !Table_ || Closing_) return true;
  const bool quiet = QuietMove_;
  // The entry is stored before the target is looked at, so a click on a column with controls
  // stores it too, although the cursor then stays.
  if (!Commit(quiet)) {
    RefocusGrid();
    return false;
  }
  // Storing one cell may change the texts of others, so all are read again.
  FillCells();
  return !target.isValid() || IsSelectable(target.column());
}

void TTableForm::CursorMoved(const QModelIndex& current) {
  if (!Table_) return;
  int row = 0, column = 0;
  if (current.isValid() && OnDataCell(row, column) && !Table_->VisibleColumn(column).HasEditors()) {
    // Read from the table and not from the grid's item: while rows are being removed the cursor
    // can move before FillCells has run.
    EditorOriginal_ = QString::fromStdString(Table_->VisibleColumn(column).GetText(row));
    CellEditor->setText(EditorOriginal_);
    CellEditor->selectAll();
  }
  PlaceCellEditor();
}

void TTableForm::MoveTo(int row, int column) {
  // Targets outside the grid are ignored, so callers may pass row - 1 from the first row or the -1
  // of NextSelectableColumn unchecked.
  if (row < 0 || column < 0 || row >= Grid->rowCount() || column >= Grid->columnCount()) return;
  Grid->setCurrentIndex(Grid->model()->index(row, column));
  // Where AllowMove refused the move, the current cell is still the old one, and this scrolls back
  // to it.
  Grid->scrollTo(Grid->currentIndex());
}

// Enter: one row down; below the last row the first data row of the next
// column the grid edits; after the last such column the first one.
void TTableForm::MoveByEnter() {
  int row = 0, column = 0;
  if (!OnDataCell(row, column)) {
    MoveTo(0, NextSelectableColumn(-1));
    return;
  }
  if (row + 1 < Grid->rowCount()) {
    MoveTo(row + 1, column);
    return;
  }
  const int next = NextSelectableColumn(column);
  if (next == column) {
    MoveTo(0, column);
  } else {
    MoveTo(0, next);
  }
}

// Steps by 1 or -1 past columns with controls and, unlike Enter, does not wrap: at the last column
// the cursor stays.
void TTableForm::MoveAcross(int step) {
  int row = 0, column = 0;
  if (!OnDataCell(row, column)) return;
  for (int k = column + step; k >= 0 && k < Grid->columnCount(); k += step)
    if (IsSelectable(k)) {
      MoveTo(row, k);
      return;
    }
}

void TTableForm::KeepCursorInRange() {
  const int rows = Grid->rowCount();
  const QModelIndex current = Grid->currentIndex();
  // With the cursor in row 7 and 5 rows left it goes to row 4. No rows at all gives -1, which the
  // test for rows == 0 below catches.
  int row = current.isValid() ? std::min(current.row(), rows - 1) : 0;
  int column = current.isValid() ? current.column() : -1;
  if (!IsSelectable(column)) column = NextSelectableColumn(column);
  OwnMove_ = true;
  if (rows == 0 || column < 0)
    Grid->setCurrentIndex(QModelIndex());
  else if (!current.isValid() || current.row() != row || current.column() != column)
    Grid->setCurrentIndex(Grid->model()->index(std::max(row, 0), column));
  OwnMove_ = false;
}

// The reverse of Col and Row: with two header rows, column 1, row 2 is the first data cell. An
// entry refused on the way counts as a quiet store.
void TTableForm::SelectGridCell(int gridColumn, int gridRow) {
  QuietMove_ = true;
  MoveTo(gridRow - FirstDataRow_, gridColumn - 1);
  QuietMove_ = false;
}

// ---------------------------------------------------------------- storing

bool TTableForm::CommitCell(bool quiet) {
  // True means that nothing is left unstored, which includes a form that has already lost its
  // table.
  if (!Table_ || Commit(quiet)) return true;
  RefocusGrid();
  return false;
}

// An entry is stored only when the user changed the cell's text: storing
// the text shown would round the value to its 8 digits and mark the table
// changed for nothing.
bool TTableForm::Commit(bool quiet) {
  int row = 0, k = 0;
  // False is returned for a refused entry alone; no cursor, a column with controls or an unchanged
  // text all count as done.
  if (!OnDataCell(row, k)) return true;
  TColumn& column = Table_->VisibleColumn(k);
  if (column.HasEditors()) return true;
  const QString text = CellEditor->text();
  if (text == EditorOriginal_) return true;
  try {
    column.SetText(row, text.toStdString());
  } catch (const std::exception& e) {
    // A refusal keeps the entry for the user to correct.
    Refuse(QString::fromStdString(e.what()), quiet);
    return false;
  }
  // Forgets the last refusal, so that the same wrong text typed here again is reported again.
  RefusedText_.clear();
  RefusedCell_ = QModelIndex();
  // Storing can run code outside this form that closes it, so the table is checked again before
  // use.
  if (!Table_) return true;
  Table_->SetChanged(true);
  // The text is read back because the column may write the value differently from what was typed;
  // the editor, the item and EditorOriginal_ must agree or the next Commit would store it again.
  EditorOriginal_ = QString::fromStdString(column.GetText(row));
  CellEditor->setText(EditorOriginal_);
  if (QTableWidgetItem* item = Grid->item(row, k)) item->setText(EditorOriginal_);
  return true;
}

// A store the window makes by itself (focus loss, deactivation) does not
// show again a refusal of this very entry already shown for the user's
// attempt under way: one click on another window takes the focus from the
// cell and asks for the switch, perhaps more than once. The next click is
// another attempt, and is told again.
void TTableForm::Refuse(const QString& message, bool quiet) {
  const QModelIndex cell = Grid->currentIndex();
  const QString text = CellEditor->text();
  const unsigned long long attempt = TUserAttempts::Current();
  // Say a bad entry is left by a click on another window: the focus loss shows the message, and
  // the deactivation that follows finds the same cell, text and attempt and stays silent.
  const bool seen = cell == RefusedCell_ && text == RefusedText_ && attempt == RefusedAttempt_;
  RefusedCell_ = cell;
  RefusedText_ = text;
  RefusedAttempt_ = attempt;
  if (quiet && seen) return;
  // The message box takes the focus itself; while the guard is active, eventFilter and Deactivated
  // do not treat that as leaving the cell.
  TExitGuard guard;
  TNotifier::ShowMessage(message, this);
}

void TTableForm::RefocusGrid() {
  if (Closing_ || !isVisible()) return;
  // A refused cell the user scrolled out of view comes back into it, so
  // that the entry the message speaks of can be seen and corrected. (Not
  // while the grid lays itself out after a scroll: the cell follows the
  // scroll then, and comes back when the window is left or closed.)
  if (!InLayout_ && !CellEditor->isVisible() && Grid->currentIndex().isValid()) {
    Grid->scrollTo(Grid->currentIndex());
    PlaceCellEditor();
  }
  if (!CellEditor->isVisible()) return;
  TExitGuard guard;  // taking the focus back is no second exit
  CellEditor->setFocus(Qt::OtherFocusReason);
}

void TTableForm::ShowFailure(const QString& message) {
  TExitGuard guard;
  TNotifier::MessageDlg(message, TMsgDlgType::Error, QMessageBox::Ok, this);
}

// The grid lost the focus: its entry is stored, or the focus comes back.
void TTableForm::GridExit() {
  // Stores quietly, as the user did not ask for it. A hidden or closing form has nowhere to send
  // the focus back to and stores nothing.
  if (!Table_ || Closing_ || !isVisible()) return;
  if (!Commit(true)) {
    RefocusGrid();
    return;
  }
  FillCells();
}

// Another window of the program became active: a refused entry brings this
// one back to the front.
void TTableForm::Deactivated() {
  // A modal form is left out, since the program's other windows cannot be used while it is open,
  // and so is a switch caused by the form's own message box.
  if (!Table_ || Closing_ || Modal_ || TExitGuard::Active()) return;
  if (Commit(true)) return;
  if (Document() && DocumentArea()) DocumentArea()->setActiveSubWindow(Document());
  Frame()->raise();
  Frame()->activateWindow();
  RefocusGrid();
}

bool TTableForm::CanClose() { return CommitCell(); }

// The table forgets the window, and the window frees itself (with its
// document frame).
void TTableForm::FormClose() {
  // Runs once, from the form's own close event or the document frame's, and after CanClose has
  // stored the entry. Closing_ is set first so that focus changes during the teardown store
  // nothing.
  if (Closing_) return;
  Closing_ = true;
  SnapTimer_->stop();
  if (TGridTable* table = Table_) {
    // The table gives up the form here, so from now on the form must free itself.
    Table_ = nullptr;
    table->ReleaseForm();
  }
  Editors->Clear();
  if (ModalLoop_) ModalLoop_->quit();
  // Deferred, because this runs inside the form's own close event. A document goes with its frame,
  // which is deleted on close.
  if (!SubWindow_) deleteLater();
}

void TTableForm::closeEvent(QCloseEvent* event) {
  if (!CanClose()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TTableForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || SubWindow_ || !isWindow() || isActiveWindow()) return;
  // Only a switch to another window of the program counts; leaving the
  // program is not leaving the table. Which window follows is known once
  // the switch is over.
  QTimer::singleShot(0, this, [this] {
    // Null when the user has switched to another program, and then nothing is stored.
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && !isActiveWindow()) Deactivated();
  });
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
  // A document is closed through its frame, so the veto has to happen here. Returning false lets
  // the frame go on closing; should the form get a close event as well, it passes, as the table is
  // gone by then.
  if (watched == SubWindow_ && event->type() == QEvent::Close) {
    if (!CanClose()) {
      event->ignore();
      return true;
    }
    FormClose();
    return false;
  }
  if (watched != CellEditor) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A change of the active window is handled by Deactivated, and a popup such as the editor's
    // context menu does not leave the cell.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !TExitGuard::Active())
      GridExit();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Combinations with Ctrl or Alt stay with the editor and the shortcuts.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  // CursorMoved selects the whole text, so arrow keys walk from cell to cell until the user places
  // the caret; then they leave the cell only at the ends of the text. It is true for an empty cell
  // too.
  const bool wholeText = CellEditor->selectedText() == CellEditor->text();
  const int caret = CellEditor->cursorPosition();
  int row = 0, column = 0;
  OnDataCell(row, column);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      MoveByEnter();
      return true;
    case Qt::Key_Up:
      MoveTo(row - 1, column);
      return true;
    case Qt::Key_Down:
      MoveTo(row + 1, column);
      return true;
    case Qt::Key_PageUp:
      // With 10 visible rows, row 12 goes to row 2 and row 4 to row 0.
      MoveTo(std::max(row - std::max(VisibleRows_, 1), 0), column);
      return true;
    case Qt::Key_PageDown:
      MoveTo(std::min(row + std::max(VisibleRows_, 1), Grid->rowCount() - 1), column);
      return true;
    case Qt::Key_Left:
      if (wholeText || (caret == 0 && !CellEditor->hasSelectedText())) {
        MoveAcross(-1);
        return true;
      }
      return false;
    case Qt::Key_Right:
      if (wholeText || (caret == CellEditor->text().size() && !CellEditor->hasSelectedText())) {
        MoveAcross(1);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- row buttons

int TTableForm::CursorDataRow() const {
  int row = 0, column = 0;
  // Thrown when there is no cursor on a data cell; BtnInsClick and BtnDelClick catch it and show
  // its text.
  if (!OnDataCell(row, column)) throw Exception("Grid.Row not in valid range");
  return row;
}

void TTableForm::GrowVisibleRows() {
  // To be called before the rows are added, while the counts can still be equal. A window showing
  // all of its 3 rows grows to 4 with a group of 1; one that already scrolls keeps its height.
  if (VisibleRows_ == Table_->RowCount())
    VisibleRows_ = std::min(VisibleRows_ + Table_->RowGroup(), kMaxOpeningRows);
}

void TTableForm::BtnAddClick() {
  if (!Table_ || !Commit(true)) return;
  bool scrollToEnd = false;
  LayoutSuspended_ = true;
  try {
    GrowVisibleRows();
    const int firstNew = Table_->RowCount();
    Table_->AddRowGroup();
    // The first new row lies below the view: with top row 0 and 10 visible rows, new row 10 needs
    // scrolling. Where 3 shown rows grew to 4, new row 3 does not.
    scrollToEnd = firstNew >= TopRowOffset() + VisibleRows_;
  } catch (const std::exception& e) {
    ShowFailure(QString::fromStdString(e.what()));
  }
  // Reached after a failure too, or the form would ignore later layout changes.
  LayoutSuspended_ = false;
  // The message shown for a failure lets events run, and the form may have been closed meanwhile.
  if (!Table_) return;
  Table_->SetChanged(true);
  Rebuild();
  // After Rebuild, when the bar's range includes the new rows: 11 rows with 10 visible give 1,
  // which puts the last row at the bottom.
  if (scrollToEnd) Grid->verticalScrollBar()->setValue(Table_->RowCount() - VisibleRows_);
}

void TTableForm::BtnInsClick() {
  if (!Table_ || !Commit(true)) return;
  try {
    // Asked first, so that a missing cursor leaves the table unmarked and unchanged. Rebuilding is
    // left to the layoutChanged callback given to the table in Register.
    const int row = CursorDataRow();
    Table_->SetChanged(true);
    GrowVisibleRows();
    Table_->InsertRowGroup(row);
  } catch (const std::exception& e) {
    ShowFailure(QString::fromStdString(e.what()));
  }
}

void TTableForm::BtnDelClick() {
  if (!Table_ || !Commit(true)) return;
  try {
    const int row = CursorDataRow();
    Table_->SetChanged(true);
    // The visible row count is not touched here; Rebuild lowers it if fewer rows remain and moves
    // the cursor off a deleted last row.
    Table_->DeleteRowGroup(row);
  } catch (const std::exception& e) {
    ShowFailure(QString::fromStdString(e.what()));
  }
}

// ---------------------------------------------------------------- sizing

TTableMetrics TTableForm::Metrics() const {
  TTableMetrics metrics;
  for (int k = 0; k < Grid->columnCount(); ++k) metrics.ColumnWidths.push_back(Grid->columnWidth(k));
  metrics.RowCount = Grid->rowCount();
  metrics.RowHeight = Grid->verticalHeader()->defaultSectionSize();
  const int m = Margin();
  const int frame = Grid->frameWidth();
  // Everything in the width besides the data columns. The height below counts one margin, as
  // BelowGrid_ already contains the bottom one. Scroll bars are passed separately because their
  // presence depends on the size chosen.
  metrics.FrameWidth = 2 * m + 2 * frame + Grid->verticalHeader()->width();
  metrics.FrameHeight = m + 2 * frame + Grid->horizontalHeader()->sizeHint().height() + BelowGrid_;
  metrics.ButtonRowWidth = MinClientWidth_;
  metrics.ScrollBarWidth = Grid->verticalScrollBar()->sizeHint().width();
  metrics.ScrollBarHeight = Grid->horizontalScrollBar()->sizeHint().height();
  return metrics;
}

void TTableForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Sizes set by the form itself and forms embedded in a host, whose size is not the user's to
  // drag, are not snapped.
  if (ApplyingSize_ || !Shown_ || !Table_ || Table_->FormParent) return;
  // The user may still be dragging: snap once the border rests.
  SnapTimer_->start();
}

void TTableForm::SnapToWholeCells() {
  if (!Table_ || Grid->columnCount() == 0) return;
  QWidget* frame = Frame();
  if (frame->isMaximized() || frame->isMinimized() || frame->isFullScreen()) return;
  const QRect now = frame->geometry();
  // A border counts as dragged when it differs from LastFrame_. If none does, the window is
  // treated as sized from its bottom right corner.
  unsigned edges = 0;
  if (now.left() != LastFrame_.left()) edges |= SizeLeft;
  if (now.right() != LastFrame_.right()) edges |= SizeRight;
  if (now.top() != LastFrame_.top()) edges |= SizeTop;
  if (now.bottom() != LastFrame_.bottom()) edges |= SizeBottom;
  if (edges == 0) edges = SizeRight | SizeBottom;
  const TTableView current{LeftColOffset(), TopRowOffset(), VisibleColumns_, VisibleRows_};
  const TSizingChoice choice = ChooseTableSize(Metrics(), current, {now.left(), now.top(), width(), height()}, edges);
  VisibleColumns_ = choice.View.Columns;
  VisibleRows_ = choice.View.Rows;
  // Called twice: the first sets the bars' ranges for the new counts, so that the values set next
  // are not clipped to the old ones; the second measures the columns now in view, even if no bar
  // moved.
  Layout();
  Grid->horizontalScrollBar()->setValue(choice.View.FirstColumn);
  Grid->verticalScrollBar()->setValue(choice.View.FirstRow);
  Layout();
  ApplyingSize_ = true;
  // The borders the user did not drag stay where they were.
  const QRect placed = frame->geometry();
  // If the left border was dragged, the right one must stay: with right() 500 before and 490 after
  // the snap, dx is 10 and the frame moves right by that much.
  const int dx = (edges & SizeLeft) ? now.right() - placed.right() : now.left() - placed.left();
  const int dy = (edges & SizeTop) ? now.bottom() - placed.bottom() : now.top() - placed.top();
  frame->move(frame->pos() + QPoint(dx, dy));
  // The next drag is measured from here; without it, this move would look like borders dragged by
  // the user.
  LastFrame_ = frame->geometry();
  ApplyingSize_ = false;
}

}  // namespace korba
