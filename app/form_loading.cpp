#include "app/form_loading.h"

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <thread>
#include <utility>

#include "app/mainw/mainw.h"
#include "app/mainw/window_look.h"
#include "controls/window_helpers.h"
#include "core/shell_state.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "audio/audio_engine_setup.h"
#include "audio/dj/mixing_presets.h"
#include "audio/synth_engine.h"
#include "controls/window_effects.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "karaoke/karaoke_surface.h"
#include "midi/output_router.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "midi/xf_chords.h"
#include "platform/audio/rtaudio_library.h"
#include "platform/forms/forms.h"
#include "platform/midi/rtmidi_library.h"
#include "platform/os/special_folders.h"
#include "platform/synth/fluid_library.h"
#include "platform/synth/tse_library.h"
#include "settings/default_settings.h"
#include "settings/interface_pictures.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songdb/drum_note_map.h"
#include "songdb/database_path.h"
#include "songdb/schema_upgrade.h"
#include "songdb/song_search_index.h"
#include "songdb/song_tables.h"
#include "songs/set_list_names.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

constexpr uint32_t kBackColor = 789774;  // RGB 14, 13, 12
constexpr int kForwardTimeoutMs = 900;
constexpr int kFadeStepMs = 25;
// Each painting of a caption waits for the display server to take the last one, some
// milliseconds on a busy machine: a caption is painted at most once a frame, the others wait
// for the next painting, as no eye reads them faster.
constexpr int kCaptionFrameMs = 16;

// The loading window stands under the main window until that has painted, and goes a few
// frames later. Hidden before the main window's map, its unmanaging came first in the window
// manager's queue and held the map back; ended at the paint, its end held back the answer to
// the input that came with the paint. A main window that never paints lets it go after a second.
constexpr int kStandAfterPaintMs = 50;
constexpr int kLongestStandAfterLoadMs = 1000;

// The text colour through the palette: a style sheet would give each label a style of its own
// to make before the window shows.
QLabel* MakeLabel(QWidget* parent, const QString& caption, QRect place) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(place);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, QColor(0xd0, 0xd0, 0xd0));
  label->setPalette(pal);
  return label;
}

}  // namespace

RunningProgram::RunningProgram() = default;
RunningProgram::~RunningProgram() = default;

FormLoading::FormLoading(QWidget* parent)
    : QWidget(parent),
      // The logo is the longest work before the window shows: it is decoded, and made ready
      // for the screen, while the window is made, the instance claimed and the user folders
      // made; it is wanted only when the window shows. The main window shows the same logo:
      // it is read once, for both.
      logo_(std::async(std::launch::async, [] {
        InterfacePicture& logo = InterfacePictures().logSynth;
        logo.ReadAtFirstUse(os::ProgramFolder() + "/res/logSynth.rsc");
        return logo.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      }).share()),
      // The main window's menu bar takes a standard icon of the style, whose reading loads
      // every image plug-in of Qt: they are loaded here, off the window's thread, while the
      // window fades in. Mapped beside the making and showing of this window, their libraries
      // took processor time and the process's memory map from the window's thread: they wait
      // for the window shown, or gone unshown.
      imagePlugins_(std::async(std::launch::async, [shown = shown_.get_future()] {
        shown.wait();
        QImageReader::supportedImageFormats();
      })) {
  setWindowTitle(QStringLiteral("Loading Tamboro"));
  setWindowFlag(Qt::FramelessWindowHint);
  setFixedSize(560, 410);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, forms::Bgr(kBackColor));
  setPalette(pal);

  ImageLogo = new QLabel(this);
  ImageLogo->setGeometry(20, 16, 520, 130);
  ImageLogo->setAlignment(Qt::AlignCenter);
  LabelRelease = MakeLabel(this, QStringLiteral("Release -"), {20, 150, 250, 18});
  LabelVersionType = MakeLabel(this, QStringLiteral("OS version"), {290, 150, 250, 18});
  LabelVersionType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelVersionType->installEventFilter(this);
  LabelTip[0] = MakeLabel(this, QStringLiteral("Loading..."), {20, 196, 520, 18});
  // The longest tips take eight lines.
  LabelTip[1] = MakeLabel(this, QStringLiteral("Intialize Tamboro main environment"), {20, 216, 520, 124});
  LabelTip[1]->setWordWrap(true);
  LabelTip[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  info = MakeLabel(this, QStringLiteral("Start"), {20, 348, 520, 18});
  // Only the back colour stands behind the caption: filling it, the label is opaque and each
  // caption's repaint leaves the window under it unpainted.
  info->setAutoFillBackground(true);
  // A caption left for the next frame that the event loop paints meanwhile (the main
  // window's load lets it run) is painted as well.
  info->installEventFilter(this);
  sLoading = new CustomSlider(this);
  sLoading->setGeometry(20, 372, 520, 20);
  sLoading->setOrientation(sldHorizontal);
  sLoading->setMin(0);
  sLoading->setMax(100);
  ComboLanguage = new FirstRunLanguageList(this);
  ComboLanguage->setGeometry(180, 170, 200, 24);
  ComboLanguage->hide();
}

FormLoading::~FormLoading() {
  if (!shownOnce_) shown_.set_value();
}

void FormLoading::ShowProgress(int position, const char* step) {
  sLoading->setPos(position);
  if (step) {
    info->setText(QString::fromLatin1(step));
    captionUnpainted_ = true;
  }
  if (!captionUnpainted_ || (captionPainted_.isValid() && captionPainted_.elapsed() < kCaptionFrameMs)) return;
  info->repaint();
}

void FormLoading::resizeEvent(QResizeEvent* e) {
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(rect()), 4.5, 4.5);
  setMask(QRegion(rounded.toFillPolygon().toPolygon()));
  QWidget::resizeEvent(e);
}

bool FormLoading::eventFilter(QObject* watched, QEvent* e) {
  if (watched == info && e->type() == QEvent::Paint && captionUnpainted_) {
    captionPainted_.start();
    captionUnpainted_ = false;
  }
  if (watched == LabelVersionType) {
    if (e->type() == QEvent::MouseButtonPress) versionLabelHeld_ = true;
    if (e->type() == QEvent::MouseButtonRelease) versionLabelHeld_ = false;
  }
  return QWidget::eventFilter(watched, e);
}

void FormLoading::FadeIn(const std::vector<std::function<void()>>& meanwhile) {
  ShowProgress(1);
  // Without opacity the window shows at once and the steps only keep their time.
  const bool fades = WindowOpacitySupported();
  if (fades) SetWindowAlpha(this, 55);
  // A start-up window stands in the middle of the screen, as a performer expects.
  if (QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
  show();
  repaint();
  if (!std::exchange(shownOnce_, true)) shown_.set_value();
  for (int i = 0; i <= 20; ++i) {
    QElapsedTimer step;
    step.start();
    if (fades) SetWindowAlpha(this, 55 + 10 * i);
    if (i < int(meanwhile.size()) && meanwhile[size_t(i)]) meanwhile[size_t(i)]();
    // The step waits on a timer, not on a spinning core; the window's own events (a click
    // on the version label) are handled meanwhile.
    QEventLoop wait;
    QTimer::singleShot(std::max<qint64>(0, kFadeStepMs - step.elapsed()), Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec();
  }
  if (fades) RemoveWindowLayered(this);
}

void FormLoading::ApplyWindowMode(Mainw& mainw) {
  switch (Settings().WindowMode) {
    case 1: {
      // 1024 x 600 with its frame and title bar, which stay on the screen.
      const QRect outer(mainw.geometry().topLeft(), QSize(1024, 600));
      mainw.OuterFrame.StartWindowed(outer);
      mainw.OuterFrame.SetOuterGeometry(outer);
      break;
    }
    case 2: {
      Shell().FullScreenMode = false;
      const QRect work = mainw.screen()->availableGeometry();
      mainw.OuterFrame.StartWindowed(QRect(0, 0, work.width(), work.height()));
      mainw.OuterFrame.SetOuterGeometry(QRect(0, 0, work.width(), work.height()));
      break;
    }
    default:
      Shell().FullScreenMode = true;
      break;
  }
}

void FormLoading::AskOptionsReset() {
  // Everything would be lost: No is the marked button, and only a chosen Yes resets.
  const int answer = DialogBox().QueryEx(
      this, QTx("attention_all_options_and_settings_will", "Attention all options and settings will be reset. Proceed ?").toStdString(),
      QTx("warning_title", "Warning!").toStdString(), DialogBox().YesNo(), 2, false);
  if (answer != 1) return;
  SetDefaultOptions(0);
  OptionsChangeFlags().settingsChanged = true;  // the audio set-up changed
  SaveOptions();
  // Applying them restarts the audio, whose mixing no window offers yet: the reset takes
  // effect at the next start.
}

StartupOutcome FormLoading::Form_Load(RunningProgram& program) {
  sLoading->setBackColor(kBackColor);

  InstanceClaim claim(InstanceSocketPath());
  switch (claim.Result()) {
    case InstanceClaim::Outcome::AnotherRuns:
      return ForwardCommandLine(InstanceSocketPath(), Shell().CommandLine, kForwardTimeoutMs)
                 ? StartupOutcome::Forwarded
                 : StartupOutcome::ForwardUnconfirmed;
    case InstanceClaim::Outcome::First:
      program.receiver = claim.TakeReceiver();
      break;
    case InstanceClaim::Outcome::Failed:
      break;  // runs on its own: a second start would not find it
  }

  LabelRelease->setText(QStringLiteral("Release ") + QString::fromLatin1(kProgramVersion));
  if (!PrepareUserFolders()) return StartupOutcome::Failed;
  // The version label keeps its design caption and the Direct3D views stay usable: this is
  // no macOS build, and platform/scene draws the lyric views.
  Shell().DirectXUnavailable = false;
  ImageLogo->setPixmap(QPixmap::fromImage(logo_.get()));

  // The song model's 200,000 event slots, and the lyric and chord tables, are made while the
  // window fades in, which waits anyway; they took a tenth of the start after it. The sweep of
  // half-written files waits for the fade too: nothing writes before the language step, whose
  // files are read and parsed meanwhile on workers.
  FadeIn({[] {
            // The sound, synth and MIDI libraries are mapped off this thread (the loader's lock
            // is taken then, and Qt's plug-ins are loaded by now), and the MIDI ports are
            // counted, which opens the sequencer: the audio engine's step and the MIDI ports
            // find them ready. Mapped after the fade, the synth's twenty libraries held the
            // loader's lock while the window's thread started the bank readers' thread, which
            // waited for it.
            std::thread([] {
              audio::BindAudioLibraries();
              synth::BoundFluid();
              BoundRtMidi();
              MidiOutPortCount();
            }).detach();
            ReadStartupLanguagesAhead();
            Song();
            Lyrics();
            Chords();
            SweepInterruptedRewrites();
          },
          // The main window's controls are made while the fade waits anyway: they stay hidden
          // until its load, which gives them their texts and the options; the fonts they
          // paint with are loaded for its first paint, and the lyric area's surface is made
          // at the window's first size, which the 1024 x 600 window keeps.
          [&program] { program.mainWindow = std::make_unique<Mainw>(); },
          [&program] {
            Mainw& mainw = *program.mainWindow;
            look::LoadShownControlFonts(&mainw);
            MainKaraokeSurface().MakeImageAhead(mainw.width(), mainw.height());
          },
          // Its native window and backing store too, at the size the 1024 x 600 window keeps:
          // made at the show, their round trips to the display server came after the fade.
          [&program] { program.mainWindowStore = look::PrepareFirstPaint(program.mainWindow.get()); },
          // The synth engine, its buses and buffers written, before the sound banks' step
          // prepares it.
          [] { synth::Tse(); }});

  ShowProgress(2, "Select Language");
  RunStartupLanguageStep();

  ShowProgress(8, "Reading Options");
  LabelTip[0]->setText(QTx("tips_title", "Not everyone knows that:"));
  LabelTip[1]->setText(QString::fromStdString(InterfaceTexts().Get(InterfaceTipSlot(RandomTipIndex()))));
  ReadOptions();
  // Listed and unpacked meanwhile, ready by the audio engine's step and the synth's start.
  ListAudioDevicesAhead();
  ReadSoundBanksAhead();
  LoadMixingPresets(MixingPresetsReadPath());
  Song().SongKind = kNoSong;

  ShowProgress(10, "Reading images and media data");
  LoadPicturesAndTables();
  // The pictures the main window's load puts on its bars are decoded meanwhile, while the
  // window is made; beside them the lyric area's background is decoded and fitted to the area
  // its show draws, the window's size now, which the 1024 x 600 window keeps.
  windowPictures_ = std::async(std::launch::async, [] {
    const InterfacePictureSet& pictures = InterfacePictures();
    for (const InterfacePicture* picture : {&pictures.BottomBar, &pictures.notify3}) picture->Image();
  });
  program.mainWindow->LyricArea.FitDefaultBackgroundAhead();

  ShowProgress(12, "Initialize main window");
  EnsureShippedDatabases();
  Mainw& mainw = *program.mainWindow;
  mainw.Form_Load(this);
  ConnectSongListDatabaseEvents();
  AddSongListName();
  mainw.setWindowFlag(Qt::FramelessWindowHint);
  mainw.setWindowTitle(mainw.windowTitle());
  ApplyWindowMode(mainw);

  Song().SongKind = kNoSong;
  ShowProgress(90, "Showing windows");
  // The store made during the fade serves unless the window mode sizes the window afresh:
  // then the worker taking its pages ends before the store is made again.
  const QBackingStore* store = mainw.backingStore();
  const bool storeFits = !Shell().FullScreenMode && store && store->size() == mainw.size();
  if (!storeFits && program.mainWindowStore.valid()) program.mainWindowStore.wait();
  if (Shell().FullScreenMode) {
    mainw.showFullScreen();
  } else {
    if (!storeFits) program.mainWindowStore = look::PrepareFirstPaint(&mainw);
    mainw.show();
  }
  // The window manager takes some milliseconds to frame and map the window, and the first
  // paint waits for its map: the glyphs of the fonts the load changed are drawn meanwhile, no
  // longer ahead of the show, which they held back.
  look::LoadShownControlFonts(&mainw);

  ShowProgress(95, (std::string("Resizing Background") + std::to_string(Settings().WindowMode)).c_str());
  // The title, artist and author searches run without the index until it is current. Its
  // comparison of every song begins once the window has painted: its worker's reads and
  // memory, beside the first paint, held the window's thread back.
  look::AfterFirstPaint(&mainw, [] {
    try {
      StartSongSearchIndex(GetDatabasePath(true));
    } catch (const std::exception&) {
    }
  });
  if (versionLabelHeld_) AskOptionsReset();
  if (Shell().SafeMode) return StartupOutcome::Running;
  UpgradeDatabaseSchema(false);
  return StartupOutcome::Running;
}

void UnloadAfterLoad(std::unique_ptr<FormLoading> loading, RunningProgram& program) {
  QWidget* mainw = program.mainWindow.get();
  // Held by both waits, whichever ends it first. The main window's end ends it too: a wait
  // outlives it, and would end the window only with the application's own end.
  const auto standing = std::make_shared<std::unique_ptr<FormLoading>>(std::move(loading));
  const auto unload = [standing] { standing->reset(); };
  look::AfterFirstPaint(mainw, [mainw, unload] { QTimer::singleShot(kStandAfterPaintMs, mainw, unload); });
  QTimer::singleShot(kLongestStandAfterLoadMs, mainw, unload);
  QObject::connect(mainw, &QObject::destroyed, unload);
}

}  // namespace tb
