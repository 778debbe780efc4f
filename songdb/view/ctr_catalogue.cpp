/*
 * Shows a song catalogue in a grid, narrows and sorts it, and acts on the selected row by opening
 * its shop page or by downloading and playing a short preview. Build creates the child widgets and
 * wires their signals; a show then runs UserControl_Show, which fills the grid and starts the
 * blink timer. Grid contents go through FillCatalogueGrid, which queries the database, replaces
 * the model's rows and refreshes the download caption. The filter texts, the order and the id of
 * the last preview live in the widget, so they outlast a refill. The panel has two heights, and
 * being folded means that the grid is hidden.
 */
#include "songdb/view/ctr_catalogue.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>

#include <filesystem>

#include "audio/audio_song_state.h"
#include "controls/window_effects.h"
#include "controls/kaw_button.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/http_requests.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "core/waiting_view.h"
#include "midi/channel_mixing.h"
#include "songs/song_player.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "platform/net/http_client.h"
#include "platform/os/files.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songdb/sync/catalogue_refresh.h"
#include "songs/generic_loader.h"
#include "songdb/booked_song.h"
#include "songs/key_level_commands.h"
#include "video/direct_show_engine.h"

namespace tb {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Layout numbers are in twips, 15 to a pixel, and the division truncates: 345 gives 23 pixels and
// 240 gives 16.
int Px(int twips) { return twips / 15; }

// Height of the unfolded panel in pixels. The folded height is not a constant: it is the main
// window's bottom frame plus 26.
constexpr int kFullHeight = 320;
// A body this short is a missing file or an error page, not a preview.
constexpr size_t kShortestPreview = 50000;
// Previews are short samples: a longer body is refused rather than held in memory.
constexpr int64_t kLongestPreview = int64_t(256) << 20;
// Besides being the lit blink colour, this value is how TimerState_Timer recognises a button that
// still has to get its own colour back.
constexpr uint32_t kWhite = 0xFFFFFF;
// Indexed by menuColumn_, so the order must stay that of the model's columns 0 to 4; a column
// added to the grid needs its entry here too.
constexpr const char* kOrderColumns[] = {"idSong", "titleSong", "nameArtist", "rankSong", "rankArtist"};

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB: 0x0000FF becomes
// pure red, not blue.
QColor FromVbColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Up to n characters of a UTF-8 text, counted as characters.
std::string FirstChars(const std::string& text, int n) { return S(Q(text).left(n)); }

void Inform(QWidget* owner, const std::string& text, const std::string& title) {
  DialogBox().QueryEx(owner, text, title, DialogBox().OKOnly(), 0, false);
}

}  // namespace

// The reset makes the view drop its current row without a currentRowChanged signal, so whoever
// calls this must refresh what depends on the selection. It also ends the life of pointers handed
// out by SelectedRow.
void CatalogueGridModel::SetRows(std::vector<CatalogueRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}
// A valid parent is a cell, and cells of a flat table have no children, hence 0; columnCount
// follows the same rule.
int CatalogueGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int CatalogueGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant CatalogueGridModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the current rows because an index may have been made before they
  // were replaced by a shorter list.
  if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  // The rows in the window colour; what lies below them keeps the grid's grey.
  if (role == Qt::BackgroundRole) return QGuiApplication::palette().color(QPalette::Base);
  if (role != Qt::DisplayRole) return {};
  const CatalogueRow& r = rows_[size_t(index.row())];
  switch (index.column()) {
    case 0: return r.idSong;
    case 1: return Q(r.titleSong);
    case 2: return Q(r.nameArtist);
    case 3: return r.rankSong;
    case 4: return r.rankArtist;
  }
  return {};
}

QVariant CatalogueGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kHeaders[] = {"id", "Title", "Artist", "Song Rank", "Artist Rank"};
  if (orientation != Qt::Horizontal || section < 0 || section > 4) return {};
  if (role == Qt::DisplayRole) return QString(kHeaders[section]);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

// Build has to come first: ShowType writes to ButtonType, which is null until Build has created
// it.
CtrCatalogue::CtrCatalogue(CatalogueHooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks)) {
  setObjectName("ctrCatalogue");
  Build();
  ShowType();
}

void CtrCatalogue::Build() {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(64, 64, 64));
  setPalette(pal);
  const int barHeight = Px(345);
  // Takes the member pointer by reference, so the call both creates the button and fills the
  // member. Left and width are in twips; an empty tip leaves the button without a tooltip.
  auto button = [&](KawButton*& b, const char* name, int left, int width, const char* tip) {
    b = new KawButton(this);
    b->setObjectName(name);
    b->setGeometry(Px(left), 0, Px(width), barHeight);
    if (*tip) b->setToolTip(tip);
  };
  button(LockScroll, "LockScroll", 30, 390, "Lock/Unlock Status bars");
  // A toggle keeps its state between clicks; cmdPreview reads it to decide whether the panel folds
  // after a preview has been loaded.
  LockScroll->setToggle(true);
  button(CmdHide, "CmdHide", 420, 765, "");
  button(CmdFiltRemove, "CmdFiltRemove", 6135, 450, "Show all");
  button(cmd_Download, "cmd_Download", 6660, 4920, "Download on line");
  button(cmd_Font[0], "cmd_Font0", 12495, 450, "Font zoom -");
  button(cmd_Font[1], "cmd_Font1", 12915, 450, "Font zoom +");
  button(CmdRefresh, "CmdRefresh", 13425, 615, "Dowload song list");
  button(ButtonStopDw, "ButtonStopDw", 14055, 450, "Stop Download");
  button(ButtonExit, "ButtonExit", 15120, 240, "Close");
  ButtonExit->setFixedHeight(Px(315));
  cmd_Font[0]->setCaption("-");
  cmd_Font[1]->setCaption("+");

  QFont boxFont("Calibri");
  boxFont.setPointSizeF(9.75);
  boxFont.setBold(true);
  auto label = [&](const char* text, int left, int width) {
    auto* l = new QLabel(text, this);
    l->setFont(boxFont);
    l->setStyleSheet("color: rgb(224,224,224);");
    l->setGeometry(Px(left), 0, Px(width), barHeight);
  };
  label("Title", 1275, 750);
  label("Artist", 3810, 645);
  auto box = [&](QLineEdit*& e, const char* name, int left, int width) {
    e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(20);
    e->setFont(boxFont);
    e->setStyleSheet("QLineEdit { color: white; background: rgb(128,128,128); } QLineEdit:focus { background: black; }");
    e->setGeometry(Px(left), 1, Px(width), barHeight - 2);
    e->installEventFilter(this);
    // The edit box pointer is captured by value, which gives TextFilter_Change the box that
    // changed and not just the fact that one did.
    connect(e, &QLineEdit::textChanged, this, [this, e] { TextFilter_Change(e); });
  };
  box(TextSong, "TextSong", 1695, 1875);
  box(TextArtist, "TextArtist", 4320, 1800);
  ButtonType = new QLabel(this);
  ButtonType->setObjectName("ButtonType");
  ButtonType->setAlignment(Qt::AlignCenter);
  ButtonType->setGeometry(Px(11670), 0, Px(750), barHeight);
  ButtonType->installEventFilter(this);

  GridCat = new QTableView(this);
  GridCat->setObjectName("GridCat");
  // The grid is the model's parent and deletes it, so Model is a plain pointer that must not be
  // deleted elsewhere.
  Model = new CatalogueGridModel(GridCat);
  GridCat->setModel(Model);
  QFont gridFont("Calibri");
  gridFont.setPointSizeF(9.75);
  GridCat->setFont(gridFont);
  GridCat->verticalHeader()->hide();
  GridCat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GridCat->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridCat->setSelectionMode(QAbstractItemView::SingleSelection);
  GridCat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridCat->setStyleSheet(
      "QTableView { background: rgb(128,128,128); gridline-color: rgb(192,192,192); }"
      "QHeaderView::section { color: rgb(171,194,197); background: rgb(64,64,64); }");
  GridCat->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  GridCat->installEventFilter(this);
  GridCat->setGeometry(2, Px(360), 100, 100);
  // setModel has to run before this line, because it creates the selection model connected here. A
  // later setModel would bring a new selection model and this connection would not follow it.
  connect(GridCat->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { GridCat_SelChange(); });
  // For a scroll area the point is in viewport coordinates, which is why the viewport does the
  // mapping to the screen. GridCat_RightClick first notes the column and renews the captions, and
  // its false keeps the menu closed.
  connect(GridCat, &QTableView::customContextMenuRequested, this, [this](QPoint p) {
    if (GridCat_RightClick(p.x())) PopOnClickMenu->popup(GridCat->viewport()->mapToGlobal(p));
  });
  GridCat->setContextMenuPolicy(Qt::CustomContextMenu);

  PopOnClickMenu = new QMenu(this);
  PopOrderAsc = PopOnClickMenu->addAction("A->Z", this, [this] { PopOrder_Click(false); });
  PopOrderDesc = PopOnClickMenu->addAction("Z->A", this, [this] { PopOrder_Click(true); });
  popFilterArtist = PopOnClickMenu->addAction("Filter Artist", this, [this] { popFilterArtist_Click(); });
  popBuyThisSong = PopOnClickMenu->addAction("Buy this Song", this, [this] { cmd_Download_Click(); });
  popShowAllSongs = PopOnClickMenu->addAction("SHOW ALL SONGS", this, [this] { CmdFiltRemove_Click(); });

  connect(CmdHide, &KawButton::Click, this, [this] { CmdHide_Click(); });
  connect(CmdFiltRemove, &KawButton::Click, this, [this] { CmdFiltRemove_Click(); });
  connect(cmd_Download, &KawButton::Click, this, [this] { cmd_Download_Click(); });
  connect(cmd_Font[0], &KawButton::Click, this, [this] { cmd_Font_Click(0); });
  connect(cmd_Font[1], &KawButton::Click, this, [this] { cmd_Font_Click(1); });
  connect(CmdRefresh, &KawButton::Click, this, [this] { CmdRefresh_Click(); });
  // Reacts to the press and not to the full click, so the stop flag is set as soon as the button
  // goes down.
  connect(ButtonStopDw, &KawButton::MouseDown, this, [this](int, int, int, int) { ButtonStopDw_MouseDown(); });
  connect(ButtonExit, &KawButton::Click, this, [this] {
    if (hooks_.performanceView) hooks_.performanceView();
  });
  // No row is selected yet, so this gives the download button its "No song selected" caption.
  GridCat_SelChange();
  // The normal colour must be read before the first tick, since from then on the face may be
  // white.
  downloadColour_ = cmd_Download->FaceColor();
  // The timer is only prepared here. UserControl_Show starts it and hideEvent stops it, so it
  // rests while the panel is hidden.
  TimerState.setInterval(250);
  connect(&TimerState, &QTimer::timeout, this, [this] { TimerState_Timer(); });
  connect(GridCat, &QTableView::doubleClicked, this, [this] { cmdPreview(); });
}

void CtrCatalogue::ShowType() {
  ButtonType->setText(previewVideo_ ? "VIDEO" : "MP3");
  const QColor c = FromVbColour(previewVideo_ ? Settings().Videocol : Settings().Audiocol);
  ButtonType->setStyleSheet(QString("color: white; background: %1;").arg(c.name()));
}

// Changes the format asked for by the next preview; one that is already playing goes on as it is.
void CtrCatalogue::ButtonType_Click() {
  previewVideo_ = !previewVideo_;
  ShowType();
  Inform(MainWindow(),
         previewVideo_ ? S(QTx("preview_video_format", "Preview in Video format (requires codecs installed)"))
                       : S(QTx("preview_mp3_no_text", "Preview in MP3 without karaoke text")),
         S(QTx("info", "Info")));
  FocusGrid();
}

// A folded panel has a hidden grid, and the focus then stays where it is.
void CtrCatalogue::FocusGrid() {
  if (GridCat->isVisible()) GridCat->setFocus();
}

// Sets the full height before calling the place hook, so that the main window positions the panel
// by its new size. An empty hook is skipped.
void CtrCatalogue::Control_restore() {
  resize(width(), kFullHeight);
  if (hooks_.place) hooks_.place();
  GridCat->show();
  GridCat->setFocus();
}

// Folds the panel down to its button bar: with a bottom frame of 40 the height becomes 40 + 26 =
// 66. Without the hook the frame counts as 0.
void CtrCatalogue::Control_Hide() {
  resize(width(), (hooks_.bottomFrameHeight ? hooks_.bottomFrameHeight() : 0) + 26);
  if (hooks_.place) hooks_.place();
  GridCat->hide();
}

void CtrCatalogue::CmdHide_Click() {
  // Decides by the height and not by the grid's visibility. With a frame of 40, a height of 66 or
  // less unfolds the panel and 320 folds it.
  if (height() <= (hooks_.bottomFrameHeight ? hooks_.bottomFrameHeight() : 0) + 26)
    Control_restore();
  else
    Control_Hide();
}

// isHidden tells of a hide on the grid itself, so an unfolded grid inside a hidden panel does not
// count as folded.
bool CtrCatalogue::IS_HIDDEN() const { return GridCat->isHidden(); }
void CtrCatalogue::Control_search() { TextSong->setFocus(); }

// Uses just the sign of the rotation: a positive one moves five single steps up, a negative one
// five down, however large it is. The scroll bar clamps the value at its ends.
void CtrCatalogue::SCROLL_FLEX(int32_t rotation) {
  if (rotation == 0) return;
  QScrollBar* bar = GridCat->verticalScrollBar();
  GridCat->setUpdatesEnabled(false);
  bar->setValue(bar->value() + (rotation > 0 ? -5 : 5) * bar->singleStep());
  GridCat->setUpdatesEnabled(true);
}

void CtrCatalogue::SIM_KEY(int KeyCode, int Shift) {
  // These are virtual key codes and not Qt::Key values; callers must not pass QKeyEvent::key()
  // here.
  constexpr int kSpace = 32, kEsc = 27, kPlus = 187, kKeypadPlus = 107, kMinus = 189, kKeypadMinus = 109;
  if (KeyCode == kSpace) {
    if (hooks_.pauseResume) hooks_.pauseResume();
  } else if (KeyCode == kEsc) {
    // The arm flag is the key commands' own: any other key disarms it.
    bool& armed = KeyCommands().EscArmed;
    // With DBEsc set, the first Esc arms and the second stops the song and disarms. With it clear,
    // the first Esc stops at once.
    if (!Settings().DBEsc || armed) {
      StopSong();
      armed = false;
    } else {
      armed = true;
    }
  } else if (Shift == 0 && IS_HIDDEN()) {
    // Plus and minus over the hidden catalogue move the playing song's key.
    if (KeyCode == kPlus || KeyCode == kKeypadPlus) TransposeUp();
    if (KeyCode == kMinus || KeyCode == kKeypadMinus) TransposeDown();
  }
}

void CtrCatalogue::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A show during the main window's start is ignored: no query, no timer and no download question
  // until the window is loaded.
  if (Ui().MainWindowLoaded) UserControl_Show();
}

void CtrCatalogue::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  Ui().CatalogueShown = false;
  TimerState.stop();
}

void CtrCatalogue::UserControl_Show() {
  Ui().CatalogueShown = true;
  // Nothing is loaded or booked while the catalogue plays its previews.
  emit midi::Events().CaptionChanged(midi::Caption::LabelTitle, "No song Loaded");
  ClearBookedSong();
  // A reference to the shared slot, so clearing the three fields empties the booked song for the
  // whole program.
  SongEntry& next = NextSongSlot();
  next.Title.clear();
  next.File.clear();
  next.Type.clear();
  TimerState.start();
  popShowAllSongs->setText(QTx("all", "All"));
  FillCatalogueGrid(titleFilter_, artistFilter_, order_, "");
  GridCat->setFocus();
  // Fewer than nine rows bring up the download question: 8 rows give 9 < 10 and ask, 9 rows give
  // 10 and do not. It comes last because a refresh fills the grid again.
  if (Model->rowCount() + 1 < 10) CmdRefresh_Click();
}

// Fits the grid into the panel and shares its width among the four visible columns. A width of
// 1000 with the grid at x = 2 leaves 988, or 247 per column. The max guards matter when folded: a
// height of 66 less 24 less 75 would be negative.
void CtrCatalogue::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int w = std::max(0, width() - GridCat->x() - 10);
  GridCat->resize(w, std::max(0, height() - GridCat->y() - 75));
  GridCat->setColumnWidth(0, 0);
  // The id column stays in the model for the rows' sake but is not shown. Its width of 0 also fits
  // the sum in GridCat_RightClick.
  GridCat->setColumnHidden(0, true);
  for (int c = 1; c <= 4; ++c) GridCat->setColumnWidth(c, w / 4);
  ButtonExit->move(width() - 32, ButtonExit->y());
}

// Painting is held back until the rows and the caption agree, so no half-changed state is drawn.
// The arguments are used for this fill alone; the caller keeps whatever should last.
void CtrCatalogue::FillCatalogueGrid(const std::string& title, const std::string& artist, const CatalogueOrder& order,
                                     const std::string& artistId) {
  GridCat->setUpdatesEnabled(false);
  std::optional<std::vector<CatalogueRow>> rows =
      LoadCatalogueQuery(CatalogueDatabasePath(), BuildCatalogueQuery(title, artist, order, artistId));
  // A query that fails gives no value, and the grid is then emptied instead of keeping rows that
  // no longer match the filter.
  Model->SetRows(rows ? std::move(*rows) : std::vector<CatalogueRow>{});
  // Called by hand because a model reset sends no selection signal; without it the caption would
  // still name a song from the old rows.
  GridCat_SelChange();
  GridCat->setUpdatesEnabled(true);
}

// The pointer leads into the model's own vector and holds until the next SetRows. Copy what is
// needed before filling the grid again.
const CatalogueRow* CtrCatalogue::SelectedRow() const {
  const QModelIndex current = GridCat->currentIndex();
  if (!current.isValid() || size_t(current.row()) >= Model->Rows().size()) return nullptr;
  return &Model->Rows()[size_t(current.row())];
}

// The title is cut at 24 characters, and the two dots follow shorter titles as well: "Help" gives
// "Help..".
void CtrCatalogue::GridCat_SelChange() {
  const CatalogueRow* row = SelectedRow();
  cmd_Download->setCaption(row ? QString("-->") + QTx("download_complete_song", "DOWNLOAD COMPLETE SONG") + ":" +
                                  Q(FirstChars(row->titleSong, 24)) + ".."
                            : QString("No song selected"));
}

void CtrCatalogue::TextFilter_Change(const QLineEdit* box) {
  const int n = int(box->text().size());
  // One or two characters leave the grid as it is, while an empty box does refill it, which is how
  // deleting the text lifts the filter. Only the changed box is measured; the texts of both are
  // then applied.
  if (n == 1 || n == 2) return;
  titleFilter_ = S(TextSong->text());
  artistFilter_ = S(TextArtist->text());
  FillCatalogueGrid(titleFilter_, artistFilter_, order_, "");
}

void CtrCatalogue::CmdFiltRemove_Click() {
  {
    // Without the blockers each clear would reach TextFilter_Change and run a query of its own.
    // They end with this block, so the boxes report changes again afterwards.
    const QSignalBlocker a(TextSong), b(TextArtist);
    TextSong->clear();
    TextArtist->clear();
  }
  titleFilter_.clear();
  artistFilter_.clear();
  // Passes the kept order: showing all songs drops the filters, not the sorting.
  FillCatalogueGrid("", "", order_, "");
  Control_restore();
}

void CtrCatalogue::cmd_Font_Click(int index) {
  QFont f = GridCat->font();
  // The bound is tested before the step, so the size may pass it once: 9.75 goes down to 7.75 and
  // stops there, and upwards 19.75 still becomes 21.75.
  if (index == 0 && f.pointSizeF() > 8) f.setPointSizeF(f.pointSizeF() - 2);
  if (index == 1 && f.pointSizeF() < 20) f.setPointSizeF(f.pointSizeF() + 2);
  GridCat->setFont(f);
  Control_restore();
}

// Builds the address from the configured host, the user id and the row. Ids of fewer than three
// bytes become "demo". Values are encoded so that an "&" inside one cannot start a new parameter:
// "a b&" becomes "a%20b%26".
std::string CtrCatalogue::ShopPageUrl(const CatalogueRow& row) {
  const auto& a = Settings().OnlineAddresses;
  const std::string user = a.ServiceUserId.size() < 3 ? "demo" : a.ServiceUserId;
  // The link carries the user's account: only to https (or this machine).
  if (!net::SecureOrLoopback(a.VendorInfoHost + "/")) return {};
  return a.VendorInfoHost + "/rcs002.php?t=TP&s=" + UrlEncode(user, false) +
         "&i=" + UrlEncode(std::to_string(row.idSong), false) + "&a=" + UrlEncode(std::to_string(row.idArtist), false) +
         "&u=" + UrlEncode(row.urlSong, false);
}

void CtrCatalogue::cmd_Download_Click() {
  if (const CatalogueRow* row = SelectedRow()) {
    // An empty address means that the host was refused, and then no page is opened.
    if (const std::string url = ShopPageUrl(*row); !url.empty()) OpenUrl(url);
  }
}

// Picks a file for the wanted format, stops whatever plays, downloads the preview to disk and
// loads it. The choice comes first, so a song without a preview leaves the current playback
// untouched.
void CtrCatalogue::cmdPreview() {
  const CatalogueRow* row = SelectedRow();
  if (!row) return;
  const std::string error = S(QTx("error", "Error!"));
  const PreviewChoice choice = ChoosePreview(row->FORMAT, previewVideo_);
  if (choice.videoMissing) {
    Inform(MainWindow(),
           S(QTx("video_preview_not_available",
                 "Video preview not available for this song. The preview will be played in MP3 format without text")),
           S(QTx("info", "Info")));
  }
  if (!choice.entry) {
    Inform(this, "Preview not available at the moment", error);
    return;
  }
  // Kept aside until the load at the end: a failed download or write returns earlier and leaves
  // previewedSong_ at its former value.
  const int32_t song = row->idSong;
  StopSong();
  audioctl::AudioControl& control = Viz3od();
  // Both players are closed before the old files are removed, since Windows may refuse to delete a
  // file that is still open.
  for (int16_t p : {int16_t(kSongPlayerA), int16_t(kSongPlayerB)}) {
    control.Stop(p);
    control.ClosePlayer(p);
  }
  // The pictures of the main window and the monitor are left without a video.
  if (Settings().VideoOnDx) video::DirectShowEngine().Stop();
  const std::string folder = os::ProgramDataFolder() + "/";
  std::error_code ec;
  // Both names go, whichever format comes next, so a failed download leaves no earlier preview
  // behind. The error code overload keeps a missing file from throwing.
  for (const char* name : {"previewfile.avi", "previewfile.mp3"}) std::filesystem::remove(folder + name, ec);
  const std::string body =
      HttpGetBounded(Settings().OnlineAddresses.CataloguePreviewBase + "preview/" + choice.entry->file, 10000, kLongestPreview);
  // A body of exactly 50000 bytes still counts as too short; 50001 is the least that is accepted.
  if (body.size() <= kShortestPreview) {
    ShowWaiting("", "", -1, false);
    Inform(this, "Check internet connection", error);
    return;
  }
  const std::string path = folder + (choice.video ? "previewfile.avi" : "previewfile.mp3");
  if (!os::WriteFileAtomic(path, body)) {
    Inform(this, "File access error.\r\nCannot save : " + path, error);
    return;
  }
  LoadCatalogueSong(path);
  previewedSong_ = song;
  // With LockScroll pressed the grid stays open after the preview has been loaded.
  if (!LockScroll->Value()) Control_Hide();
}

// Blinks the download button while the selected row is the previewed song and the main player is
// playing. The phase is flipped before it is used, so from a fresh start the first tick keeps the
// normal colour and the second turns the button white.
void CtrCatalogue::TimerState_Timer() {
  const CatalogueRow* row = SelectedRow();
  const bool playing = Viz3od().Status(AudioState().CurrentMainPlayer) == audioctl::kPlaying;
  if (playing && row && previewedSong_ != 0 && row->idSong == previewedSong_) {
    blinkOn_ = !blinkOn_;
    // As soon as the condition fails, the branch below restores the colour if the last tick left
    // it white, so the button cannot stay lit.
    cmd_Download->setFaceColor(blinkOn_ ? downloadColour_ : kWhite);
  } else if (cmd_Download->FaceColor() == kWhite) {
    cmd_Download->setFaceColor(downloadColour_);
  }
}

void CtrCatalogue::ButtonStopDw_MouseDown() { stop_ = true; }

// Asks first, and an answer other than 1 changes nothing. After the download the grid is filled
// without filters and in the default order, while the kept filters and order_ stay for later
// fills.
void CtrCatalogue::CmdRefresh_Click() {
  const std::string info = S(QTx("info", "Info"));
  if (DialogBox().QueryEx(this, S(QTx("download_catalogue_question", "Download and update the BASIC ONLINE catalog?")),
                          info, DialogBox().YesNo(), 0, false) != 1)
    return;
  ShowWaiting("Download online catalogue",
              S(QTx("database_opening_wait", "Database opening in progress. Wait for the operation to complete")), 0,
              false);
  Control_restore();
  // Cleared before the download starts; otherwise a press of the stop button made earlier would
  // still be standing.
  stop_ = false;
  // The download runs on this thread, so the callback processes events in between; that is how the
  // stop button's press can reach stop_ while the loop is busy.
  const bool updated = Leggi_catalogo({&stop_, [] { QCoreApplication::processEvents(); }});
  FillCatalogueGrid("", "", {}, "");
  ShowWaiting("", "", -1, false);
  if (updated) Inform(this, "CATALOGUE UPDATED", info);
}

void CtrCatalogue::PopOrder_Click(bool descending) {
  // menuColumn_ comes from the last right click and lies between 0 and 4, so it fits the table.
  order_ = {kOrderColumns[menuColumn_], descending};
  FillCatalogueGrid(titleFilter_, artistFilter_, order_, "");
  FocusGrid();
}

void CtrCatalogue::popFilterArtist_Click() {
  const CatalogueRow* row = SelectedRow();
  if (!row) return;
  const std::string artistId = std::to_string(row->idArtist);
  // The artist id is not stored, so this filter lasts until the next fill: typing in a box or
  // choosing an order shows other artists again.
  FillCatalogueGrid(titleFilter_, artistFilter_, order_, artistId);
  FocusGrid();
}

// Finds the column by adding up widths from the left. With widths 0, 247, 247 and 247, x = 499
// lies past the edges 0, 247 and 494 but not 741, so the column is 3. An x exactly on an edge
// counts to the column before it.
bool CtrCatalogue::GridCat_RightClick(int x) {
  const CatalogueRow* row = SelectedRow();
  if (!row) return false;
  menuColumn_ = 0;
  int left = 0;
  for (int c = 0; c < 4; ++c) {
    left += GridCat->columnWidth(c);
    if (left < x) menuColumn_ = c + 1;
  }
  popFilterArtist->setText("Filter Artist : " + Q(row->nameArtist));
  popBuyThisSong->setText(QTx("download_complete_song", "DOWNLOAD COMPLETE SONG") + ":" +
                          Q(FirstChars(row->titleSong, 36)) + "..");
  return true;
}

// Serves four watched widgets: the format label, the grid and the two filter boxes. True swallows
// the event, false passes it on to the widget.
bool CtrCatalogue::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ButtonType && e->type() == QEvent::MouseButtonRelease) {
    ButtonType_Click();
    return true;
  }
  // While the grid has the keys the main window's wheel scrolls it (SCROLL_FLEX).
  if (watched == GridCat && e->type() == QEvent::FocusIn) {
    // The hook needs a top window that is a MouseWheelForm. The flag is set only when hooking
    // returned 0, so losing the focus releases just a hook that was really taken here.
    if (auto* form = dynamic_cast<MouseWheelForm*>(window()); form && HookMouseWheel(window(), form) == 0)
      wheelHooked_ = true;
  }
  if (watched == GridCat && e->type() == QEvent::FocusOut && wheelHooked_) {
    UnhookMouseWheel();
    wheelHooked_ = false;
  }
  if (e->type() != QEvent::KeyPress) return false;
  const auto* k = static_cast<QKeyEvent*>(e);
  const bool ctrl = k->modifiers() & Qt::ControlModifier;
  if (watched == GridCat) {
    // Runs for any key pressed in the grid, before the key's own action. For Enter the order
    // matters, because cmdPreview may fold the panel again.
    Control_restore();
    switch (k->key()) {
      case Qt::Key_Backspace: Control_search(); return true;
      case Qt::Key_Return: case Qt::Key_Enter: cmdPreview(); return true;
      // Ctrl+A shows all songs in place of the table's own select-all; a plain A goes on to the
      // table.
      case Qt::Key_A: if (ctrl) { CmdFiltRemove_Click(); return true; } break;
      // With Ctrl these change the font size, without it the key of the song, here while the grid
      // is open. SIM_KEY covers the folded panel.
      case Qt::Key_Plus: ctrl ? cmd_Font_Click(1) : TransposeUp(); return true;
      case Qt::Key_Minus: ctrl ? cmd_Font_Click(0) : TransposeDown(); return true;
    }
    return false;
  }
  if (watched == TextSong || watched == TextArtist) {
    switch (k->key()) {
      // These keys lead from a filter box into the grid, since Control_restore unfolds the panel
      // and gives the grid the focus. Other keys stay with the box.
      case Qt::Key_Tab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Up: case Qt::Key_Down:
        Control_restore();
        return true;
    }
  }
  return false;
}

}  // namespace tb
