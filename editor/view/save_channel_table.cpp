/*
 * Serves the save dialog's channel table to a Qt view from seventeen stored rows.
 * RefreshChannelTable copies the channel state into rows 1 to 16, and data then answers from those
 * rows alone. Edits come in through setData, which holds typed values to their ranges. A fixed
 * volume also decides the volume shown beside it, so that edit refreshes the whole table.
 */
#include "editor/view/save_channel_table.h"

#include <QColor>
#include <QRegularExpression>

#include <cmath>
#include <optional>

#include "midi/channel_commands.h"
#include "midi/song_model.h"
#include "sound/sound_tables.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kNoProgram = 254;  // no program has been sent to the channel

// The leading number of a text, 0 when it has none; empty when the text is empty.
std::optional<double> LeadingNumber(const QString& typed) {
  // Needs at least one digit: " 12.5dB" gives 12.5, while "-" gives nothing, which is how a dash
  // comes to mean no fixed volume.
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+(\\.\\d*)?)"));
  const QRegularExpressionMatch m = number.match(typed);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble();
}

}  // namespace

SaveChannelTable::SaveChannelTable(std::function<QString(int)> instrumentCaption, QObject* parent)
    : QAbstractTableModel(parent), instrumentCaption_(std::move(instrumentCaption)) {
  // Set once here, since refreshing starts at row 1 and leaves the click row alone.
  rows_[0].instrument = QStringLiteral("Click - Metronome");
}

// A table has no child rows, so a valid parent gets 0.
int SaveChannelTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 17; }
int SaveChannelTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant SaveChannelTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* kHeads[kColumns] = {"", "", "OutPut", "Instrument", "Vol (%)", "Fixed Vol.", "Dyn", "Midi Vol."};
  return QString::fromLatin1(kHeads[section]);
}

// The click row can be ticked but not edited.
Qt::ItemFlags SaveChannelTable::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled;
  if (index.column() == kSave) f |= Qt::ItemIsUserCheckable;
  if (index.row() > 0 && (index.column() == kTrack || index.column() == kFixedVolume)) f |= Qt::ItemIsEditable;
  return f;
}

QVariant SaveChannelTable::data(const QModelIndex& index, int role) const {
  const Row& r = rows_[static_cast<size_t>(index.row())];
  const bool click = index.row() == 0;
  if (role == Qt::CheckStateRole && index.column() == kSave) return r.save ? Qt::Checked : Qt::Unchecked;
  // The volume cell is dark red when a fixed volume replaces the channel's own and dark grey
  // otherwise.
  if (role == Qt::BackgroundRole && index.column() == kVolume && !click) {
    return r.volumeFixed ? QColor(128, 0, 0) : QColor(64, 64, 64);
  }
  if (role == Qt::ForegroundRole && index.column() == kVolume && !click) return QColor(Qt::white);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // Apart from its tick, the click row shows nothing but its name.
  if (click) return index.column() == kInstrument ? r.instrument : QVariant();
  switch (index.column()) {
    case kChannel: return index.row();
    case kTrack: return r.track;
    case kInstrument: return r.instrument;
    case kVolume: return r.volume;
    case kFixedVolume: return r.fixedVolume;
    case kDynamics: return r.dynamics;
    case kMidiVolume: return r.midiVolume;
    default: return {};
  }
}

bool SaveChannelTable::setData(const QModelIndex& index, const QVariant& value, int role) {
  Row& r = rows_[static_cast<size_t>(index.row())];
  if (role == Qt::CheckStateRole && index.column() == kSave) {
    r.save = value.toInt() == Qt::Checked;
  } else if (role == Qt::EditRole && index.column() == kTrack && index.row() > 0) {
    r.track = static_cast<uint8_t>(OutputChannelValue(value.toString()));
  } else if (role == Qt::EditRole && index.column() == kFixedVolume && index.row() > 0) {
    r.fixedVolume = FixedVolumeText(value.toString());
    // The refresh works out the volume cell anew and reports the whole table as changed, so the
    // single-cell signal below is skipped.
    RefreshChannelTable();
    return true;
  } else {
    return false;
  }
  emit dataChanged(index, index);
  return true;
}

// Examples: "200" gives "127", "-5" gives "0", "64.9" gives "64" and an empty text gives "-".
QString SaveChannelTable::FixedVolumeText(const QString& typed) {
  const std::optional<double> n = LeadingNumber(typed);
  if (!n) return QStringLiteral("-");
  if (*n < 0) return QStringLiteral("0");
  if (*n > 127) return QStringLiteral("127");
  return QString::number(static_cast<int>(*n));
}

// Text without a number counts as 0 and so becomes channel 1; "20" becomes 16 and "3.7" becomes 3.
// The result therefore fits the row's uint8_t.
int SaveChannelTable::OutputChannelValue(const QString& typed) {
  const double n = LeadingNumber(typed).value_or(0);
  return static_cast<int>(std::clamp(n, 1.0, 16.0));
}

// Output channel and tick are taken anew from the channel state, so what those cells held before
// is replaced; fixedVolume is only read.
void SaveChannelTable::RefreshChannelTable() {
  // A base that is not positive is replaced by 75, which also rules out a division by zero.
  const int base = Settings().BaseMidiVol > 0 ? Settings().BaseMidiVol : 75;
  std::array<int32_t, 17> programs{};
  for (int i = 1; i <= 16; ++i) {
    const ChannelSnapshot c = ReadChannel(i);
    Row& r = rows_[static_cast<size_t>(i)];
    r.track = c.output;
    r.save = !c.muted;
    r.midiVolume = QString::number(c.volume);
    r.volumeFixed = LeadingNumber(r.fixedVolume).has_value();
    // The volume is shown relative to the base: with a base of 75, a channel at 60 shows 80 and
    // one at 75 shows 100.
    r.volume = r.volumeFixed ? r.fixedVolume : QString::number(static_cast<int>(c.volumePercent * 100 / base));
    programs[static_cast<size_t>(i)] = c.program;
    // 64 is the neutral offset and leaves the cell blank; 70 shows as 6 and 60 as -4.
    r.dynamics = c.velocityOffset == 64 ? QString() : QString::number(int(c.velocityOffset) - 64);
  }
  for (int i = 1; i <= 16; ++i) {
    const int32_t program = programs[static_cast<size_t>(i)];
    QString& instrument = rows_[static_cast<size_t>(i)].instrument;
    if (program == kNoProgram) {
      instrument.clear();
    } else if (i == 10) {
      instrument = QString::fromStdString(ProgramName(program, true)).left(24);
    } else {
      instrument = instrumentCaption_ ? instrumentCaption_(i) : QString::fromStdString(ProgramName(program, false));
    }
  }
  emit dataChanged(index(0, 0), index(16, kColumns - 1));
}

}  // namespace tb
