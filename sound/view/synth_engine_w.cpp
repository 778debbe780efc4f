/*
 * Builds the synth settings dialog in code, fills it from the global settings and carries the
 * user's changes to the synth. Compressor, enhancer and tuning handlers write the settings as the
 * user moves them, while cmdOK_Click stores polyphony, send levels, drum mode and equalizer and
 * saves the options. filling_ silences the click handlers that test it while the dialog sets its
 * own controls. Switching the sound pack off or on and updating it both end in FinishWithRestart.
 * Closing runs Form_Unload, which undoes what Form_Load did to the rest of the program.
 */
#include "sound/view/synth_engine_w.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/channel_mfx.h"
#include "audio/dx_effects.h"
#include "audio/synth_engine.h"
#include "audio/synth_messages.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "core/waiting_view.h"
#include "midi/play_stop.h"
#include "platform/forms/forms.h"
#include "platform/synth/tse_library.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "sound/extra_pack.h"
#include "sound/view/window_controls.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

using forms::Twips;

constexpr std::array<int, 9> kPolyphonies{8, 12, 16, 24, 32, 48, 64, 96, 128};
// The position in this list is the number that goes to SetSynthReverbType and that BaseMtkVol2
// selects at load, so a reordered or inserted name would change what the stored numbers mean.
constexpr std::array<const char*, 14> kReverbTypes{
    "Modern Rev", "Hall 1",     "Hall 2",      "Concert", "Plate 1",   "Plate 2",     "Small Room",
    "Medium Room", "Large Room", "Church",     "Cathedral", "Ping Pong", "Hi Pass Rev", "Lo Pass Rev"};
struct EqPreset {
  const char* name;
  int low, mid, high;
};
// Entry 0 is only a heading, which ApplyEqPreset skips. The others are slider positions and must
// stay within the sliders' -100 to 100; "Dance" puts them at 10, 0 and 15.
constexpr std::array<EqPreset, 14> kEqPresets{{{"--SELECT PRESET--", 0, 0, 0},
                                               {"Flat", 0, 0, 0},
                                               {"Classical", 0, 0, -25},
                                               {"Club", 10, -5, 0},
                                               {"Dance", 10, 0, 15},
                                               {"Full Bass", 25, 0, 0},
                                               {"Loudness", 20, -15, 30},
                                               {"Cut Ultra Bass", -20, 0, 0},
                                               {"Cut Bass", -50, 0, 0},
                                               {"Cut Ultra High", 0, 0, -15},
                                               {"Gain lift +1", 18, 18, 18},
                                               {"Gain lift +2", 35, 35, 35},
                                               {"Radio Simulator", -70, 20, -40},
                                               {"Laptop Speakers", -30, 30, 40}}};
// An entry's value is its index less 100, so index 100 is 0 and index 68 is -32. Going from 440 to
// 432 Hz is 1200 x log2(432 / 440) = -31.8 cents, rounded to -32. Both constants depend on
// Form_Load adding the values in steps of 1 from -100.
constexpr int kTuneZeroEntry = 100;  // the list holds -100 to 100
constexpr int kTune432Entry = 68;    // -32 cents
constexpr int kSendDefault = 150;
// What a double click puts back: gain, threshold and ratio x 5; gain, frequency step, width.
constexpr std::array<int16_t, 3> kCompressorDefaults{3, -30, 20};
constexpr std::array<int16_t, 3> kEnhancerDefaults{4, 93, 12};

std::string Text(const char* slot, const char* english) { return InterfaceTexts().GetOr(slot, english); }
QString QText(const char* slot, const char* english) { return QString::fromStdString(Text(slot, english)); }

QCheckBox* AddCheck(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* box = new QCheckBox(text, parent);
  box->setGeometry(Twips(left), Twips(top), Twips(width), Twips(285));
  return box;
}

UComboBox* AddCombo(QWidget* parent, int left, int top, int width) {
  auto* combo = new UComboBox(parent);
  combo->setGeometry(Twips(left), Twips(top), Twips(width), Twips(330));
  return combo;
}

// Cuts towards zero rather than rounding: 16.9 gives 16 and -2.7 gives -2.
QString Whole(double v) { return QString::number(static_cast<int64_t>(std::trunc(v))); }

// The whole number a text starts with, 0 when none.
int LeadingNumber(const QString& text) { return text.section(' ', 0, 0).toInt(); }

}  // namespace

SynthEngineW::SynthEngineW(SynthEngineHooks hooks, QWidget* frozen, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks)), frozen_(frozen) {
  setObjectName(QStringLiteral("SynthEngineW"));
  setWindowTitle(QStringLiteral("TSE Settings"));
  setFixedSize(Twips(10800), Twips(6960));

  Label5 = AddSoundLabel(this, QString(), 120, 120, 2500);
  ComboPoly = AddCombo(this, 120, 400, 2200);
  Label7 = AddSoundLabel(this, QStringLiteral("Drumkit mode Effects"), 2700, 120, 2100);
  ComboEffDrums = AddCombo(this, 2700, 400, 2100);
  LabelEffLevel = AddSoundLabel(this, QStringLiteral("Eff.LEVEL"), 120, 900, 2200);
  LabelRevCho = AddSoundLabel(this, QStringLiteral("Rev       Cho"), 120, 1150, 2200);
  SoundFrev = AddSoundSlider(this, 120, 1420, 1050, 0, 500);
  SoundFCho = AddSoundSlider(this, 1270, 1420, 1050, 0, 500);
  SoundFrev->setPos(0);
  SoundFCho->setPos(0);
  LabelRevType = AddSoundLabel(this, QStringLiteral("Reverber type"), 2700, 900, 2100);
  ComboRevType = AddCombo(this, 2700, 1200, 2100);
  LabelTuning = AddSoundLabel(this, QStringLiteral("Fine Tune (+100/-100)"), 120, 2000, 2500);
  ComboTuning = AddCombo(this, 120, 2300, 1400);
  Label1 = AddSoundLabel(this, QStringLiteral("Presets"), 2700, 2000, 2100);
  ButtonTunePreset[0] = AddSoundButton(this, QStringLiteral("440hz"), 2700, 2260);
  ButtonTunePreset[1] = AddSoundButton(this, QStringLiteral("432hz"), 3800, 2260);
  for (KawButton* preset : ButtonTunePreset) preset->resize(Twips(1000), preset->height());
  LabelEqPreset = AddSoundLabel(this, QStringLiteral("Equalizer Preset"), 120, 2900, 2600);
  ComboEqPreset = AddCombo(this, 120, 3200, 2300);
  CheckEqualizer = AddCheck(this, QStringLiteral("EQUALIZER ENABLE"), 2560, 3220, 2300);
  LabelBands = AddSoundLabel(this, QStringLiteral("Low             Mid            High"), 120, 3750, 3200);
  for (size_t i = 0; i < 3; ++i) {
    SliderEqu[i] = AddSoundSlider(this, 120 + int(i) * 1050, 4050, 950, -100, 100);
    SliderEqu[i]->setPos(0);  // the design's flat band, kept while the engine has no bands
  }
  CheckTseLight = AddCheck(this, QString(), 120, 4700, 9000);
  Label13 = AddSoundLabel(this, QStringLiteral("MFX multi effects"), 120, 5100, 3000);
  CheckMFXDelay = AddCheck(this, QStringLiteral("Enable DELAY MFX"), 120, 5400, 4000);
  CheckExtraMFX = AddCheck(this, QStringLiteral("EXTRA MFX (Dist,Phaser,Emph,Comp)"), 120, 5700, 4000);
  CheckAUTOMFX = AddCheck(this, QStringLiteral("AUTO ASSINGN MFX"), 120, 6000, 4000);
  CheckCustEFF = AddCheck(this, QString(), 120, 6300, 4000);
  CheckCustEFF->hide();

  Frame1 = new QGroupBox(QStringLiteral("TSE DSP Audio Enhancer"), this);
  Frame1->setGeometry(Twips(4920), Twips(120), Twips(5760), Twips(2700));
  LabelDspHeading = AddSoundLabel(Frame1, QStringLiteral("Tamboro Vivod Engine DSP settings"), 120, 300, 4000);
  CheckTseComp = AddCheck(Frame1, QStringLiteral("TSE COMPRESSOR"), 120, 600, 2400);
  CheckEnhancer = AddCheck(Frame1, QStringLiteral("FILTER ENHANCER  "), 2940, 600, 2600);
  LabelCompHeads = AddSoundLabel(Frame1, QStringLiteral("Gain       TsHold        Ratio   "), 120, 960, 2500);
  LabelEnhHeads = AddSoundLabel(Frame1, QStringLiteral("Gain         Freq       Ampl-Wdh"), 2940, 960, 2700);
  // One pair of limits per slider, in the order of the index that the scroll handlers get. The
  // sliders hold whole numbers, so the compressor's ratio is kept times 5: 1 to 40 stands for 0.2
  // to 8.
  constexpr std::array<std::array<int, 2>, 3> kCompressorRange{{{-15, 15}, {-60, 0}, {1, 40}}};
  constexpr std::array<std::array<int, 2>, 3> kEnhancerRange{{{-15, 15}, {15, 110}, {1, 36}}};
  for (size_t i = 0; i < 3; ++i) {
    const int left = 120 + int(i) * 900;
    TSECSl[i] = AddSoundSlider(Frame1, left, 1260, 820, kCompressorRange[i][0], kCompressorRange[i][1]);
    LabelTSEC[i] = AddSoundLabel(Frame1, QStringLiteral("0"), left, 1680, 820);
    TSEENSl[i] = AddSoundSlider(Frame1, left + 2820, 1260, 820, kEnhancerRange[i][0], kEnhancerRange[i][1]);
    LabelEnh[i] = AddSoundLabel(Frame1, QStringLiteral("0"), left + 2820, 1680, 820);
    const int index = int(i);
    connect(TSECSl[i], &CustomSlider::Scroll, this, [this, index](int16_t v) { TSECSl_Scroll(index, v); });
    connect(TSEENSl[i], &CustomSlider::Scroll, this, [this, index](int16_t v) { TSEENSl_Scroll(index, v); });
    // A reset passes its default to the same handler as a drag, so the setting, the synth and the
    // label all follow. The ratio's default of 20 is stored as 20 / 5 = 4.
    ResetOnDoubleClick(TSECSl[i], kCompressorDefaults[i], [this, index](int16_t v) { TSECSl_Scroll(index, v); });
    ResetOnDoubleClick(TSEENSl[i], kEnhancerDefaults[i], [this, index](int16_t v) { TSEENSl_Scroll(index, v); });
    // The three bands share one handler without an index, since the equalizer is sent as a whole.
    connect(SliderEqu[i], &CustomSlider::Scroll, this, &SynthEngineW::SliderEqu_Scroll);
    ResetOnDoubleClick(SliderEqu[i], 0, [this](int16_t) { SliderEqu_Scroll(); });
  }
  LabelCompBypass = AddSoundLabel(Frame1, QStringLiteral("Compressor MFXs bypass"), 120, 2100, 2500);
  LabelEmpBypass = AddSoundLabel(Frame1, QStringLiteral("Emphasis MFXs bypass"), 2940, 2100, 2700);
  LabelCompBypass->hide();
  LabelEmpBypass->hide();

  CheckTseNimbusDisabled = AddCheck(this, QString(), 4920, 3100, 5760);
  CheckTseNimbusDisabled->hide();
  ButtonNimbusPackVer = AddSoundButton(this, QString(), 4920, 3500);
  ButtonNimbusPackVer->resize(Twips(3000), ButtonNimbusPackVer->height());
  ButtonNimbusPackVer->hide();
  cmdOK = AddSoundButton(this, QStringLiteral("OK"), 8080, 6360);
  cmdOK->setToolTip(QStringLiteral("Ok, apply this settings."));
  CMDAnnulla = AddSoundButton(this, QStringLiteral("Cancel"), 9400, 6360);

  connect(SoundFrev, &CustomSlider::Scroll, this, &SynthEngineW::SoundFrev_Scroll);
  connect(SoundFCho, &CustomSlider::Scroll, this, &SynthEngineW::SoundFCho_Scroll);
  ResetOnDoubleClick(SoundFrev, kSendDefault, [this](int16_t v) { SoundFrev_Scroll(v); });
  ResetOnDoubleClick(SoundFCho, kSendDefault, [this](int16_t v) { SoundFCho_Scroll(v); });
  connect(ComboTuning, &UComboBox::Click, this, &SynthEngineW::ComboTuning_Click);
  connect(ComboRevType, &UComboBox::Click, this, &SynthEngineW::ComboRevType_Click);
  connect(ComboEqPreset, &UComboBox::Click, this, &SynthEngineW::ComboEqPreset_Click);
  for (int i = 0; i < 2; ++i)
    connect(ButtonTunePreset[size_t(i)], &KawButton::Click, this, [this, i] { ButtonTunePreset_Click(i); });
  connect(CheckTseNimbusDisabled, &QCheckBox::clicked, this, &SynthEngineW::CheckTseNimbusDisabled_Click);
  connect(ButtonNimbusPackVer, &KawButton::Click, this, &SynthEngineW::ButtonNimbusPackVer_Click);
  connect(cmdOK, &KawButton::Click, this, &SynthEngineW::cmdOK_Click);
  connect(CMDAnnulla, &KawButton::Click, this, &SynthEngineW::CMDAnnulla_Click);
  // Comes last because it fills and reads the controls made above.
  Form_Load();
}

SynthEngineW::~SynthEngineW() { Form_Unload(); }

// Limits the engine's bands to the three sliders: 5 bands give 3, none gives 0. Loading and
// storing both use it, so a slider without a band is neither set from the settings nor written to
// them.
int SynthEngineW::EqBandCount() const { return std::min<int>(SynthEqBands().count, 3); }

void SynthEngineW::Form_Load() {
  const ProgramSettings& o = Settings();
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Without the focus face: these two keep their look while they hold the focus.
  ComboPoly->setCanFocus(true);
  ComboTuning->setCanFocus(true);
  // Up until the end of this method, so that a list change made here cannot send a tuning, reverb
  // type or equalizer preset to the synth.
  filling_ = true;
  Ui().SideWindowOpenFlag = true;
  ComboTuning->RedrawStop();
  for (int v = -100; v <= 100; ++v) ComboTuning->AddItem(QString::number(v));
  ComboTuning->RedrawOn();
  ComboTuning->setText(QString::number(o.MIDISYNTHCHRD));
  // The other widget stops painting while this dialog is open. Form_Unload has to enable it again,
  // or it would stay frozen after the dialog is gone.
  if (frozen_) frozen_->setUpdatesEnabled(false);
  for (int n : kPolyphonies) ComboPoly->AddItem(QString::number(n) + QStringLiteral(" notes"));
  ComboPoly->setText(QString::number(o.tsepoly) + QStringLiteral(" notes"));
  ComboEffDrums->AddItem(QStringLiteral("Master + notes"));
  ComboEffDrums->AddItem(QStringLiteral("Notes only"));
  for (const EqPreset& p : kEqPresets) ComboEqPreset->AddItem(QString::fromLatin1(p.name));
  ComboEqPreset->setListIndex(0);
  CheckCustEFF->setText(QText("use_custom_effects_engine", "Use custom effects engine"));
  CheckCustEFF->setChecked(false);

  SoundFrev->setPos(o.revlev);
  // Called by hand so that the stored levels reach the synth as the dialog opens. Each call sends
  // both levels: with 200 and 100 stored, this one sends 200 and the constructor's 0, and the one
  // for SoundFCho then sends 200 and 100.
  SoundFrev_Scroll(int16_t(SoundFrev->Pos()));
  SoundFCho->setPos(o.cholev);
  SoundFCho_Scroll(int16_t(SoundFCho->Pos()));
  ComboEffDrums->setListIndex(o.drmeffmode);
  for (const char* name : kReverbTypes) ComboRevType->AddItem(QString::fromLatin1(name));
  ComboRevType->setListIndex(o.BaseMtkVol2);

  CheckTseComp->setChecked(o.TseComp);
  CheckEnhancer->setChecked(o.tseEnchhold);
  CheckMFXDelay->setChecked(o.mfxDelay);
  CheckExtraMFX->setChecked(o.mfxExtra);
  CheckAUTOMFX->setChecked(o.mfxAuto);
  CheckTseLight->setText(QText("turn_off_multi_effects_and_midi", "Turn off multi effects and midi multi out for high performance"));
  CheckTseLight->setChecked(o.TSElight);
  Label5->setText(QStringLiteral("Poliphony ") + (o.TSElight ? QStringLiteral("(total)") : QStringLiteral("(for each tracks)")));

  // In slider units, so the ratio is multiplied by 5 and cut to a whole number: 4 becomes 20, 3.3
  // becomes 16. TSECSl_Scroll divides by 5 again.
  const std::array<float, 3> compressor{o.TSECGain, o.TSECThold, std::trunc(o.TSECRatio * 5)};
  const std::array<float, 3> enhancer{o.tseegn, o.tseeqfn, o.tseeampl};
  for (size_t i = 0; i < 3; ++i) {
    TSECSl[i]->setPos(static_cast<int32_t>(compressor[i]));
    LabelTSEC[i]->setText(Whole(compressor[i]));
    TSEENSl[i]->setPos(static_cast<int32_t>(enhancer[i]));
    // The frequency slider holds a step, but its label shows the centre frequency that
    // EnhancerCenter makes of it. The other two labels show the slider's own number.
    LabelEnh[i]->setText(Whole(i == 1 ? EnhancerCenter(enhancer[i]) : enhancer[i]));
  }
  LabelCompBypass->setVisible(o.TseComp);
  LabelEmpBypass->setVisible(o.tseEnchhold);
  CheckEqualizer->setChecked(o.TSEeqon);
  for (int i = 0; i < EqBandCount(); ++i) SliderEqu[size_t(i)]->setPos(o.TSEeq[size_t(i)]);

  // The pack's check box and button stay hidden, as the constructor left them, unless the pack is
  // installed.
  if (AudioRun().ExtraPackInstalled) {
    CheckTseNimbusDisabled->setChecked(o.nimbusoff);
    CheckTseNimbusDisabled->setVisible(true);
    CheckTseNimbusDisabled->setText(
        QText("turn_off_the_sounds_of_the_nimbus", "Turn off the sounds of the NIMBUS package to save memory"));
    ButtonNimbusPackVer->setVisible(true);
    ButtonNimbusPackVer->setCaption(QStringLiteral("NIMBUS PACK v.") + QString::fromStdString(SynthEngine().ExtraPackVersion));
    ButtonNimbusPackVer->setToolTip(QText("updates", "Updates") + QStringLiteral(" NIMBUS SOUNDS"));
  }
  // These boxes only show their settings and cannot be clicked here. cmdOK_Click still reads the
  // equalizer and high-performance boxes, so it writes back the values loaded above.
  for (QCheckBox* locked : {CheckMFXDelay, CheckExtraMFX, CheckAUTOMFX, CheckEnhancer, CheckTseComp, CheckTseLight,
                            CheckEqualizer})
    locked->setEnabled(false);
  filling_ = false;
}

void SynthEngineW::done(int result) {
  // accept() and reject() both end in done(), so this one call covers OK, Cancel and Escape. The
  // destructor calls Form_Unload too, for a dialog destroyed without having been closed.
  Form_Unload();
  QDialog::done(result);
}

void SynthEngineW::Form_Unload() {
  // Closing and then destroying the dialog comes here twice. Without the guard the second run
  // would call the hook again and could clear SideWindowOpenFlag after another window had set it.
  if (unloaded_) return;
  unloaded_ = true;
  if (hooks_.showMainSends) hooks_.showMainSends();
  if (frozen_) frozen_->setUpdatesEnabled(true);
  Ui().SideWindowOpenFlag = false;
}

void SynthEngineW::cmdOK_Click() {
  ProgramSettings& o = Settings();
  // The entry's text is parsed, not its index: "64 notes" gives 64 and a text without a leading
  // number gives 0. The clamp keeps the result within the byte it is stored in.
  o.tsepoly = uint8_t(std::clamp(LeadingNumber(ComboPoly->Text()), 0, 255));
  o.CustomEff = CheckCustEFF->isChecked();
  o.revlev = int16_t(SoundFrev->Pos());
  o.cholev = int16_t(SoundFCho->Pos());
  // A list without a selection can report a negative index, which would wrap round in a uint8_t;
  // it is stored as 0 instead.
  o.drmeffmode = uint8_t(std::max(ComboEffDrums->ListIndex(), 0));
  o.MIDISYNTHCHRD = ComboTuning->Text().toInt();
  synth::Tse_Set_Poly(o.tsepoly);
  synth::Tse_Set_EffMode(o.drmeffmode);
  o.TSEeqon = CheckEqualizer->isChecked();
  // Bands beyond EqBandCount() keep their stored values.
  for (int i = 0; i < EqBandCount(); ++i) o.TSEeq[size_t(i)] = int16_t(SliderEqu[size_t(i)]->Pos());
  // With the extra effects off, distortion, phaser, compressor and filter are set to 0 on all 16
  // channels, so none keeps an effect from earlier. Channels count from 1 here.
  if (!o.mfxExtra) {
    for (uint8_t ch = 1; ch <= 16; ++ch) {
      synth::Tse_SetDistCH(ch, 0);
      synth::Tse_SetPhaserCH(ch, 0);
      ApplyChannelCompressor(ch, 0);
      ApplyChannelFilter(ch, 0);
    }
  }
  o.TSElight = CheckTseLight->isChecked();
  o.nimbusoff = CheckTseNimbusDisabled->isChecked();
  // Saving follows the last assignment so that the file gets all of them. accept() then closes the
  // dialog and through done() runs Form_Unload.
  SaveOptions();
  accept();
}

void SynthEngineW::CMDAnnulla_Click() { reject(); }

// Stores everything, closes and has the engine started again with what was stored.
void SynthEngineW::FinishWithRestart() {
  // The flag is raised before cmdOK_Click saves and closes. The applyOptions hook comes last, so
  // it finds the new settings stored and the dialog already unloaded; an empty hook is skipped.
  OptionsChangeFlags().settingsChanged = true;
  cmdOK_Click();
  if (hooks_.applyOptions) hooks_.applyOptions();
}

void SynthEngineW::CheckTseNimbusDisabled_Click() {
  if (filling_) return;
  const std::string text = Text("re_initialize_tse_now", "Re-initialize TSE now ? ") + "\r\n" +
                           Text("the_audio_midi_stream_will_be", "The audio-midi stream will be terminated.");
  // Only the answer 1 goes on. With any other, the setting and the engine are left as they are,
  // but the box keeps its new state, which a later OK would store.
  if (DialogBox().QueryEx(this, text, Text("warning_title", "Warning!"), DialogBox().YesNo(), 0, false) != 1) return;
  // Playback ends before the settings change and the engine is started again.
  StopSong();
  Settings().nimbusoff = CheckTseNimbusDisabled->isChecked();
  FinishWithRestart();
}

void SynthEngineW::ButtonNimbusPackVer_Click() {
  const std::string info = Text("info_title", "Info");
  const std::string current = CurrentExtraPackMd5();
  // No checksum to compare with and a pack that already matches lead to the same message, and
  // nothing is downloaded.
  if (current.empty() || ExtraPackMatches(current)) {
    DialogBox().QueryEx(this, Text("no_updates_currently_available", "No updates currently available. Please try again later"),
                        info, DialogBox().OKOnly(), 0, false);
    return;
  }
  if (DialogBox().QueryEx(this,
                          Text("an_update_of_the_nimbus_sound", "An update of the NIMBUS sound pack is available. "
                                                                "Download the update now?"),
                          info, DialogBox().YesNo(), 0, false) != 1)
    return;
  StopSong();
  // hide() does not pass through done(), so Form_Unload has not run and show() can bring the
  // dialog back as it was if the installation fails.
  hide();
  ShowWaiting("NIMBUS PACK INSTALLER", "Download NIMBUS SOUND PACK..", 0, false);
  const bool installed = InstallCurrentExtraPack(current);
  // Comes before the result is tested, so that it runs after success and failure alike.
  ShowWaiting("NIMBUS PACK INSTALLER", "Download NIMBUS SOUND PACK..", -1, false);
  if (!installed) {
    // Nothing changed: the installed pack stays, and so does the engine.
    DialogBox().QueryEx(this, Text("nimbus_pack_not_downloaded", "The NIMBUS sound pack could not be downloaded. "
                                                                  "The installed pack is kept."),
                        Text("error_title", "Error!"), DialogBox().OKOnly(), 0, false);
    show();
    return;
  }
  filling_ = true;
  // Once the installed pack matches, the box that turns its sounds off is cleared.
  // FinishWithRestart stores nimbusoff from this box, so the engine starts again with the new
  // sounds on.
  if (ExtraPackMatches(current)) CheckTseNimbusDisabled->setChecked(false);
  filling_ = false;
  FinishWithRestart();
}

void SynthEngineW::ButtonTunePreset_Click(int index) {
  ComboTuning->setListIndex(index == 0 ? kTuneZeroEntry : kTune432Entry);
}

void SynthEngineW::ComboTuning_Click() {
  if (filling_) return;
  // SetSynthFineTuning takes no argument, so the new value has to be in the settings before the
  // call.
  Settings().MIDISYNTHCHRD = ComboTuning->Text().toInt();
  SetSynthFineTuning();
}

void SynthEngineW::ComboRevType_Click() {
  if (filling_) return;
  SetSynthReverbType(int16_t(ComboRevType->ListIndex()));
}

void SynthEngineW::ComboEqPreset_Click() {
  if (filling_) return;
  ApplyEqPreset(ComboEqPreset->ListIndex());
}

void SynthEngineW::ApplyEqPreset(int index) {
  // Index 0, -1 for no selection and anything past the list leave the sliders where they are.
  if (index >= 1 && index < int(kEqPresets.size())) {
    const EqPreset& p = kEqPresets[size_t(index)];
    SliderEqu[0]->setPos(p.low);
    SliderEqu[1]->setPos(p.mid);
    SliderEqu[2]->setPos(p.high);
  }
  // With the equalizer off a preset only moves the sliders; with it on, the three positions go to
  // the synth in one call.
  if (CheckEqualizer->isChecked()) SliderEqu_Scroll();
}

// The synth takes both send levels together, so each of these two handlers passes its own new
// value and reads the other from its slider.
void SynthEngineW::SoundFrev_Scroll(int16_t Value) { synth::Tse_Set_RevSend(Value, SoundFCho->Pos()); }

void SynthEngineW::SoundFCho_Scroll(int16_t Value) { synth::Tse_Set_RevSend(SoundFrev->Pos(), Value); }

void SynthEngineW::SliderEqu_Scroll() {
  // The call takes ten values: the sliders fill the first three, low to high, and the rest are 0.
  synth::Tse_SetEqualizer({SliderEqu[0]->Pos(), SliderEqu[1]->Pos(), SliderEqu[2]->Pos(), 0, 0, 0, 0, 0, 0, 0});
}

void SynthEngineW::TSECSl_Scroll(int index, int16_t Value) {
  ProgramSettings& o = Settings();
  if (index == 0) o.TSECGain = Value;
  if (index == 1) o.TSECThold = Value;
  if (index == 2) o.TSECRatio = float(Value) / 5.0f;
  // One slider changes one value, but the synth gets all three, and only while the compressor is
  // on. With it off, the value is still stored for later.
  if (o.TseComp) synth::Tse_Compressor(-1, o.TSECGain, o.TSECThold, o.TSECRatio);
  // Shows the slider's number, so a ratio of 4 reads as 20, the same as Form_Load writes.
  LabelTSEC[size_t(index)]->setText(QString::number(Value));
}

void SynthEngineW::TSEENSl_Scroll(int index, int16_t Value) {
  ProgramSettings& o = Settings();
  if (index == 0) o.tseegn = Value;
  if (index == 1) o.tseeqfn = Value;
  if (index == 2) o.tseeampl = Value;
  LabelEnh[size_t(index)]->setText(index == 1 ? Whole(EnhancerCenter(Value)) : QString::number(Value));
  // Unlike the compressor, this is sent with the enhancer off as well, the first argument telling
  // which. tseeqfn keeps the slider's step, so it is converted to a frequency at each use.
  synth::Tse_ParamEq(o.tseEnchhold ? 1 : 0, EnhancerCenter(o.tseeqfn), o.tseegn, o.tseeampl);
}

}  // namespace tb
