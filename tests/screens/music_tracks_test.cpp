#include "screens/music_tracks.h"

#include "runtime/services/media_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Entry text "N - Title" with N = list index + 1; file = title without
// blanks + ".mp3"; and the repository's script makes exactly those files,
// each a real mp3 (ID3 tag first).
TEST(MusicTracks, EntriesNameTheFilesTheScriptMakes) {
  QTemporaryDir dir;
  ASSERT_TRUE(test::makeMusic(dir.path()));
  QStringList expectedFiles;
  const QRegularExpression entry(QStringLiteral("^(\\d) - (.+)$"));
  for (std::size_t i = 0; i < screens::kMusicTracks.size(); ++i) {
    const screens::MusicTrack& track = screens::kMusicTracks[i];
    SCOPED_TRACE(QString(track.entryText).toStdString());
    EXPECT_EQ(track.listIndex, static_cast<int>(i));
    const auto match = entry.match(QString(track.entryText));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(match.captured(1).toInt(), track.listIndex + 1);
    if (i == 0) {
      EXPECT_EQ(QString(track.entryText), "1 - Sem Musica");
      EXPECT_TRUE(track.fileName.isEmpty());
      continue;
    }
    EXPECT_EQ(QString(track.fileName), match.captured(2).remove(' ') + ".mp3");
    QFile file(dir.filePath(QString(track.fileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(3) == "ID3");
    EXPECT_GT(file.size(), 100000);  // some 30 s of music
    expectedFiles << QString(track.fileName);
  }
  EXPECT_EQ(QString(screens::kMusicTracks[1].entryText), "2 - Kovi");
  QStringList made = QDir(dir.path()).entryList(QDir::Files);
  made.sort();
  expectedFiles.sort();
  EXPECT_EQ(made, expectedFiles);
}

}  // namespace
