#include "audio/view/backtrack_w.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include <filesystem>

#include "audio/audio_song_state.h"
#include "background/backtrack_download.h"
#include "background/backtrack_list.h"
#include "background/backtrack_player.h"
#include "audio/player_levels.h"
#include "controls/folder_picker.h"
#include "controls/kaw_button.h"
#include "controls/placed_controls.h"
#include "controls/u_combo_box.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/folder_scans.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "platform/os/special_folders.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"

namespace tb {
namespace {

constexpr int kWidth = 680, kHeight = 420, kRowHeight = 34, kOptionsWidth = 290, kStatusHeight = 58;
constexpr int kFadeDefault = 500, kFadeMax = 2000;
constexpr int kFontMin = 8, kFontMax = 20, kFontStep = 2;
constexpr uintmax_t kLargestPicture = 16 * 1024 * 1024;  // the warning names 16 MB
constexpr const char* kPicturePatterns = "*.jpg;*.jpeg;*.gif;*.bmp";
constexpr const char* kListFilter = "Tamboro F10 List  (*.f10list)|*.f10list";
const QColor kBack(36, 36, 40), kText(220, 220, 220);

QCheckBox* Check(QWidget* parent, const QString& text, const QRect& r) {
  auto* c = new QCheckBox(text, parent);
  c->setGeometry(r);
  return c;
}

CustomSlider* Slider(QWidget* parent, const QRect& r, int max) {
  auto* s = new CustomSlider(parent);
  s->setGeometry(r);
  s->setOrientation(sldHorizontal);
  s->setMin(0);
  s->setMax(max);
  s->setBackColor(0x282424);
  s->setTrackColor(0x909090);
  s->setTrackThickness(3);
  s->setTrackFiller(0x50B000);
  s->setThumbColor(0xD0D0D0);
  return s;
}

QFrame* Frame(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

std::vector<std::string> Pictures(std::string folder) {
  std::string patterns = kPicturePatterns;
  std::vector<std::string> found = ListFilesInFolder(folder, patterns, false, true);
  if (!found.empty() && found.back().empty()) found.pop_back();
  return found;
}

int Warn(QWidget* owner, const std::string& text, const std::string& title, const std::string& buttons) {
  return DialogBox().QueryEx(owner, text, title, buttons, 0, false);
}

}  // namespace

BacktrackW::BacktrackW(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("BacktrackW"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kBack);
  p.setColor(QPalette::WindowText, kText);
  setPalette(p);
  setWindowIcon(QIcon(QString::fromStdString(os::ProgramFolder() + "/res/tamboroblue.ico")));
  CreateControls();
  FilterBacktrackList();
  RefreshBacktrackList();
  setWindowTitle(QTx("background_songs_background", "Background Songs - Background"));
  CommandSvuota->setToolTip(QTx("delete_all_the_songs_shown_now", "Delete all the songs shown now"));
  LabelAggSong->setText(QTx("add_songs", "Add Songs"));
  LabelDelSong->setText(QTx("remove_song", "Remove Song"));
  cmdRandom->setToolTip(QTx("random_next_song", "Random next song"));
  CheckAudioSilence->setText(QTx("cut_initial_silence", "Cut initial silence"));
  CmdHide->setToolTip(QTx("hide", "Hide"));
  LabelT[0]->setText(QTx("waiting_time_for_background_music", "Waiting time for background music"));
  LabelT[1]->setText(QTx("background_songs_image", "Background songs image"));
  CheckResume->setText(QTx("start_from_the_current_point_of", "Start from the current point of the song"));
  CheckRandomImages->setText(QTx("random_images_from_a_folder", "Random images from a folder"));
  cmdShuffle->setToolTip(QTx("shuffle_randomly_the_songlist", "Shuffle randomly the songlist"));
  ShowSettings();
  ComboWaitTime->CLEAR();
  for (int step = 0; step < kWaitSteps; ++step) ComboWaitTime->AddItem(QString::fromLatin1(WaitStepText(step)));
  ComboWaitTime->setListIndex(WaitStepOf(Settings().bkgtimewait));
  BacktrackGraphsTimer().start();
  SetBacktrackWindowLoaded(true);
  loading_ = false;
}

// Gone with its owner without an unload: the background is disarmed all the same.
BacktrackW::~BacktrackW() {
  if (unloaded_) return;
  BacktrackGraphsTimer().stop();
  BacktrackArmTimer().stop();
  Backtrack().WindowLoaded = false;
}

void BacktrackW::CreateControls() {
  resize(kWidth, kHeight);
  Frame1 = Frame(this);
  ButtonAdd = PlacedButton(Frame1, QStringLiteral("+"), {4, 4, 26, 26});
  LabelAggSong = PlacedLabel(Frame1, QStringLiteral("Add songs"), {32, 4, 70, 26});
  ButtonRemove = PlacedButton(Frame1, QStringLiteral("-"), {104, 4, 26, 26});
  LabelDelSong = PlacedLabel(Frame1, QStringLiteral("Remove Song"), {132, 4, 92, 26});
  CommandSvuota = PlacedButton(Frame1, QStringLiteral("Clear"), {228, 4, 44, 26});
  cmdShuffle = PlacedButton(Frame1, QStringLiteral("Mix"), {274, 4, 36, 26});
  cmdRandom = PlacedButton(Frame1, QStringLiteral("Rnd"), {312, 4, 36, 26});
  cmdRandom->setToggle(true);
  CmdLoad = PlacedButton(Frame1, QStringLiteral("Load"), {354, 4, 40, 26});
  CmdSave = PlacedButton(Frame1, QStringLiteral("Save"), {396, 4, 40, 26});
  ButtonDownload = PlacedButton(Frame1, QStringLiteral("\u2193 Free"), {438, 4, 50, 26});
  cmdFont[0] = PlacedButton(Frame1, QStringLiteral("A-"), {494, 4, 28, 26});
  cmdFont[1] = PlacedButton(Frame1, QStringLiteral("A+"), {524, 4, 28, 26});
  ButtonStop = PlacedButton(Frame1, QStringLiteral("\u25A0"), {560, 4, 30, 26});
  CmdHide = PlacedButton(Frame1, QStringLiteral("_"), {592, 4, 30, 26});
  for (QLabel* l : {LabelAggSong, LabelDelSong}) l->setCursor(Qt::PointingHandCursor);

  ListBackGround = new QListWidget(this);
  ListBackGround->installEventFilter(this);

  Frame3 = Frame(this);
  LabelT[0] = PlacedLabel(Frame3, {}, {6, 4, 278, 18});
  ComboWaitTime = new UComboBox(Frame3);
  ComboWaitTime->setGeometry(6, 24, 160, 22);
  CheckAudioSilence = Check(Frame3, {}, {6, 52, 278, 20});
  CheckResume = Check(Frame3, {}, {6, 74, 278, 20});
  LabelVol = PlacedLabel(Frame3, QStringLiteral("Vol"), {6, 100, 60, 18});
  SliderVol = Slider(Frame3, {70, 100, 170, 18}, 100);
  LabelSO = PlacedLabel(Frame3, QStringLiteral("Fade In"), {6, 124, 60, 18});
  SliderIN = Slider(Frame3, {70, 124, 130, 18}, kFadeMax);
  LabelIN = PlacedLabel(Frame3, {}, {204, 124, 40, 18});
  LabelFadeOut = PlacedLabel(Frame3, QStringLiteral("Fade Out"), {6, 148, 60, 18});
  SliderOUT = Slider(Frame3, {70, 148, 130, 18}, kFadeMax);
  LabelOUT = PlacedLabel(Frame3, {}, {204, 148, 40, 18});
  LabelT[1] = PlacedLabel(Frame3, {}, {6, 176, 278, 18});
  CheckRandomImages = Check(Frame3, {}, {6, 196, 278, 20});
  LabelRandomFolder = PlacedLabel(Frame3, QStringLiteral("C:\\"), {6, 216, 278, 16});
  LabelRandomFolder->hide();
  BackImg = PlacedLabel(Frame3, {}, {6, 234, 150, 84});
  BackImg->setFrameShape(QFrame::Panel);
  BackImg->setScaledContents(true);
  ImgAdd = PlacedButton(Frame3, QStringLiteral("..."), {162, 234, 40, 26});
  ImgRemove = PlacedButton(Frame3, QStringLiteral("x"), {162, 264, 40, 26});
  for (CustomSlider* s : {SliderVol, SliderIN, SliderOUT}) s->installEventFilter(this);

  Frame2 = Frame(this);
  LabelTimeLine = PlacedLabel(Frame2, QStringLiteral("Total         Elapsed"), {6, 4, 140, 16});
  TotMillsc = PlacedLabel(Frame2, QStringLiteral("00:00"), {6, 22, 60, 18});
  labelTime = PlacedLabel(Frame2, QStringLiteral("00:00"), {74, 22, 60, 18});
  LabelTsng = PlacedLabel(Frame2, QStringLiteral("Total Songs"), {150, 4, 80, 16});
  LabelSongNum = PlacedLabel(Frame2, QStringLiteral("0"), {150, 22, 80, 18});
  LabelCsng = PlacedLabel(Frame2, QStringLiteral("Current Song"), {240, 4, 120, 16});
  LabelSongCur = PlacedLabel(Frame2, QStringLiteral("No song loaded"), {240, 22, 390, 18});

  connect(ButtonAdd, &KawButton::Click, this, &BacktrackW::ButtonAdd_Click);
  connect(ButtonRemove, &KawButton::Click, this, &BacktrackW::ButtonRemove_Click);
  connect(ListBackGround, &QListWidget::itemClicked, this, &BacktrackW::ListBackGround_Click);
  connect(ListBackGround, &QListWidget::itemDoubleClicked, this, &BacktrackW::ListBackGround_DblClick);
  connect(CommandSvuota, &KawButton::Click, this, &BacktrackW::CommandSvuota_Click);
  connect(cmdShuffle, &KawButton::Click, this, &BacktrackW::cmdShuffle_Click);
  connect(cmdRandom, &KawButton::Click, this, &BacktrackW::cmdRandom_Click);
  connect(CmdLoad, &KawButton::Click, this, &BacktrackW::CmdLoad_Click);
  connect(CmdSave, &KawButton::Click, this, &BacktrackW::CmdSave_Click);
  connect(CmdHide, &KawButton::Click, this, &BacktrackW::CmdHide_Click);
  connect(ButtonStop, &KawButton::Click, this, &BacktrackW::ButtonStop_Click);
  connect(ButtonDownload, &KawButton::Click, this, &BacktrackW::ButtonDownload_Click);
  for (int i = 0; i < 2; ++i) connect(cmdFont[size_t(i)], &KawButton::Click, this, [this, i] { cmdFont_Press(i); });
  connect(CheckAudioSilence, &QCheckBox::clicked, this, [](bool on) { Settings().bksk = on; });
  connect(CheckResume, &QCheckBox::clicked, this, [](bool on) { Settings().Bkresume = on; });
  connect(SliderVol, &CustomSlider::Scroll, this, &BacktrackW::SliderVol_Scroll);
  connect(SliderIN, &CustomSlider::Scroll, this, [this](int16_t) { ShowFadeLabels(); });
  connect(SliderOUT, &CustomSlider::Scroll, this, [this](int16_t) { ShowFadeLabels(); });
  connect(CheckRandomImages, &QCheckBox::clicked, this, &BacktrackW::CheckRandomImages_Click);
  connect(ImgAdd, &KawButton::Click, this, &BacktrackW::ImgAdd_Click);
  connect(ImgRemove, &KawButton::Click, this, &BacktrackW::ImgRemove_Click);

  BacktrackEvents& ev = BacktrackSignals();
  connect(&ev, &BacktrackEvents::SongShown, this, [this](const std::string& text, bool found) {
    LabelSongCur->setText(QString::fromStdString(text));
    QPalette p = LabelSongCur->palette();
    p.setColor(QPalette::WindowText, found ? QColor(255, 192, 128) : QColor(255, 0, 0));
    LabelSongCur->setPalette(p);
  });
  connect(&ev, &BacktrackEvents::LengthShown, this,
          [this](const std::string& text) { TotMillsc->setText(QString::fromStdString(text)); });
  connect(&ev, &BacktrackEvents::TimeShown, this,
          [this](const std::string& text) { labelTime->setText(QString::fromStdString(text)); });
  connect(&ev, &BacktrackEvents::SelectionMoved, this, [this](int32_t index) {
    if (index >= 0 && index < ListBackGround->count()) ListBackGround->setCurrentRow(index);
  });
}

void BacktrackW::ShowSettings() {
  const ProgramSettings& o = Settings();
  cmdRandom->setValue(o.bkrnd ? 1 : 0);
  QFont font = ListBackGround->font();
  font.setPointSize(o.bkfsize > 0 ? o.bkfsize : 10);
  ListBackGround->setFont(font);
  SliderVol->setPos(o.bkvol);
  SliderIN->setPos(o.bkfi);
  SliderOUT->setPos(o.bkfo);
  ShowFadeLabels();
  CheckAudioSilence->setChecked(o.bksk);
  CheckResume->setChecked(o.Bkresume);
  CheckRandomImages->setChecked(o.bkimgrand);
  LabelRandomFolder->setText(QString::fromStdString(o.bkimgfold));
  LabelRandomFolder->setVisible(o.bkimgrand);
  if (o.bkimgrand) {
    const std::vector<std::string> found = Pictures(o.bkimgfold);
    if (!found.empty()) ShowPreview(found.front());
  } else if (FileExists(o.bkgimg2)) {
    ShowPreview(o.bkgimg2);
    // A file that is no picture configures none.
    if (BackImg->pixmap().isNull()) Settings().bkgimg2.clear();
  } else {
    Settings().bkgimg2.clear();
  }
}

void BacktrackW::ShowPreview(const std::string& path) {
  BackImg->setPixmap(path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path)));
}

void BacktrackW::ShowFadeLabels() {
  LabelIN->setText(QString::number(SliderIN->Pos()));
  LabelOUT->setText(QString::number(SliderOUT->Pos()));
  // The next background song reads its fades from these labels.
  Backtrack().FadeInMs = SliderIN->Pos();
  Backtrack().FadeOutMs = SliderOUT->Pos();
}

void BacktrackW::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  BacktrackGraphsTimer().stop();
  BacktrackArmTimer().stop();
  StopBacktrack();
  StoreBacktrackSettings();
  SetBacktrackWindowLoaded(false);
  SaveDefaultBacktrackList();
  SaveOptions();
  UnloadForm(this);
}

void BacktrackW::StoreBacktrackSettings() {
  ProgramSettings& o = Settings();
  o.bkfi = LabelIN->text().toInt();
  o.bkfo = LabelOUT->text().toInt();
  const int step = ComboWaitTime->ListIndex();
  if (step >= 0 && step < kWaitSteps) o.bkgtimewait = WaitStepValue(step);
}

void BacktrackW::RefreshBacktrackList() {
  ListBackGround->clear();
  for (const FileEntry& e : BacktrackList()) ListBackGround->addItem(QString::fromStdString(e.Title));
  LabelSongNum->setText(QString::number(BacktrackList().size()));
  RestoreBacktrackSelection();
}

void BacktrackW::RestoreBacktrackSelection() {
  const int count = ListBackGround->count();
  const int index = BacktrackSelIndex() >= count ? count - 1 : BacktrackSelIndex();
  ListBackGround->setCurrentRow(index);
  BacktrackSelIndex() = index;
}

std::vector<std::string> BacktrackW::ChooseBacktrackFiles() {
  const std::string filter = "File A/V (*.mp3;*.wma;*.wav;*.mp4;*.avi;*.mpg;*.wmv)|"
                             "*.mp3;*.wma;*.wav;*.mp4;*.avi;*.mpg;*.wmv";
  const std::optional<std::vector<std::string>> chosen = FileDialogSlot.Get().ShowOpenFilesDialog(this, filter);
  if (!chosen || chosen->empty()) return {};
  if (chosen->size() == 1) return *chosen;
  // The folder first, then the names in it.
  std::vector<std::string> selection{std::filesystem::path(chosen->front()).parent_path().string()};
  for (const std::string& path : *chosen) selection.push_back(std::filesystem::path(path).filename().string());
  return selection;
}

void BacktrackW::ButtonAdd_Click() {
  const std::vector<std::string> selection = ChooseBacktrackFiles();
  if (selection.empty()) return;
  if (selection.size() == 1)
    AddChosenBacktracks({}, selection.front());
  else
    AddChosenBacktracks(selection, "");
  RefreshBacktrackList();
}

void BacktrackW::ButtonRemove_Click() {
  if (ListBackGround->currentRow() >= 0) {
    RemoveBacktrack(ListBackGround->currentRow());
    RefreshBacktrackList();
  }
  RestoreBacktrackSelection();
}

void BacktrackW::ListBackGround_Click() { BacktrackSelIndex() = ListBackGround->currentRow(); }

void BacktrackW::ListBackGround_DblClick() {
  ListBackGround_Click();
  LoadBacktrack(true);
}

void BacktrackW::CommandSvuota_Click() {
  const InterfaceTextTable& t = InterfaceTexts();
  if (Warn(this, t.GetOr("delete_all_the_songs_shown_now", "Delete all the songs shown now"),
           t.GetOr("warning_title", "Warning!"), DialogBox().YesNo()) == 1) {
    ClearBacktrackList();
    RefreshBacktrackList();
  }
}

void BacktrackW::cmdShuffle_Click() {
  ShuffleBacktrackList();
  RefreshBacktrackList();
}

void BacktrackW::cmdRandom_Click() { Settings().bkrnd = cmdRandom->Value() == 1; }

void BacktrackW::CmdLoad_Click() {
  BacktrackList().clear();
  hide();
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", kListFilter);
  if (chosen && !chosen->empty() && !ReadBacktrackListFile(*chosen)) {
    Warn(this, "* - Invalid file", "", DialogBox().OKOnly());
  }
  show();
  FilterBacktrackList();
  RefreshBacktrackList();
  raise();
}

void BacktrackW::CmdSave_Click() {
  hide();
  const std::optional<std::string> chosen =
      FileDialogSlot.Get().ShowSaveDialog(this, Paths().UserFolderPath + "/My_F10", kListFilter);
  if (chosen && !chosen->empty() && !WriteBacktrackListFile(*chosen)) {
    Warn(this, "File access error.\r\nCannot save : " + *chosen, "", DialogBox().OKOnly());
  }
  show();
  setFocus();
}

void BacktrackW::CmdHide_Click() {
  StoreBacktrackSettings();
  hide();
}

void BacktrackW::ButtonStop_Click() {
  Unload();
  // The player lets go of its file.
  Viz3od().Stop(kBackgroundPlayer);
  Viz3od().ClosePlayer(kBackgroundPlayer);
}

void BacktrackW::ButtonDownload_Click() {
  ButtonDownload->setEnabled(false);
  const BacktrackDownloadResult result = DownloadFreeBacktracks();
  RefreshBacktrackList();
  if (result.code != 0) {
    const InterfaceTextTable& t = InterfaceTexts();
    DialogBox().Query("Error while downloading #" + std::to_string(result.code) + "\r\n" + result.error,
                      "OK", t.GetOr("error_title", "Error!"), 0);
  } else {
    DialogBox().Query(InterfaceTexts().GetOr("operation_completed", "Operation completed!"), "OK", "", 0);
  }
  ButtonDownload->setEnabled(true);
}

void BacktrackW::cmdFont_Press(int index) {
  QFont font = ListBackGround->font();
  const int size = font.pointSize();
  if (index == 0 && size > kFontMin) font.setPointSize(size - kFontStep);
  if (index == 1 && size < kFontMax) font.setPointSize(size + kFontStep);
  ListBackGround->setFont(font);
  Settings().bkfsize = font.pointSize();
}

void BacktrackW::SliderVol_Scroll(int value) {
  SetAudioPlayerVolume(kBackgroundPlayer, int16_t(value), -1);
  Settings().bkvol = int16_t(value);
}

void BacktrackW::SliderFade_DblClick(bool in) {
  (in ? SliderIN : SliderOUT)->setPos(kFadeDefault);
  ShowFadeLabels();
}

void BacktrackW::CheckRandomImages_Click() {
  if (loading_) return;
  const char* title = "Random images from a folder";
  if (CheckRandomImages->isChecked()) {
    Warn(this, "Choose a folder containing images in Gif, Jpg or Bmp format", title, DialogBox().OKOnly());
    const std::string folder = BrowseForFolder(0, this);
    if (folder.empty()) {
      CheckRandomImages->setChecked(false);
    } else {
      const std::vector<std::string> found = Pictures(folder);
      Warn(this, "Total image/s:" + std::to_string(found.size()), title, DialogBox().OKOnly());
      if (found.empty()) {
        CheckRandomImages->setChecked(false);
      } else {
        ShowPreview(found.front());
        LabelRandomFolder->setText(QString::fromStdString(folder));
        LabelRandomFolder->show();
      }
    }
  }
  if (!CheckRandomImages->isChecked()) LabelRandomFolder->hide();
  Settings().bkimgrand = CheckRandomImages->isChecked();
  Settings().bkimgfold = LabelRandomFolder->text().toStdString();
}

void BacktrackW::ImgAdd_Click() {
  const std::string filter = Tx("supported_image_files", "Supported image files") +
                             " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|File BITMAP(*.bmp)|*.bmp|"
                             "File JOINT PHOTOGRAPHIC EXPERTS GROUP (*.jpg)|*.jpg|"
                             "File GRAPHIC INTERCHANGE FORMAT (*.gif)|*.gif|";
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", filter);
  if (!chosen || chosen->empty()) {
    Settings().bkgimg2.clear();
    return;
  }
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(*chosen, ec);
  if (ec || size > kLargestPicture) {
    Warn(this, Tx("image_file_too_large_maximum_size", "Image file too large! \r\n Maximum size allowed 16MB"),
         Tx("warning_title", "Warning!"), DialogBox().OKOnly());
    return;
  }
  ShowPreview(*chosen);
  CheckRandomImages->setChecked(false);
  CheckRandomImages_Click();
  Settings().bkgimg2 = *chosen;
}

void BacktrackW::ImgRemove_Click() {
  ShowPreview("");
  Settings().bkgimg2.clear();
  CheckRandomImages->setChecked(false);
  CheckRandomImages_Click();
  ShowBacktrackPicture(true);
}

void BacktrackW::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (width() <= 320 || height() <= 240) return;
  setUpdatesEnabled(false);
  Frame1->setGeometry(0, 0, width(), kRowHeight);
  const int listHeight = height() - kRowHeight - kStatusHeight;
  ListBackGround->setGeometry(0, kRowHeight, width() - kOptionsWidth, listHeight);
  Frame3->setGeometry(width() - kOptionsWidth, kRowHeight, kOptionsWidth, listHeight);
  Frame2->setGeometry(0, kRowHeight + listHeight, width(), kStatusHeight);
  setUpdatesEnabled(true);
}

void BacktrackW::closeEvent(QCloseEvent* e) {
  e->ignore();
  Unload();
}

bool BacktrackW::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick && (watched == SliderIN || watched == SliderOUT)) {
    SliderFade_DblClick(watched == SliderIN);
    return true;
  }
  if (e->type() == QEvent::FocusIn && watched == SliderVol) RestoreBacktrackSelection();
  if (e->type() == QEvent::KeyPress && watched == ListBackGround) {
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
      ButtonRemove_Click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
