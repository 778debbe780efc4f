#pragma once
#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace tb {

// The save dialog's channel table: row 0 the click track, rows 1 to 16 the channels with
// their save tick, output channel, instrument, volume, fixed volume, dynamics and the song's
// own volume. The ticks, the output channels and the fixed volumes are edited in place and
// held to their ranges as they are typed.
class SaveChannelTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kChannel, kSave, kTrack, kInstrument, kVolume, kFixedVolume, kDynamics, kMidiVolume, kColumns };

  // The main window's instrument caption of a channel, read at each refresh.
  explicit SaveChannelTable(std::function<QString(int)> instrumentCaption, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Every row from the channel state: output channels, ticks (the muted channels not),
  // volumes, instruments and dynamics; the fixed-volume boxes keep what was typed.
  void RefreshChannelTable();

  // The rules of the boxes as the user types: a fixed volume 0 to 127 or "-", an output
  // channel 1 to 16.
  static QString FixedVolumeText(const QString& typed);
  static int OutputChannelValue(const QString& typed);

  bool CheckSave(int row) const { return rows_[static_cast<size_t>(row)].save; }
  uint8_t OutChannel(int channel) const { return rows_[static_cast<size_t>(channel)].track; }
  QString Fvol(int channel) const { return rows_[static_cast<size_t>(channel)].fixedVolume; }

 private:
  struct Row {
    bool save = false;
    uint8_t track = 1;
    QString instrument, volume, dynamics, midiVolume;
    bool volumeFixed = false;
    QString fixedVolume = QStringLiteral("-");
  };
  std::function<QString(int)> instrumentCaption_;
  std::array<Row, 17> rows_{};
};

}  // namespace tb
