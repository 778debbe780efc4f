/*
 * Edits a table of MIDI bank numbers, one row per channel, in a dialog. Opening copies the shared
 * ChannelBankSelection into tick boxes and number fields, and edits then live in those controls
 * until StoreBankTable writes them back and applies them. OK, export and import all pass through
 * StoreBankTable, so each of them changes the banks in force and not just a file. The window
 * handed in stops repainting from the constructor to the destructor, and SideWindowOpenFlag is set
 * for the same span.
 */
#include "sound/view/bank_w.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "sound/view/window_controls.h"
#include "sound/channel_banks.h"
#include "sound/sound_file_dialogs.h"

namespace tb {
namespace {

using forms::Twips;

constexpr const char* kBankFilter = "Tamboro Personal Bank  (*.pbk)|*.pbk";

// The leading whole number of a text, 0 when it has none.
int LeadingNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  // The number starts at its sign, if any. Sign and digits together are held to nine characters,
  // so toInt cannot overflow; "12ab" gives 12, and "xy" or a lone "-" gives 0.
  const int start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  while (i < text.size() && text[i].isDigit() && i - start < 9) ++i;
  return text.mid(start, i - start).toInt();
}

}  // namespace

BankW::BankW(QWidget* frozen, QWidget* parent) : QDialog(parent), frozen_(frozen) {
  setObjectName(QStringLiteral("BankW"));
  setWindowTitle(QStringLiteral("Sound Bank Editor"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(Twips(5400), Twips(6900));
  const QString useBank = QString::fromStdString(InterfaceTexts().GetOr("use_bank", "Use bank"));
  LabelB1 = AddSoundLabel(this, useBank, 600, 120, 1100);
  Label = AddSoundLabel(this, QStringLiteral("MSB CC #0"), 1700, 120, 1100);
  LabelB2 = AddSoundLabel(this, useBank, 2900, 120, 1100);
  Label1 = AddSoundLabel(this, QStringLiteral("LSB CC #32"), 4000, 120, 1200);
  for (int i = 1; i <= 16; ++i) {
    const int top = 120 + i * 360;
    // The labels are indexed from 0, while the boxes and fields use the channel number 1 to 16 and
    // leave slot 0 null.
    LabelEtCh[size_t(i - 1)] = AddSoundLabel(this, QString::number(i), 120, top, 400);
    CheckMSB[size_t(i)] = new QCheckBox(this);
    CheckMSB[size_t(i)]->setGeometry(Twips(900), Twips(top), Twips(300), Twips(285));
    TEXTMSB[size_t(i)] = new QLineEdit(QStringLiteral("0"), this);
    TEXTMSB[size_t(i)]->setGeometry(Twips(1700), Twips(top), Twips(900), Twips(300));
    CheckLSB[size_t(i)] = new QCheckBox(this);
    CheckLSB[size_t(i)]->setGeometry(Twips(3200), Twips(top), Twips(300), Twips(285));
    TEXTLSB[size_t(i)] = new QLineEdit(QStringLiteral("0"), this);
    TEXTLSB[size_t(i)]->setGeometry(Twips(4000), Twips(top), Twips(900), Twips(300));
    for (QLineEdit* field : {TEXTMSB[size_t(i)], TEXTLSB[size_t(i)]}) {
      // Connected before the table is first shown, so values set by ShowBankTable pass through the
      // same check as typed ones.
      connect(field, &QLineEdit::textChanged, this, [this, field] { TextValue_Change(field); });
      field->installEventFilter(this);
    }
  }
  vbkimport = AddSoundButton(this, QStringLiteral("..Import"), 120, 6300);
  vbkExport = AddSoundButton(this, QStringLiteral("..Export"), 1400, 6300);
  CmdOk = AddSoundButton(this, QStringLiteral("OK"), 2750, 6300);
  CmdAnnulla = AddSoundButton(this, QString(), 4050, 6300);
  connect(CmdOk, &KawButton::Click, this, &BankW::CmdOk_Click);
  connect(CmdAnnulla, &KawButton::Click, this, &BankW::CmdAnnulla_Click);
  connect(vbkExport, &KawButton::Click, this, &BankW::vbkExport_Click);
  connect(vbkimport, &KawButton::Click, this, &BankW::vbkimport_Click);

  // Load of the window.
  Ui().SideWindowOpenFlag = true;
  if (frozen_) frozen_->setUpdatesEnabled(false);
  ShowBankTable();
}

// frozen_ is a QPointer, so it reads as null if that window was destroyed first.
BankW::~BankW() {
  if (frozen_) frozen_->setUpdatesEnabled(true);
  Ui().SideWindowOpenFlag = false;
}

void BankW::ShowBankTable() {
  for (int i = 1; i <= 16; ++i) {
    const ChannelBankEntry& e = ChannelBankSelection()[size_t(i)];
    // Any use value the engine counts as on shows ticked.
    CheckMSB[size_t(i)]->setChecked(e.UseMsb != 0);
    CheckLSB[size_t(i)]->setChecked(e.UseLsb != 0);
    TEXTMSB[size_t(i)]->setText(QString::number(e.Msb));
    TEXTLSB[size_t(i)]->setText(QString::number(e.Lsb));
  }
}

void BankW::StoreBankTable() {
  // Works on a copy, so entry 0 is carried over unchanged and the shared table is replaced in one
  // assignment.
  std::array<ChannelBankEntry, 17> table = ChannelBankSelection();
  for (int i = 1; i <= 16; ++i) {
    ChannelBankEntry& e = table[size_t(i)];
    // On is written as -1, so an entry that was loaded with 1 becomes -1 once stored.
    e.UseMsb = CheckMSB[size_t(i)]->isChecked() ? -1 : 0;
    e.UseLsb = CheckLSB[size_t(i)]->isChecked() ? -1 : 0;
    // The lower bound matters here: the field's own check caps at 127 but lets "-5" stand, which
    // is stored as 0.
    e.Msb = static_cast<uint8_t>(std::clamp(LeadingNumber(TEXTMSB[size_t(i)]->text()), 0, 127));
    e.Lsb = static_cast<uint8_t>(std::clamp(LeadingNumber(TEXTLSB[size_t(i)]->text()), 0, 127));
  }
  ChannelBankSelection() = table;
  ApplyChannelBankSelection();
}

void BankW::TextValue_Change(QLineEdit* field) {
  const QString normal = QString::number(std::min(LeadingNumber(field->text()), 127));
  // setText fires textChanged again; the second pass finds the text already normal and ends the
  // recursion. "200" becomes "127", "007" becomes "7" and an emptied field "0".
  if (field->text() != normal) field->setText(normal);
}

bool BankW::eventFilter(QObject* watched, QEvent* event) {
  // The selection waits for the event loop, since a mouse press that gives the focus would
  // otherwise set the cursor afterwards and undo it. Three characters cover the longest value,
  // 127.
  if (event->type() == QEvent::FocusIn)
    if (auto* field = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, field, [field] { field->setSelection(0, 3); });
  return QDialog::eventFilter(watched, event);
}

void BankW::CmdOk_Click() {
  // The values are in force before the file is written, so a failed save leaves them applied and
  // the window open.
  StoreBankTable();
  if (!SaveChannelBankFile(ChannelBankFilePath())) {
    ShowSoundFileError("Cannot save : " + ChannelBankFilePath());
    return;
  }
  accept();
}

void BankW::CmdAnnulla_Click() { reject(); }

void BankW::vbkExport_Click() {
  const auto path = ChooseSoundExportFile(Paths().DocumentsPath + "/TamboroPro/USER/TamboroBank", kBankFilter, ".pbk");
  if (!path) return;
  // The file is written from the shared table, so the controls must be stored first. A dismissed
  // file dialog has returned by now and stores nothing.
  StoreBankTable();
  if (!SaveChannelBankFile(*path)) ShowSoundFileError("Cannot save : " + *path);
}

void BankW::vbkimport_Click() {
  const auto path = ChooseSoundImportFile("", kBankFilter);
  // A dismissed dialog counts as a failed read, so it is reported like an invalid file.
  const bool read = path && LoadChannelBankFile(*path);
  ShowSoundImportResult(read);
  if (!read) return;
  // Loading fills the shared table; showing it and storing it again brings the values into range
  // and applies them to the channels.
  ShowBankTable();
  StoreBankTable();
}

}  // namespace tb
