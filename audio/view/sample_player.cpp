/*
 * Builds and runs the sampler panel, where each pad holds a sound, a picture or a text. Choosing a
 * bank loads it into the shared SamplePads array, and the controls are then redrawn from that
 * array. A change made on the panel goes the other way, into the array first and then to the
 * database under the current bank. Sounds are played by the audio control, while pictures and
 * texts go to the main display. The labels have no click signal, so their mouse events arrive
 * through an event filter, which also drags the panel by its title. Showing and hiding start and
 * stop the timer that keeps it inside its parent.
 */
#include "audio/view/sample_player.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "audio/audio_song_state.h"
#include "sampler/pad_playback.h"
#include "sampler/sample_pads.h"
#include "controls/kaw_button.h"
#include "controls/popup_menu.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "midi/midi_events.h"
#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/audio_player.h"
#include "platform/os/open_url.h"
#include "platform/os/special_folders.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songdb/database_path.h"
#include "songdb/song_settings.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"
#include "songs/music_stand.h"

namespace tb {
namespace {

constexpr int kKeepInsideMs = 500;
// Pad i has its row at kPadTop + (i - 1) * kPadRow, so pad 3 starts at 48 + 2 * 24 = 96. The check
// boxes and the lower buttons sit below the last row.
constexpr int kWidth = 330, kTitleHeight = 18, kBankTop = 22, kPadTop = 48, kPadRow = 24;
const QColor kPanelBack(40, 40, 48), kLampOff(64, 64, 64), kLampOn(Qt::red);

// Both filter texts begin with a space because ChoosePadFile puts a label such as "Supported
// files" in front of them. After that, labels and patterns alternate, separated by bars.
const char kPadFilter[] =
    " (*.mp3;*.wav;*.txt;*.rtf;*.bmp;*.jpg;*.gif)|*.mp3;*.wav;*.txt;*.rtf;*.bmp;*.jpg;*.gif|"
    "File AUDIO (*.mp3;*.wav)|*.mp3;*.wav|";
const char kPadFilterRest[] =
    " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|File MP3 (*.mp3)|*.mp3|File TEXT (*.txt)|*.txt|File RTF (*.rtf)|*.rtf|"
    "File BITMAP(*.bmp)|*.bmp|File JOINT PHOTOGRAPHIC EXPERTS GROUP (*.jpg)|*.jpg|"
    "File GRAPHIC INTERCHANGE FORMAT (*.gif)|*.gif|";

// Asks for the focus to go to the main picture after a click on this panel; does nothing while the
// main window is hidden.
void FocusMainWindow() {
  if (Ui().MainWindowVisible) emit midi::Events().FocusRequested(midi::FocusTarget::Picture1);
}

void SetTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

// The parent given to each widget owns it, so neither these helpers nor the panel delete anything.
QLabel* Label(QWidget* parent, const QString& text, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  SetTextColour(l, Qt::white);
  return l;
}

KawButton* Button(QWidget* parent, const QString& caption, QRect at) {
  auto* b = new KawButton(parent);
  b->setCaption(caption);
  b->setGeometry(at);
  return b;
}

QCheckBox* Check(QWidget* parent, const QString& caption, int left, int top) {
  auto* c = new QCheckBox(caption, parent);
  c->setGeometry(left, top, 58, 20);
  SetTextColour(c, Qt::white);
  return c;
}

}  // namespace

QString PadCaption(const std::string& path) {
  // Anything under four characters counts as no file, the same limit that ChoosePadFile applies
  // before it stores a path.
  if (path.size() < 4) return QStringLiteral("No file load");
  return QString::fromStdString(GetFileNameFromPath(path, false));
}

SamplePlayer::SamplePlayer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SamplePlayer1"));
  setAutoFillBackground(true);
  QPalette back = palette();
  back.setColor(QPalette::Window, kPanelBack);
  setPalette(back);
  const int height = kPadTop + kSamplePads * kPadRow + 32;
  setFixedSize(kWidth, height);
  LabelTitle = Label(this, QStringLiteral("             Image / Text / Sampler Bank "), {0, 0, kWidth - 20, kTitleHeight});
  LabelTitle->setAutoFillBackground(true);
  QPalette title = LabelTitle->palette();
  title.setColor(QPalette::Window, QColor(20, 60, 110));
  LabelTitle->setPalette(title);
  LabelTitle->installEventFilter(this);
  LabelClose = Label(this, QStringLiteral("x"), {kWidth - 16, 0, 14, kTitleHeight});
  LabelClose->setAlignment(Qt::AlignCenter);
  LabelClose->installEventFilter(this);
  ShapeSel = new QLabel(this);
  ShapeSel->setStyleSheet(QStringLiteral("border: 2px solid yellow"));
  ShapeSel->hide();
  for (int i = 1; i <= kSamplePads; ++i) {
    // Pads are numbered from 1, in the captions, the arrays and the database calls alike.
    const size_t k = size_t(i);
    // The bank buttons are made in the pad loop. ShowBankButtons reads one for each bank, so there
    // must not be more banks than pads.
    Option1[k] = Button(this, QString::number(i), {4 + (i - 1) * 32, kBankTop, 30, 22});
    Option1[k]->setToggle(true);
    // The number is captured by value because the loop variable is gone when the click comes.
    connect(Option1[k], &KawButton::Click, this, [this, i] { Option1_Click(i); });
    const int top = kPadTop + (i - 1) * kPadRow;
    // The remainder keeps the label to one digit: pad 10 would read "0.".
    Label(this, QStringLiteral("%1.").arg(i % 10), {4, top + 2, 16, 18});
    LabeName[k] = Label(this, QStringLiteral("no - file"), {20, top + 2, 130, 18});
    LabeName[k]->setCursor(Qt::PointingHandCursor);
    LabeName[k]->installEventFilter(this);
    SampleVol[k] = new CustomSlider(this);
    SampleVol[k]->setGeometry(154, top + 3, 90, 16);
    SampleVol[k]->setOrientation(sldHorizontal);
    SampleVol[k]->setMin(0);
    SampleVol[k]->setMax(100);
    // The bytes are those of kPanelBack read as blue, green, red: 0x30 is 48 and 0x28 is 40.
    SampleVol[k]->setBackColor(0x302828);
    SampleVol[k]->setTrackColor(0x909090);
    SampleVol[k]->setTrackThickness(3);
    SampleVol[k]->setTrackFiller(0x50B000);
    SampleVol[k]->setThumbColor(0xD0D0D0);
    connect(SampleVol[k], &CustomSlider::Scroll, this, [this, i](int16_t v) { SampleVol_Scroll(i, v); });
    CheckLoop[k] = Button(this, QStringLiteral("L"), {248, top, 24, 20});
    CheckLoop[k]->setToggle(true);
    connect(CheckLoop[k], &KawButton::Click, this, [this, i] { CheckLoop_Click(i); });
    SamplePlay[k] = Button(this, QStringLiteral("\u25B6"), {276, top, 30, 20});
    connect(SamplePlay[k], &KawButton::Click, this, [this, i] { PressPad(i); });
    SmActive[k] = new QLabel(this);
    SmActive[k]->setGeometry(312, top + 5, 10, 10);
    SmActive[k]->setAutoFillBackground(true);
    SampleImage[k] = new QLabel(this);
    // The picture takes the same place as the volume slider. RefreshPadControls shows one or the
    // other, depending on the kind of pad.
    SampleImage[k]->setGeometry(154, top, 40, 22);
    SampleImage[k]->setScaledContents(true);
    SampleImage[k]->setCursor(Qt::PointingHandCursor);
    SampleImage[k]->installEventFilter(this);
    SampleImage[k]->hide();
    // Needs SmActive[k], so it has to come after the lamp is created.
    DeactiveCH(i);
  }
  const int bottom = kPadTop + kSamplePads * kPadRow + 4;
  CheckFade = Check(this, QStringLiteral("Fade"), 4, bottom);
  CheckAudiocomp = Check(this, QStringLiteral("Comp"), 62, bottom);
  CheckMono = Check(this, QStringLiteral("Mono"), 120, bottom);
  connect(CheckFade, &QCheckBox::toggled, this, [](bool on) {
    FocusMainWindow();
    Settings().smpfade = on;
  });
  connect(CheckAudiocomp, &QCheckBox::toggled, this, [](bool on) {
    FocusMainWindow();
    ApplySampleComp(on);
  });
  connect(CheckMono, &QCheckBox::toggled, this, [](bool on) {
    Settings().SampleMono = on;
    FocusMainWindow();
  });
  AllStop = Button(this, QStringLiteral("Stop"), {180, bottom, 46, 22});
  CmdReset = Button(this, QStringLiteral("Reset"), {230, bottom, 46, 22});
  ButtonDownload = Button(this, QStringLiteral("\u2193"), {280, bottom, 46, 22});
  ButtonDownload->setToolTip(QStringLiteral("Samples"));
  connect(AllStop, &KawButton::Click, this, &SamplePlayer::StopALL);
  connect(CmdReset, &KawButton::Click, this, &SamplePlayer::CmdReset_Click);
  connect(ButtonDownload, &KawButton::Click, this, &SamplePlayer::ButtonDownload_Click);
  // Sets the interval only; showEvent starts the timer and hideEvent stops it.
  RSTimer1.setInterval(kKeepInsideMs);
  connect(&RSTimer1, &QTimer::timeout, this, &SamplePlayer::KeepSamplerInsideParent);
  // The bank number is shared state outside this class. It has to be set before the first show,
  // which loads whatever bank it names.
  CurrentBank() = 1;
}

void SamplePlayer::ShowBankButtons() {
  // The buttons are independent toggles, so each one is set here to leave just the current bank
  // pressed.
  for (int k = 1; k <= kSampleBanks; ++k) Option1[size_t(k)]->setValue(k == CurrentBank() ? 1 : 0);
}

void SamplePlayer::SetLamp(int pad, const QColor& colour) {
  // Pad numbers outside the range are ignored, which also covers ActiveCH and DeactiveCH.
  if (pad < 1 || pad > kSamplePads) return;
  QPalette p = SmActive[size_t(pad)]->palette();
  p.setColor(QPalette::Window, colour);
  SmActive[size_t(pad)]->setPalette(p);
}

void SamplePlayer::ActiveCH(int pad) { SetLamp(pad, kLampOn); }
void SamplePlayer::DeactiveCH(int pad) { SetLamp(pad, kLampOff); }

void SamplePlayer::PLAY(int pad) {
  if (pad < 1 || pad > kSamplePads) return;
  ShapeSel->hide();
  // Clears what an earlier picture or text left behind. SampleImage_Click sets the flag and the
  // frame again if this pad is one of those.
  SamplerDisplayActive() = false;
  if (PadKindOf(SamplePads()[size_t(pad)]) == PadKind::Audio) {
    PressPad(pad);
  } else {
    SampleImage_Click(pad);
  }
}

// Does not check the number itself: PLAY has done so, and the play buttons pass their own.
void SamplePlayer::PressPad(int pad) {
  // A disabled button takes no clicks, so the same pad cannot be started a second time from here
  // while PlayPad is at work.
  SamplePlay[size_t(pad)]->setEnabled(false);
  PlayPad(pad);
  SamplePlay[size_t(pad)]->setEnabled(true);
  // The control tells only a natural end, so the lamp follows the player's own state here.
  if (Viz3od().Status(PadPlayer(pad)) == audioctl::kPlaying) ActiveCH(pad);
}

void SamplePlayer::StopALL() {
  ShapeSel->hide();
  StopAllPads();
  // A forced stop is not reported by the audio control, so the lamps are switched off by hand.
  for (int pad = 1; pad <= kSamplePads; ++pad) DeactiveCH(pad);
}

void SamplePlayer::LOAD_DFSBank() { BANKSET_SMP(CurrentBank()); }

void SamplePlayer::BANKSET_SMP(int bank) {
  // The order matters: the number is set first because the load and the buttons read it, and the
  // pads are loaded before the controls are drawn from them.
  CurrentBank() = static_cast<uint8_t>(bank);
  LoadSampleBank(CurrentBank());
  RefreshPadControls();
  ShowBankButtons();
}

void SamplePlayer::Option1_Click(int bank) {
  BANKSET_SMP(bank);
  FocusMainWindow();
}

void SamplePlayer::RefreshPadControls() {
  const QString textIcon = QString::fromStdString(os::ProgramFolder() + "/res/text.gif");
  for (int i = 1; i <= kSamplePads; ++i) {
    const size_t k = size_t(i);
    const SamplePad& pad = SamplePads()[k];
    const QString caption = PadCaption(pad.FilePath);
    LabeName[k]->setText(caption);
    LabeName[k]->setToolTip(PadHasFile(pad) ? caption : QString());
    // Grey marks a pad whose file is not on the disk, including one whose stored path no longer
    // leads anywhere.
    SetTextColour(LabeName[k], FileExists(pad.FilePath) ? QColor(255, 255, 255) : QColor(128, 128, 128));
    ShapeSel->hide();
    SampleVol[k]->setPos(pad.Volume);
    const PadKind kind = PadKindOf(pad);
    const bool audio = kind == PadKind::Audio;
    // An audio pad shows slider, lamp, play and loop buttons; any other kind shows its picture in
    // their place.
    SampleVol[k]->setVisible(audio);
    SmActive[k]->setVisible(audio);
    SamplePlay[k]->setVisible(audio);
    CheckLoop[k]->setVisible(audio);
    SampleImage[k]->setVisible(!audio);
    if (audio) {
      CheckLoop[k]->setValue(pad.Loop ? 1 : 0);
      continue;
    }
    // A picture that cannot be read leaves the image as it was.
    const QPixmap picture(kind == PadKind::Text ? textIcon : QString::fromStdString(pad.FilePath));
    if (!picture.isNull()) SampleImage[k]->setPixmap(picture);
  }
}

void SamplePlayer::SampleImage_Click(int pad) {
  const SamplePad& p = SamplePads()[size_t(pad)];
  const PadKind kind = PadKindOf(p);
  if (kind == PadKind::Text) ShowLeggioText(p.FilePath);
  // A picture does not replace the background while a video plays, and a file that is gone is
  // passed over. The pad is still framed as selected in both cases.
  if (kind == PadKind::Picture && !CurrentSongSettings().VideoPlays && FileExists(p.FilePath)) {
    DocumentSongs().SongPicturePath = p.FilePath;
    SetMainBackground(true);
  }
  if (kind != PadKind::Audio) {
    const QLabel* image = SampleImage[size_t(pad)];
    // The frame stands out by two pixels at the sides and one above and below: an image 40 by 22
    // at x 154 gets a frame 44 by 24 at x 152. It is raised because widgets created later would
    // otherwise cover it.
    ShapeSel->setGeometry(image->x() - 2, image->y() - 1, image->width() + 4, image->height() + 2);
    ShapeSel->show();
    ShapeSel->raise();
    SamplerDisplayActive() = true;
  }
  SetMainBackground(false);
  ResetKaraokeScreen();
}

void SamplePlayer::CheckLoop_Click(int pad) {
  // While a bank is loading, a change of the button is not the user's, so it must not be written
  // back to the pad.
  if (!BankLoading()) {
    SamplePads()[size_t(pad)].Loop = CheckLoop[size_t(pad)]->Value() != 0;
    SaveSamplePad(CurrentBank(), static_cast<uint8_t>(pad));
  }
  FocusMainWindow();
}

void SamplePlayer::SampleVol_Scroll(int pad, int value) {
  // The slider runs from 0 to 100, so the value fits into eight bits. The pad is updated before
  // the save, which is given just the bank and pad numbers, and every scroll step saves again.
  SamplePads()[size_t(pad)].Volume = static_cast<uint8_t>(value);
  SaveSamplePad(CurrentBank(), static_cast<uint8_t>(pad));
  ApplyPadVolume(pad);
}

void SamplePlayer::LabeName_Click(int pad) {
  PopupMenuReset();
  PopupMenuAddItem(QStringLiteral("<--"), {}, false, true, false);
  PopupMenuAddItem(QStringLiteral("Load File"), {}, false, true, false);
  PopupMenuAddItem(QStringLiteral("Delete from the database"), {}, false, true, false);
  // The menu counts its entries from 1. After the subtraction 1 is loading and 2 is deleting, and
  // other values do nothing.
  const int32_t chosen = PopupMenuShow(this) - 1;  // "<--" is entry 0
  // A reference into the shared array, so the path that ChoosePadFile stores is visible through p
  // straight away.
  SamplePad& p = SamplePads()[size_t(pad)];
  if (chosen == 1) {
    ChoosePadFile(pad);
    RefreshPadControls();
    // The last three letters decide, in any case: "beat.Mp3" gives "MP3". After a cancelled choice
    // the old path is still there, and an audio pad loads it once more.
    const QString kind = QString::fromStdString(p.FilePath).right(3).toUpper();
    if (kind == QLatin1String("WAV") || kind == QLatin1String("MP3")) Viz3od().LoadInBackground(PadPlayer(pad), p.FilePath);
  } else if (chosen == 2) {
    const std::string text = "Remove '" + GetFileNameFromPath(p.FilePath, false) + " from the database?";
    if (DialogBox().QueryEx(this, text, "Warning!", DialogBox().YesNo(), 0, false) != 1) return;
    ResetSamplesTable(CurrentBank(), pad);
    // The pad in memory is a second copy of the table's entry, so the path is cleared here as
    // well.
    p.FilePath.clear();
    LabeName[size_t(pad)]->setText(PadCaption(p.FilePath));
    LabeName[size_t(pad)]->setToolTip(QString());
  }
}

void SamplePlayer::ChoosePadFile(int pad) {
  std::string filter = "Supported files";
  filter.append(kPadFilter).append("Supported image files").append(kPadFilterRest);
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", filter);
  // A cancelled dialog and an empty name both leave the pad as it was.
  if (!chosen || chosen->empty()) return;
  // A name with an apostrophe is turned down with a message before anything is stored.
  if (chosen->find('\'') != std::string::npos) {
    DialogBox().Query("Superscript character ('), invalid in file name. Rename the file first", DialogBox().OKOnly(),
                      "Error!", 0);
    return;
  }
  if (chosen->size() < 4) return;
  // Comes before the save, since SaveSamplePad receives no path.
  SamplePads()[size_t(pad)].FilePath = *chosen;
  SaveSamplePad(CurrentBank(), static_cast<uint8_t>(pad));
}

void SamplePlayer::CmdReset_Click() {
  if (DialogBox().QueryEx(this,
                          "Reset all banks of samples? \r\n Entries will be deleted from the database but not physically",
                          "Warning!", DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  // Here -1 takes the place of a bank and a pad number and covers them all, as the question
  // announced. Loading bank 1 afterwards brings the array and the controls in line with the
  // emptied table.
  ResetSamplesTable(-1, -1);
  BANKSET_SMP(1);
}

void SamplePlayer::ButtonDownload_Click() {
  // The address is joined without a separator, so VendorSite has to end in a slash.
  os::OpenUrl(Settings().OnlineAddresses.VendorSite + "download/wave_samples.zip");
}

void SamplePlayer::LabelClose_Click() {
  SaveOptions();
  emit midi::Events().FocusRequested(midi::FocusTarget::MSfilesgrid);
  hide();
}

void SamplePlayer::LabelTitle_DblClick() {
  // home_ is the position found at the first show. With aligned_ set, the timer leaves the panel
  // there until it is dragged again.
  move(home_);
  aligned_ = true;
}

void SamplePlayer::KeepSamplerInsideParent() {
  // A held mouse button means a drag may be under way, and moving the panel then would pull it
  // from under the pointer.
  if (QApplication::mouseButtons() != Qt::NoButton || aligned_ || !parentWidget()) return;
  const QSize outer = parentWidget()->size();
  // The left and top edges win over the right and bottom ones on a panel larger than its parent.
  const int left = std::max(0, x()), top = std::max(0, y());
  // Positions are relative to the parent. In a parent 800 wide, a panel at 600 would end at 930,
  // so it moves to 800 - 330 = 470; one at -20 moves to 0.
  move(left + width() > outer.width() ? outer.width() - width() : left,
       top + height() > outer.height() ? outer.height() - height() : top);
}

void SamplePlayer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The sampler does not stay open while a multitrack song is loaded. It hides itself again before
  // a bank is loaded or the timer started.
  if (AudioState().MultitrackLoaded) {
    hide();
    SamplerVisible() = false;
    return;
  }
  ShowBankButtons();
  SamplerVisible() = true;
  const ProgramSettings& o = Settings();
  // A check box that changes state here runs its toggled handler just as a click would, so the
  // setting is written back with the value it already has.
  CheckAudiocomp->setChecked(o.SampleComp);
  CheckMono->setChecked(o.SampleMono);
  CheckFade->setChecked(o.smpfade);
  // The bank is loaded at the first show and not in the constructor. Later shows keep the pads and
  // the position as they are.
  if (!shownOnce_) {
    shownOnce_ = true;
    LOAD_DFSBank();
    home_ = pos();
    aligned_ = true;
  }
  RSTimer1.start();
}

void SamplePlayer::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  SamplerVisible() = false;
  // With a multitrack song loaded, hiding the panel stops no players.
  if (!AudioState().MultitrackLoaded) StopALL();
  ResetKaraokeScreen();
  RSTimer1.stop();
}

bool SamplePlayer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == LabelTitle) {
      if (mouse->button() == Qt::LeftButton) {
        // Screen coordinates are used because the label moves along with the panel, which would
        // shift local ones during the drag.
        dragStart_ = mouse->globalPosition().toPoint();
        dragStartPos_ = pos();
      }
      raise();
    } else if (watched == LabelClose) {
      LabelClose_Click();
    }
    for (int i = 1; i <= kSamplePads; ++i) {
      if (watched == LabeName[size_t(i)]) LabeName_Click(i);
      if (watched == SampleImage[size_t(i)]) SampleImage_Click(i);
    }
  } else if (type == QEvent::MouseMove && watched == LabelTitle) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->buttons() & Qt::LeftButton) {
      // The offset is taken from the start of the drag, so rounding cannot add up: a panel at (40,
      // 60), pressed at (500, 300) and dragged to (520, 290), goes to (60, 50).
      move(dragStartPos_ + (mouse->globalPosition().toPoint() - dragStart_));
      // Puts the panel back under the timer's care, which pulls it inside the parent once the
      // button is released.
      aligned_ = false;
    }
  } else if (type == QEvent::MouseButtonDblClick && watched == LabelTitle) {
    LabelTitle_DblClick();
  }
  // The event is passed on as well, so the labels still handle it in their usual way.
  return QWidget::eventFilter(watched, event);
}

}  // namespace tb
