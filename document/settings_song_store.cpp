// Each chart's entry is a group named by the hex of its path's bytes: a path may hold any byte,
// and the settings file gives "/" and "\" meanings of their own.
#include "document/settings_song_store.h"

#include <QSettings>

#include "formats/song_field_table.h"

namespace quillforge {
namespace {

class SongsFile : public QSettings {
 public:
  SongsFile()
      : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quillforge"),
                  QStringLiteral("songs")) {}
};

QString Key(const SongFieldRow& row) {
  return QString::fromUtf8(row.key.value);
}

QString Group(const std::string& chart) {
  return QStringLiteral("chart-") +
         QString::fromLatin1(QByteArray(chart.data(), static_cast<qsizetype>(chart.size())).toHex());
}

}  // namespace

std::optional<SongValues> SettingsSongStore::Find(const std::string& chart) const {
  SongsFile settings;
  settings.beginGroup(Group(chart));
  SongValues values;
  SongSettings checked;
  for (const SongFieldRow& row : SongFieldRows()) {
    const FieldMember& member = row.member.value;
    const QString key = Key(row);
    if (member.kept_text != nullptr) {
      values.*member.kept_text = settings.value(key).toByteArray().toStdString();
      continue;
    }
    if (member.kept_number == nullptr) continue;
    bool read = false;
    const double number = settings.value(key).toString().toDouble(&read);
    checked.*member.number = number;
    // An entry kept before the field was, or edited by hand into what the form would refuse,
    // gives the field's default where it has one (the offset 0, the song list's part from 0
    // for 12 s), and counts as none where it has not (the BPM).
    if (read && !row.check.value(checked)) {
      values.*member.kept_number = number;
    } else if (row.when_missing.value) {
      values.*member.kept_number = *row.when_missing.value;
    } else {
      return std::nullopt;
    }
  }
  return values;
}

void SettingsSongStore::Keep(const std::string& chart, const SongValues& values) {
  SongsFile settings;
  settings.beginGroup(Group(chart));
  for (const SongFieldRow& row : SongFieldRows()) {
    const FieldMember& member = row.member.value;
    if (member.kept_text != nullptr) {
      settings.setValue(Key(row), QByteArray::fromStdString(values.*member.kept_text));
    } else if (member.kept_number != nullptr) {
      settings.setValue(Key(row), QString::number(values.*member.kept_number, 'g', 17));
    }
  }
}

void SettingsSongStore::Forget(const std::string& chart) {
  SongsFile settings;
  settings.remove(Group(chart));
}

}  // namespace quillforge
