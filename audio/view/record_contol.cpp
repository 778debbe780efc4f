/*
 * Records a sound input to a WAV file while the current song plays, and offers a meter test that
 * takes the same route into a throwaway file. The recorder passes each captured buffer to
 * clsRecorder_GotData, which keeps a copy for the meters and hands it to the encoder; a timer
 * turns the copy into two peak bars. A start opens the encoder before the recorder, and a stop
 * ends the recorder before the encoder, so the file is open for as long as buffers are being
 * captured. A finished recording can be stored in the database as the current song's media, while
 * an aborted one is deleted.
 */
#include "audio/view/record_contol.h"

#include <QComboBox>
#include <QHideEvent>
#include <QInputDialog>
#include <QShowEvent>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/os/special_folders.h"
#include "songdb/database_controls.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

using forms::Twips;

// The encoder and the recorder are both started with this rate and channel count. They must agree,
// or the file would play back at the wrong speed.
constexpr int32_t kRate = 44100;
constexpr int16_t kChannels = 2;
// The slider holds a tenth of the mixer volume: 6553 stands for 65530, which wouldn't fit the
// int16_t that sldVol_Scroll receives.
constexpr int kVolumeTop = 6553;
constexpr int kRecordingLeft = -663;  // twips: the panel moves aside while it records

// The chooser of the output format, over the formats the encoder can make.
class FormatChooser : public audioctl::FormatChooserView {
 public:
  explicit FormatChooser(QWidget* owner) : owner_(owner) {}
  std::optional<int> Choose(const std::vector<audioctl::ChoosableFormat>& offered, const std::string& title) override {
    QStringList items;
    for (const auto& f : offered) items << QString::fromStdString(f.formatTag + " - " + f.formatId);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(owner_, QString::fromStdString(title), QStringLiteral("Format:"),
                                                 items, 0, false, &ok);
    if (!ok) return std::nullopt;
    // The list can't be edited, so the text is one of the items and its index is also the index in
    // offered. Of two formats with the same text, the first is taken.
    return static_cast<int>(items.indexOf(chosen));
  }

 private:
  QWidget* owner_;
};

// The error_code overload doesn't throw on a failed removal, and a missing file counts as nothing
// to do.
void DeleteQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

// Slashes and NUL characters turn into underscores before the leading dots go: "../AC/DC" becomes
// ".._AC_DC" and then "_AC_DC". A title that is empty or made of dots alone ends up as
// "recording".
std::string RecordingFilePath(const std::string& folder, const std::string& title) {
  std::string name;
  for (char c : title) name += (c == '/' || c == '\0') ? '_' : c;
  // Never a hidden file, the folder itself or its parent.
  name.erase(0, name.find_first_not_of('.'));
  if (name.empty()) name = "recording";
  return folder + "/" + name + ".wav";
}

// The meter test records here, away from the user's chosen file; hideEvent deletes it.
std::string RecordContol::MeterTestPath() { return os::ProgramDataFolder() + "/meter_test.tmp"; }

RecordContol::RecordContol(QWidget* host, RecordPanelHost& mainWindow, audio::CaptureSystem& capture)
    : QWidget(host), host_(mainWindow) {
  setObjectName(QStringLiteral("RecordContol1"));
  setAutoFillBackground(true);
  resize(Twips(8400), Twips(3300));

  frmInp = new QGroupBox(QStringLiteral("Input"), this);
  frmInp->setGeometry(Twips(120), Twips(60), Twips(4000), Twips(1800));
  lblDev = new QLabel(QStringLiteral("Device:"), frmInp);
  lblDev->setGeometry(Twips(120), Twips(330), Twips(800), Twips(285));
  cboDev = new UComboBox(frmInp);
  cboDev->setGeometry(Twips(960), Twips(300), Twips(2900), Twips(315));
  lblLine = new QLabel(QStringLiteral("Line:"), frmInp);
  lblLine->setGeometry(Twips(120), Twips(780), Twips(800), Twips(285));
  cboRecLine = new UComboBox(frmInp);
  cboRecLine->setGeometry(Twips(960), Twips(750), Twips(2900), Twips(315));
  lblVol = new QLabel(QStringLiteral("Volume:"), frmInp);
  lblVol->setGeometry(Twips(120), Twips(1260), Twips(800), Twips(285));
  sldVol = new CustomSlider(frmInp);
  sldVol->setGeometry(Twips(960), Twips(1230), Twips(2200), Twips(315));
  sldVol->setMin(0);
  sldVol->setMax(kVolumeTop);
  sldVol->setPos(kVolumeTop);
  lblVolPer = new QLabel(QStringLiteral("100%"), frmInp);
  lblVolPer->setGeometry(Twips(3240), Twips(1260), Twips(700), Twips(285));

  frmOut = new QGroupBox(QStringLiteral("Output"), this);
  frmOut->setGeometry(Twips(4240), Twips(60), Twips(4040), Twips(1800));
  lblWAVFmt = new QLabel(QStringLiteral("WAV Format:"), frmOut);
  lblWAVFmt->setGeometry(Twips(120), Twips(330), Twips(1100), Twips(285));
  txtWAVFmt = new QLineEdit(frmOut);
  txtWAVFmt->setReadOnly(true);
  txtWAVFmt->setGeometry(Twips(1260), Twips(300), Twips(2200), Twips(315));
  cmdSelFmt = new QPushButton(QStringLiteral("..."), frmOut);
  cmdSelFmt->setGeometry(Twips(3520), Twips(300), Twips(400), Twips(315));
  Label1 = new QLabel(QStringLiteral("Filename :"), frmOut);
  Label1->setGeometry(Twips(120), Twips(780), Twips(1100), Twips(285));
  txtFile = new QLineEdit(frmOut);
  txtFile->setGeometry(Twips(1260), Twips(750), Twips(2200), Twips(315));
  cmdBrowse = new QPushButton(QStringLiteral("..."), frmOut);
  cmdBrowse->setGeometry(Twips(3520), Twips(750), Twips(400), Twips(315));

  ProgressControlRecL = new ExProgressBar(this);
  ProgressControlRecL->setGeometry(Twips(120), Twips(1980), Twips(8160), Twips(180));
  ProgressControlRecR = new ExProgressBar(this);
  ProgressControlRecR->setGeometry(Twips(120), Twips(2220), Twips(8160), Twips(180));
  for (ExProgressBar* bar : {ProgressControlRecL, ProgressControlRecR}) {
    bar->setMin(0);
    bar->setMax(100);
    bar->setValue(0);
  }

  CmdDO = new QPushButton(QStringLiteral("Start record"), this);
  CmdDO->setGeometry(Twips(120), Twips(2580), Twips(2000), Twips(495));
  Check1 = new QPushButton(QStringLiteral("Start Test"), this);
  Check1->setGeometry(Twips(2240), Twips(2580), Twips(2000), Twips(495));
  CmdClose = new QPushButton(QString::fromStdString(Tx("abort", "Abort")), this);
  CmdClose->setGeometry(Twips(6280), Twips(2580), Twips(2000), Twips(495));
  LabelInRecord = new QLabel(QStringLiteral("IN RECORDING!!"), this);
  LabelInRecord->setGeometry(Twips(4360), Twips(2640), Twips(1800), Twips(375));
  LabelInRecord->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  LabelInRecord->hide();

  tmrVis = new QTimer(this);
  tmrVis->setInterval(25);

  connect(cboDev, &UComboBox::Click, this, &RecordContol::cboDev_Click);
  connect(cboRecLine, &UComboBox::Click, this, &RecordContol::cboRecLine_Click);
  connect(sldVol, &CustomSlider::Scroll, this, &RecordContol::sldVol_Scroll);
  connect(cmdSelFmt, &QPushButton::clicked, this, &RecordContol::cmdSelFmt_Click);
  connect(cmdBrowse, &QPushButton::clicked, this, &RecordContol::cmdBrowse_Click);
  connect(Check1, &QPushButton::clicked, this, &RecordContol::Check1_Click);
  connect(CmdDO, &QPushButton::clicked, this, &RecordContol::CmdDO_Click);
  connect(CmdClose, &QPushButton::clicked, this, &RecordContol::CmdClose_Click);
  connect(tmrVis, &QTimer::timeout, this, &RecordContol::tmrVis_Timer);

  // The recorder is given forms::PostToUi for running its functions on the UI side, which matters
  // because GotData can end the recording, change widgets and open a message box.
  clsRecorder = std::make_unique<audio::WaveInRecorder>(capture, [](std::function<void()> fn) {
    forms::PostToUi(std::move(fn));
  });
  clsRecorder->GotData = [this](int16_t* buffer, int32_t bytes) { clsRecorder_GotData(buffer, bytes); };
  encoder_ = std::make_unique<audioctl::EncoderWAV>();
  // The default chooser; SetFormatChooser can replace it.
  formatChooser_ = std::make_unique<FormatChooser>(this);
  ShowFormat();
  cboDev->CLEAR();
  for (int i = 0; i < clsRecorder->DeviceCount(); ++i) cboDev->AddItem(QString::fromStdString(clsRecorder->DeviceName(i)));
  cboDev->InnerList->setCurrentIndex(-1);  // listed, not chosen: the first showing chooses
  hide();
}

RecordContol::~RecordContol() {
  // The main window is going too: the recording is finished without asking anything.
  clsRecorder->StopRecord();
  encoder_->Encoder_EncoderClose();
  // The recorder goes first, because its GotData callback reaches into encoder_.
  clsRecorder.reset();
  encoder_.reset();
}

// Takes ownership of the chooser. It must not be null, since cmdSelFmt_Click dereferences it
// unchecked.
void RecordContol::SetFormatChooser(std::unique_ptr<audioctl::FormatChooserView> chooser) {
  formatChooser_ = std::move(chooser);
}

void RecordContol::ShowFormat() {
  txtWAVFmt->setText(QString::fromStdString(encoder_->FormatTag() + " - " + encoder_->FormatID()));
}

void RecordContol::Message(const std::string& text) { DialogBox().Query(text, DialogBox().OKOnly(), "", 0); }

std::string RecordContol::OutputPath() const { return txtFile->text().toStdString(); }

// The offset counts from the home position, not from where the panel stands now, so 0 brings it
// back and repeated calls don't add up.
void RecordContol::MoveLeftEdge(int twips) { move(homeLeft_ + Twips(twips), y()); }

void RecordContol::RECORD_FILENAME(const std::string& path) { txtFile->setText(QString::fromStdString(path)); }

void RecordContol::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  homeLeft_ = 0;
  move(0, y());
  LabelInRecord->hide();
  ProgressControlRecL->setValue(0);
  ProgressControlRecR->setValue(0);
  Check1->setText(QStringLiteral("Start Test"));
  CmdClose->setText(QString::fromStdString(Tx("abort", "Abort")));
  CmdDO->setText(QStringLiteral("Start record"));
  cboRecLine->setText(QStringLiteral("-"));
  // Chooses the first device only while none is chosen, so a device picked earlier survives hiding
  // and showing again.
  if (cboDev->ListCount() > 0 && cboDev->ListIndex() < 0) cboDev->setListIndex(0);
  const std::string path = OutputPath();
  if (!path.empty() && FileExists(path)) {
    const std::string text = Tx("file_already_exists_overwrite_the_file", "File already exists, overwrite the file?") +
                             "\r\n'" + path + "'";
    // Answer 2 is No: the name is cleared and a new one is asked for. If that dialog is cancelled
    // too, the field stays empty and OpenEncoder refuses the start.
    if (DialogBox().QueryEx(MainWindow(), text, Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0,
                            false) == 2) {
      txtFile->clear();
      cmdBrowse_Click();
    }
  }
  tmrVis->start();
  AudioPanels().RecordPanelShown = true;
}

void RecordContol::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  // Removes what a meter test left behind; without a test there is no file, and the call does
  // nothing.
  DeleteQuietly(MeterTestPath());
  host_.EnableBottomControls();
  tmrVis->stop();
  AudioPanels().RecordPanelShown = false;
}

void RecordContol::cboDev_Click() {
  cboRecLine->CLEAR();
  // The lines of the previous device are already gone at this point, so a device that can't be
  // selected leaves an empty list.
  if (!clsRecorder->SelectDevice(cboDev->ListIndex())) {
    Message("Couldn't select device!");
    return;
  }
  cboRecLine->CLEAR();
  for (int i = 0; i < clsRecorder->MixerLineCount(); ++i) {
    cboRecLine->AddItem(QString::fromStdString(clsRecorder->MixerLineName(i)));
  }
  cboRecLine->setListIndex(clsRecorder->SelectedMixerLine());
}

void RecordContol::cboRecLine_Click() {
  if (!clsRecorder->SelectMixerLine(cboRecLine->ListIndex())) Message("Couldn't select mixer line!");
  // The mixer's volume is brought to the slider's scale, a tenth of it. The handler is then called
  // directly to refresh the percentage; it also writes the rounded value back: 65535 gives 6553
  // and returns as 65530.
  sldVol->setPos(static_cast<int32_t>(clsRecorder->MixerLineVolume() / 10));
  sldVol_Scroll(static_cast<int16_t>(sldVol->Pos()));
}

// Multiplies by ten for the mixer and shows a percentage rounded down: 3276 sets 32760 and reads
// 49%.
void RecordContol::sldVol_Scroll(int16_t Value) {
  clsRecorder->SetMixerLineVolume(static_cast<uint32_t>(int32_t(Value) * 10));
  lblVolPer->setText(QString::number(int32_t(Value) * 100 / sldVol->Max()) + QStringLiteral("%"));
}

void RecordContol::cmdSelFmt_Click() {
  encoder_->SelectFormat(kRate, kChannels, *formatChooser_, "Select output format");
  ShowFormat();
}

void RecordContol::cmdBrowse_Click() {
  if (!FileDialogSlot.Registered()) return;
  const std::string e = "*." + encoder_->Encoder_Extension();
  std::string filter = encoder_->Encoder_Description();
  // Builds the filter as description, pattern in brackets, a bar, and the pattern again.
  filter.append(" (").append(e).append(")|").append(e);
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowSaveDialog(this, "", filter);
  if (!chosen || chosen->empty()) return;
  std::string name = *chosen;
  // Compares the last four characters regardless of case: "Take.WAV" stays, "take" becomes
  // "take.wav" and "take.mp3" becomes "take.mp3.wav".
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  if (tail != ".wav") name += ".wav";
  // Asked after the ending is added, so the check is on the name that will really be written.
  // Anything but 1, Yes, leaves the field as it was.
  if (FileExists(name) &&
      DialogBox().Query(Tx("file_already_exists_overwrite_the_file", "File already exists, overwrite the file?"),
                        DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0) != 1) {
    return;
  }
  txtFile->setText(QString::fromStdString(name));
}

// Checks the name and the device before touching the disk, so these refusals create no file. The
// name check reads the text field and not path, so a meter test needs an output name too.
bool RecordContol::OpenEncoder(const std::string& path) {
  if (OutputPath().empty()) {
    Message("Output file missing!");
    return false;
  }
  if (clsRecorder->SelectedDevice() < 0) {
    Message("No device selected!");
    return false;
  }
  if (encoder_->Encoder_EncoderInit(kRate, kChannels, path) != audioctl::EncoderWAV::kOk) {
    Message("Could not init the encoder!");
    // Closes the encoder after a failed init as well, so the next attempt starts from a closed
    // one.
    encoder_->Encoder_EncoderClose();
    return false;
  }
  return true;
}

// For a start where the encoder opened but the recorder did not. The file is closed before it is
// deleted.
void RecordContol::AbandonStart(const std::string& path) {
  Message("Could not start recording!");
  encoder_->Encoder_EncoderClose();
  DeleteQuietly(path);
}

// Starts or stops the meter test, depending on whether the recorder runs. The button is hidden
// meanwhile, so it can't be clicked again while a message is open.
void RecordContol::Check1_Click() {
  Check1->hide();
  if (!clsRecorder->IsRecording()) {
    if (OpenEncoder(MeterTestPath())) {
      if (clsRecorder->StartRecord(kRate, kChannels)) {
        // With both other buttons off, this test has to be ended by its own button, and a real
        // recording can't be started or aborted on top of it.
        CmdDO->setEnabled(false);
        CmdClose->setEnabled(false);
        Check1->setText(QStringLiteral("Stop test"));
        CmdDO->setText(QStringLiteral("Start record"));
      } else {
        AbandonStart(MeterTestPath());
      }
    }
  } else {
    if (!clsRecorder->StopRecord()) Message("Could not stop recording!");
    encoder_->Encoder_EncoderClose();
    CmdDO->setEnabled(true);
    CmdClose->setEnabled(true);
    Check1->setText(QStringLiteral("Start test"));
    CmdDO->setText(QStringLiteral("Start record"));
  }
  Check1->show();
}

// One button for both directions: a running recorder means stop, otherwise start.
// clsRecorder_GotData also calls this to stop after a write error.
void RecordContol::CmdDO_Click() {
  if (clsRecorder->IsRecording()) {
    CmdDO->setText(QStringLiteral("Start record"));
    STOP_RECORD();
    Check1->setEnabled(true);
    MoveLeftEdge(0);
    LabelInRecord->hide();
    return;
  }
  const std::string path = OutputPath();
  // Opened before the song is touched, so a missing name or device leaves the playback and the
  // booked song as they are.
  if (!OpenEncoder(path)) return;
  CmdDO->hide();
  host_.ClearNextSong();
  // The song starts first and the recorder after it; if the recorder then fails, the song is
  // stopped again and the new file deleted.
  host_.PlayFromBeginning();
  CmdDO->show();
  if (!clsRecorder->StartRecord(kRate, kChannels)) {
    AbandonStart(path);
    host_.StopSong();
    return;
  }
  CmdDO->setText(QStringLiteral("Stop record"));
  Check1->setEnabled(false);
  frmOut->setEnabled(false);
  frmInp->setEnabled(false);
  // Set for a real recording only, never for the meter test. CmdClose_Click relies on it to know
  // whether there is something to abort.
  inRecording_ = true;
  MoveLeftEdge(kRecordingLeft);
  LabelInRecord->show();
}

// Ends a recording that is to be kept. The encoder is closed before the file is looked at or
// offered as the song's media, and the input and output frames, locked since the start, open
// again.
void RecordContol::STOP_RECORD() {
  if (!clsRecorder->StopRecord()) Message("Could not stop recording!");
  encoder_->Encoder_EncoderClose();
  CmdDO->setText(QStringLiteral("Start record"));
  frmOut->setEnabled(true);
  frmInp->setEnabled(true);
  Viz3od().ClosePlayer(kSecondTrackPlayer);
  inRecording_ = false;
  host_.StopSong();
  const std::string path = OutputPath();
  // A file that could not be put in place is no song's media.
  if (CurrentSongSlot().Id != 0 && FileExists(path) && AskAboutTheSongsMedia(path)) return;
  // Reached when no song is current, the file isn't there, or the user declined the match. After a
  // Yes, AskAboutTheSongsMedia has already hidden the panel.
  DialogBox().Query("File saved in " + path, DialogBox().OKOnly(), Tx("info_title", "Info"), 0);
  hide();
}

// Returns true when the user says Yes, which tells STOP_RECORD to skip its own closing message.
// The wording depends on whether the song already has linked media, whose path is then shown.
bool RecordContol::AskAboutTheSongsMedia(const std::string& path) {
  const std::string& media = CurrentSongSettings().LinkedMedia;
  const std::string question =
      media.empty() ? Tx("match_the_registered_file_to_the", "Match the registered file to the song? (average insertion in database)")
                    : Tx("replace_the_matched_file_on_average", "Replace the matched file on average with the recorded file? Current file:") +
                          media;
  if (DialogBox().Query(question, DialogBox().YesNo(), Tx("info_title", "Info"), 0) != 1) return false;
  dao::DataControl& data = DbControls().MainwData1;
  if (std::shared_ptr<dao::Database> db = data.GetDatabase()) {
    // The path is bound as a parameter, so a quote in a file name can't break the statement.
    db->Execute("UPDATE Songs SET Media = ?1 WHERE ID = ?2", {dao::Value(path), dao::Value(int64_t(CurrentSongSlot().Id))});
    data.Refresh();
  }
  hide();
  return true;
}

void RecordContol::clsRecorder_GotData(int16_t* intBuffer, int32_t lngLen) {
  // The length is in bytes and a sample takes two, so 4 bytes give one left and one right sample.
  // A negative length counts as empty.
  meter_.assign(intBuffer, intBuffer + std::max(0, lngLen) / 2);
  if (!encoder_ || !encoder_->Running()) return;
  int32_t used = 0;
  // The check that the recorder is running matters because CmdDO_Click toggles: with the recorder
  // already stopped, it would start a new recording instead of ending this one.
  if (encoder_->Encoder_Encode(meter_.data(), lngLen, &used) == audioctl::EncoderWAV::kWriteFailed &&
      clsRecorder->IsRecording()) {
    CmdDO_Click();
    Message("Write error (no disk space left?)!");
  }
}

void RecordContol::tmrVis_Timer() {
  if (!clsRecorder->IsRecording()) return;
  int32_t left = 0, right = 0;
  for (size_t i = 0; i < meter_.size(); ++i) {
    // Samples alternate between the channels, even indexes left and odd ones right. Each tick
    // shows the peak of the latest buffer alone.
    int32_t& peak = i % 2 == 0 ? left : right;
    peak = std::max(peak, std::abs(int32_t(meter_[i])));
  }
  // Scales a 16-bit peak to the bar: 32767 / 328 gives 99, and even the largest magnitude, 32768,
  // stays below the maximum of 100.
  ProgressControlRecL->setValue(left / 328);
  ProgressControlRecR->setValue(right / 328);
}

// Aborts a real recording and throws its file away, without the question about the song's media
// that STOP_RECORD asks. With none running it just hides the panel. The shifted position isn't
// undone here; the next showEvent moves the panel back to 0.
void RecordContol::CmdClose_Click() {
  if (inRecording_) {
    LabelInRecord->hide();
    DialogBox().QueryEx(MainWindow(), "Record Aborted", Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0,
                        false);
    if (!clsRecorder->StopRecord()) {
      DialogBox().QueryEx(MainWindow(), "Could not stop recording!", Tx("error_title", "Error!"),
                          DialogBox().OKOnly(), 0, false);
    }
    encoder_->Encoder_EncoderClose();
    CmdDO->setText(QStringLiteral("Start record"));
    frmOut->setEnabled(true);
    frmInp->setEnabled(true);
    inRecording_ = false;
    Check1->setEnabled(true);
    host_.StopSong();
    Viz3od().ClosePlayer(kSecondTrackPlayer);
    // Has to follow the closing of the encoder, which until then holds the file open.
    DeleteQuietly(OutputPath());
  }
  hide();
}

}  // namespace tb
