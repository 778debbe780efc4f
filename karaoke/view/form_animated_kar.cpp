/*
 * Builds a small modal dialog whose four lists are loaded from the shared program settings and
 * written back to them on OK. The constructor creates the widgets, connects the buttons and then
 * loads the stored values, in that order, because loading writes into the widgets. The two upper
 * lists are stored by index, while the two fade lists are stored as milliseconds read from the
 * text they show.
 */
#include "karaoke/view/form_animated_kar.h"

#include <QLabel>
#include <QPushButton>

#include "controls/u_combo_box.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "controls/options_controls.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

UComboBox* List(QWidget* parent, int x, int y) {
  auto* c = new UComboBox(parent);
  c->setGeometry(x, y, 280, 24);
  return c;
}

// Empties the list before adding, so the old selection goes too and callers must set the index or
// text afterwards. RedrawStop and RedrawOn bracket the change and must stay paired.
void Fill(UComboBox* list, const QStringList& items) {
  list->RedrawStop();
  list->CLEAR();
  for (const QString& item : items) list->AddItem(item);
  list->RedrawOn();
}

// What the list shows: an item, or a stored value that is none of them.
QString ShownText(const UComboBox* list) { return list->TextLabel->text(); }

// Built once on the first call and shared by both fade lists. Each item must read exactly as
// FadeTimeText writes its value, 300 giving "300 ms". The steps are uneven, so a time can't be
// worked out from an index.
const QStringList& FadeItems() {
  static const QStringList items = {QStringLiteral("off"),    QStringLiteral("100 ms"),  QStringLiteral("200 ms"),
                                    QStringLiteral("300 ms"), QStringLiteral("400 ms"),  QStringLiteral("500 ms"),
                                    QStringLiteral("600 ms"), QStringLiteral("800 ms"),  QStringLiteral("1000 ms"),
                                    QStringLiteral("1200 ms"), QStringLiteral("1500 ms"), QStringLiteral("2000 ms")};
  return items;
}

}  // namespace

QString FadeTimeText(int32_t ms) { return ms == 0 ? QStringLiteral("off") : QString::number(ms) + QStringLiteral(" ms"); }

FormAnimatedKar::FormAnimatedKar(QWidget* owner) : QDialog(owner) {
  setModal(true);
  setFixedSize(320, 270);
  LabelVideoType = new QLabel(this);
  LabelVideoType->setGeometry(20, 10, 280, 16);
  ComboVideo = List(this, 20, 28);
  LabelTextStyle = new QLabel(this);
  LabelTextStyle->setGeometry(20, 62, 280, 16);
  ComboTextStyle = List(this, 20, 80);
  (new QLabel(QStringLiteral("FADE IN"), this))->setGeometry(20, 114, 130, 16);
  ComboFadeIn = List(this, 20, 132);
  // Narrower than List makes it, so the two fade lists fit side by side: 20 to 150 and 170 to 300.
  ComboFadeIn->resize(130, 24);
  (new QLabel(QStringLiteral("FADE OUT"), this))->setGeometry(170, 114, 130, 16);
  ComboFadeOut = List(this, 170, 132);
  ComboFadeOut->resize(130, 24);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setGeometry(130, 220, 80, 28);
  CmdClose = new QPushButton(QStringLiteral("Close"), this);
  CmdClose->setGeometry(220, 220, 80, 28);
  connect(cmdOK, &QPushButton::clicked, this, &FormAnimatedKar::cmdOK_Click);
  connect(CmdClose, &QPushButton::clicked, this, &FormAnimatedKar::CmdClose_Click);
  // Must stay last, since it fills widgets created above.
  Form_Load();
}

void FormAnimatedKar::Form_Load() {
  const ProgramSettings& o = Settings();
  const QString title = QTx("animated_karaoke_options", "Animated karaoke options");
  setWindowTitle(title);
  LabelVideoType->setText(title);
  LabelTextStyle->setText(QTx("quality_of_the_karaoke_font", "Quality of the karaoke font"));
  Fill(ComboVideo, {QTx("animation_type_0", "Type 1 animation"), QTx("animation_type_1", "Type 2 animation"),
                    QTx("animation_type_2", "Type 3 animation")});
  Fill(ComboTextStyle, {QStringLiteral("System default"),
                        QTx("less_accurate_better_performance", "Less accurate (Better performance)"),
                        QTx("more_accurate_better_quality", "More accurate (Better quality)")});
  Fill(ComboFadeIn, FadeItems());
  Fill(ComboFadeOut, FadeItems());
  // The index goes in after the items, because Fill clears the list.
  ComboVideo->setListIndex(o.anitype);
  ComboTextStyle->setListIndex(o.anifonttype);
  // Set as text, not as an index, so a stored time outside the list still shows: 250 appears as
  // "250 ms".
  ComboFadeIn->setText(FadeTimeText(o.anifadein));
  ComboFadeOut->setText(FadeTimeText(o.anifadeout));
}

// Copies the lists into the settings first and then writes the options file. The dialog stays open
// afterwards.
void FormAnimatedKar::cmdOK_Click() {
  ProgramSettings& o = Settings();
  o.anitype = ComboVideo->ListIndex();
  o.anifonttype = ComboTextStyle->ListIndex();
  // Read from the shown text, the counterpart of FadeTimeText in Form_Load, so a time that is no
  // list item isn't replaced by a list position.
  o.anifadein = int32_t(LeadingNumber(ShownText(ComboFadeIn)));
  o.anifadeout = int32_t(LeadingNumber(ShownText(ComboFadeOut)));
  SaveOptions();
}

void FormAnimatedKar::CmdClose_Click() { close(); }

}  // namespace tb
