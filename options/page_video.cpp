/*
 * Moves the CDG and video options between the settings and the page's widgets, and keeps boxes
 * that depend on each other in step. The constructor builds and connects the widgets, Open loads
 * boxes and sliders, Fill loads the combo lists and the engine mode, and Store writes into the
 * settings object it is given. The audio delay slider and the line-out box are hidden but still
 * loaded and stored, so their settings pass through an Apply. The hidden engine combo is
 * different: Store takes the engine mode from CheckOSXFFAdv instead.
 */
#include "options/page_video.h"

#include <QLabel>

#include "options/options_window_parts.h"
#include "options/page_audio.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"

namespace tb {

namespace {

// The row of the TBFF item in ComboVideoEngine; it has to change with the order in which Fill adds
// the items.
constexpr int kTbffEngine = 3;

}  // namespace

VideoPage::VideoPage(OpzioniW& window, int index) : ListedOptionsPage(window, index) {
  PagePlacer p(this, 2);
  p.Label("Label10(0)", Fixed("CDGi (Expert Users)"));
  CheckCDG[0] = p.Check("CheckCDG(0)", "Personal background on the CDG");
  CheckCDG[1] = p.Check("CheckCDG(1)", "Use border on CDG");
  CheckCDG[2] = p.Check("CheckCDG(2)", "Scanlines (Simulate TV-CRT screen)");
  CheckCDG[3] = p.Check("CheckCDG(3)", "Increase resolution (Requires CPU performance)");
  CheckCDG[4] = p.Check("CheckCDG(4)", "Animate CDG background if possible");
  p.Label("Label17", Fixed("Bias-Color  (Amount min-max)"));
  static const char* const kBiasNames[] = {"SliderCDG(0)", "SliderCDG(1)", "SliderCDG(2)"};
  static const char* const kBiasCaptions[] = {"RED", "GREEN", "BLUE"};
  for (int k = 0; k < 3; ++k) SliderCDG[k] = p.Slider(kBiasNames[k], Fixed(kBiasCaptions[k]), 1, 15);
  SliderCDGD = p.Slider("SliderCDGD", Fixed("CDG-OffSet (ms) :"), -1000, 1000);
  p.Gap(10);
  p.Label("Label10(3)", "Advanced settings (Expert users)");
  CheckTCP = p.Check("CheckTCP",
                     Caption(QTx("Use TCP for video transmission") + QStringLiteral("\n") +
                             QTx("Use when UDP is blocked by the firewall")),
                     2);

  p.Column(1);
  p.Label("Label10(1)", Fixed("VIDEO FILES"));
  p.Label("Label10(2)", Fixed("Video Engine"));
  ComboVideoEngine = p.Combo("ComboVideoEngine", "");
  ComboVideoEngine->hide();
  CheckOSXFFAdv = p.Check("CheckOSXFFAdv", "Advanced mode TBFF");
  CheckOSXFFAdv->hide();
  CheckAudioVideoMode = p.Check("CheckAudioVideoMode", "Audio direct in line OUT1");
  p.Label("Label31", Fixed("Audio Delay (ms) :"));
  SliderAD = p.Slider("SliderAD", Fixed(""), -500, 1500);
  CheckSeekFFmode2 = p.Check(
      "CheckSeekFFmode2", "Audio\\Video Sync in Advanced Mode (Disable in case of Audio\\Video delay)", 2);
  CheckVideoOnlyKar = p.Check("CheckVideoOnlyKar",
                              Caption(QTx("Video files only in the karaoke monitor ") + QStringLiteral("\n") +
                                      QTx(" Text 1st Monitor / Video 2nd Monitor")),
                              2);
  CheckNoExtVideo = p.Check("CheckNoExtVideo",
                            Caption(QTx("Do not use videos in the karaoke monitor ") + QStringLiteral("\n") +
                                    QTx(" (Faster loading times)")),
                            2);
  CheckVideoProp = p.Check("CheckVideoProp", "Maintain aspect ratio");
  CheckVideoProp->setEnabled(false);
  CheckVideoTempo = p.Check("CheckVideoTempo", "Enable tempo change");
  CheckVideoTempo->setEnabled(false);
  CheckAsso[0] = p.Check("CheckAsso(0)", "Linked video in Loop");
  CheckAsso[1] = p.Check("CheckAsso(1)", "Linked Video in Syncro with master track");
  CheckAsso[2] = p.Check("CheckAsso(2)", "Text on video in overlay (only karaoke monitor)");
  ComboMedia = p.Combo("ComboMedia", "");
  ComboVideoAssMon = p.Combo("ComboVideoAssMon", "");

  // Greying out does not untick, so Store still writes the state of the animation box while the
  // resolution box is off.
  connect(CheckCDG[3], &QCheckBox::toggled, this, [this](bool on) { CheckCDG[4]->setEnabled(on); });
  // The two boxes exclude each other whichever way one of them is ticked.
  connect(CheckNoExtVideo, &QCheckBox::toggled, this, [this](bool on) {
    // Unticking the other box makes it report false, which its handler ignores, so the two do not
    // call each other in a loop.
    if (on) SetChecked(CheckVideoOnlyKar, false);
  });
  connect(CheckVideoOnlyKar, &QCheckBox::toggled, this, [this](bool on) {
    if (on) SetChecked(CheckNoExtVideo, false);
  });
  // The audio page is looked up at each toggle, so it has to exist by then, but not yet while this
  // page is being built.
  connect(CheckAudioVideoMode, &QCheckBox::toggled, this, [this](bool on) { window_.Audio().ShowVideoOut(!on); });
  connect(ComboVideoEngine, &QComboBox::currentIndexChanged, this, [this] {
    // Tempo changes stay with their stored value: the box only greys out.
    CheckVideoProp->setEnabled(false);
    CheckAudioVideoMode->setEnabled(true);
    CheckVideoTempo->setEnabled(false);
  });
  for (int k = 0; k < 3; ++k) {
    connect(SliderCDG[k], &CustomSlider::DblClick, this, [this, k] { SliderCDG[k]->setPos(10); });
  }
  connect(SliderCDGD, &CustomSlider::DblClick, this, [this] { SliderCDGD->setPos(0); });
}

void VideoPage::Open() {
  const ProgramSettings& o = Settings();
  SliderAD->hide();
  // findChild goes by object name and returns null without a match, and the result is used at
  // once. The name here must therefore stay the same as in the constructor.
  findChild<QLabel*>(QStringLiteral("Label31"))->hide();
  CheckSeekFFmode2->show();
  SetChecked(CheckCDG[0], o.CDGcustBK);
  SetChecked(CheckCDG[1], o.CDGBorder);
  SetChecked(CheckCDG[2], o.Cdgscnline);
  SetChecked(CheckCDG[3], o.cdgX2);
  SetChecked(CheckCDG[4], o.cdgAnim);
  // Set directly, because the toggled handler does not run when the box already has the stored
  // state. On a new page with cdgX2 false, the animation box would otherwise stay enabled.
  CheckCDG[4]->setEnabled(o.cdgX2);
  SliderCDG[0]->setPos(o.CdgCl1);
  SliderCDG[1]->setPos(o.CdgCl2);
  SliderCDG[2]->setPos(o.CdgCl3);
  SliderCDGD->setPos(o.CDG_OffSet);
  SetChecked(CheckTCP, o.useTcp);
  SetChecked(CheckAudioVideoMode, o.v_a_mode);
  // Hidden, yet loaded first: Store reads this box and the hidden SliderAD, so both must hold the
  // stored values.
  CheckAudioVideoMode->hide();
  SliderAD->setPos(o.Delayed);
  SetChecked(CheckSeekFFmode2, o.ffmpgmode2);
  // Both may be stored true; the boxes show the file as it is.
  const QSignalBlocker a(CheckVideoOnlyKar), b(CheckNoExtVideo);
  SetChecked(CheckVideoOnlyKar, o.onlyEXTvideo);
  SetChecked(CheckNoExtVideo, o.NonNint2ndVideo);
  SetChecked(CheckVideoProp, o.RatioVideo);
  SetChecked(CheckVideoTempo, o.vlctempo);
  SetChecked(CheckAsso[0], o.AssLoopVid);
  SetChecked(CheckAsso[1], o.hvidsync);
  SetChecked(CheckAsso[2], o.hvidsync3);
}

void VideoPage::Fill() {
  const ProgramSettings& o = Settings();
  ComboVideoEngine->clear();
  ComboVideoEngine->addItem(QTx("Use Tamboro 5.5 video rendering (slower)"), 0);
  for (const char* item : {"Rendering DIRECT X", "Rendering VLC engine (DEFAULT)", "Rendering TBFF engine"}) {
    ComboVideoEngine->addItem(QString::fromLatin1(item), 0);
  }
  // The flags are tried in this order, so with video_vlcmode and Tbffmode both true the row is 2.
  // Row 0 means that none of the three is set.
  const int engine = o.video_vlcmode ? 2 : o.Tbffmode ? kTbffEngine : o.VideoOnDx ? 1 : 0;
  ComboVideoEngine->setCurrentIndex(engine);
  // Has to follow setCurrentIndex, whose change signal runs the handler that disables this box;
  // the other way round it would stay grey for the TBFF row.
  if (engine == kTbffEngine) CheckVideoProp->setEnabled(true);
  ComboVideoEngine->hide();
  findChild<QLabel*>(QStringLiteral("Label10(2)"))->setText(QStringLiteral("OSX-FF Video Engine"));
  CheckOSXFFAdv->show();
  // Store writes Tbffmode from this box and leaves video_vlcmode and VideoOnDx as they are.
  SetChecked(CheckOSXFFAdv, o.Tbffmode);
  FillList(ComboMedia, {"Video text ass. UNDER", "Video text ass. OVER IT"}, true);
  SelectPosition(ComboMedia, o.PosTxtVid);
  FillList(ComboVideoAssMon,
           {"Video lyrics on both monitors", "Video lyrics only on karaoke monitor", "Video lyrics only on main monitor",
            "Do not display video lyrics bar", "Don't display linked video"},
           true);
  SelectPosition(ComboVideoAssMon, o.VideoASSt);
}

void VideoPage::Store(ProgramSettings& o) {
  o.CDGcustBK = Checked(CheckCDG[0]);
  o.CDGBorder = Checked(CheckCDG[1]);
  o.Cdgscnline = Checked(CheckCDG[2]);
  o.cdgX2 = Checked(CheckCDG[3]);
  o.cdgAnim = Checked(CheckCDG[4]);
  // These sliders are built with a range of 1 to 15, so the casts to uint8_t lose nothing.
  o.CdgCl1 = uint8_t(SliderCDG[0]->Pos());
  o.CdgCl2 = uint8_t(SliderCDG[1]->Pos());
  o.CdgCl3 = uint8_t(SliderCDG[2]->Pos());
  // Signed, since the offset runs from -1000 to 1000 ms; a double click on the slider puts it back
  // to 0.
  o.CDG_OffSet = SliderCDGD->Pos();
  o.useTcp = Checked(CheckTCP);
  o.Tbffmode = Checked(CheckOSXFFAdv);
  o.v_a_mode = Checked(CheckAudioVideoMode);
  o.Delayed = SliderAD->Pos();
  o.ffmpgmode2 = Checked(CheckSeekFFmode2);
  o.onlyEXTvideo = Checked(CheckVideoOnlyKar);
  o.NonNint2ndVideo = Checked(CheckNoExtVideo);
  o.RatioVideo = Checked(CheckVideoProp);
  o.vlctempo = Checked(CheckVideoTempo);
  o.AssLoopVid = Checked(CheckAsso[0]);
  o.hvidsync = Checked(CheckAsso[1]);
  o.hvidsync3 = Checked(CheckAsso[2]);
  StorePosition(ComboMedia, o.PosTxtVid);
  StorePosition(ComboVideoAssMon, o.VideoASSt);
}

}  // namespace tb
