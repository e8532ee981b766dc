// Each chart's entry is a group named by the hex of its path's bytes: a path may hold any byte,
// and the settings file gives "/" and "\" meanings of their own.
#include "document/settings_song_store.h"

#include <QSettings>

namespace quillforge {
namespace {

const QString kMusic = QStringLiteral("music");
const QString kBpm = QStringLiteral("bpm");
const QString kOffset = QStringLiteral("offset");
const QString kSampleStart = QStringLiteral("sample-start");
const QString kSampleLength = QStringLiteral("sample-length");

class SongsFile : public QSettings {
 public:
  SongsFile()
      : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quillforge"),
                  QStringLiteral("songs")) {}
};

QString Group(const std::string& chart) {
  return QStringLiteral("chart-") +
         QString::fromLatin1(QByteArray(chart.data(), static_cast<qsizetype>(chart.size())).toHex());
}

}  // namespace

std::optional<SongValues> SettingsSongStore::Find(const std::string& chart) const {
  SongsFile settings;
  settings.beginGroup(Group(chart));
  bool bpm_read = false;
  bool offset_read = false;
  SongValues values;
  values.bpm = settings.value(kBpm).toString().toDouble(&bpm_read);
  values.offset = settings.value(kOffset).toString().toDouble(&offset_read);
  // An entry edited by hand into something the form would refuse counts as none.
  if (!bpm_read || !offset_read || !(values.bpm > 0)) return std::nullopt;
  values.music = settings.value(kMusic).toByteArray().toStdString();
  // Entries kept before the song list's part was give the defaults, as does one edited by hand
  // into something the form would refuse.
  bool start_read = false;
  bool length_read = false;
  const double start = settings.value(kSampleStart).toString().toDouble(&start_read);
  const double length = settings.value(kSampleLength).toString().toDouble(&length_read);
  if (start_read && length_read && !SampleStartFault(start) && !SampleLengthFault(length)) {
    values.sample_start = start;
    values.sample_length = length;
  }
  return values;
}

void SettingsSongStore::Keep(const std::string& chart, const SongValues& values) {
  SongsFile settings;
  settings.beginGroup(Group(chart));
  settings.setValue(kMusic, QByteArray::fromStdString(values.music));
  settings.setValue(kBpm, QString::number(values.bpm, 'g', 17));
  settings.setValue(kOffset, QString::number(values.offset, 'g', 17));
  settings.setValue(kSampleStart, QString::number(values.sample_start, 'g', 17));
  settings.setValue(kSampleLength, QString::number(values.sample_length, 'g', 17));
}

void SettingsSongStore::Forget(const std::string& chart) {
  SongsFile settings;
  settings.remove(Group(chart));
}

}  // namespace quillforge
