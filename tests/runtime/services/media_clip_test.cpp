/*
 * Plays a generated MP3 through runtime::MediaClip and watches its position and playing state in
 * real time. The suite sets up silent audio and makes the track once, and the playback tests share
 * that file while creating their own clips. Waiting goes through the Qt event loop, which the
 * player needs in order to advance. Further tests cover files that are refused at play() and the
 * folder used when none is given.
 */
#include "runtime/services/media_clip.h"

#include "book/error.h"
#include "runtime/services/media_support.h"
#include "runtime/services/paths.h"

#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper limit of a wait in milliseconds; the wait ends as soon as its condition holds.
constexpr int kWaitMs = 10000;

class MediaClipTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The audio settings are environment variables and
  // have to be in place before a player exists; the track comes from an external script, so it is
  // made once and shared.
  static void SetUpTestSuite() {
    test::useHeadlessAudio();
    s_music = new QTemporaryDir;
    test::makeMusic(s_music->path(), {"Kovi.mp3"});
  }
  static void TearDownTestSuite() {
    delete s_music;
    s_music = nullptr;
  }
  static QString folder() { return s_music->path(); }

  // Static because the suite hooks run without a fixture object.
  static QTemporaryDir* s_music;
};
QTemporaryDir* MediaClipTest::s_music = nullptr;

// Waits until the clip has played past `ms`.
bool playsPast(const runtime::MediaClip& clip, qint64 ms) {
  // The playing state is checked after the wait, so a clip that passed the mark and then stopped
  // does not count.
  return QTest::qWaitFor([&] { return clip.position() > ms; }, kWaitMs) && clip.isPlaying();
}

TEST_F(MediaClipTest, PlaysInTheBackgroundWithThePositionAdvancing) {
  runtime::MediaClip clip("Kovi.mp3", folder());
  EXPECT_EQ(clip.filePath(), folder() + "/Kovi.mp3");
  EXPECT_FALSE(clip.isPlaying());
  EXPECT_EQ(clip.position(), 0);

  clip.play();
  EXPECT_TRUE(clip.isPlaying());  // play() has returned; the music goes on
  ASSERT_TRUE(playsPast(clip, 300));
  const qint64 earlier = clip.position();
  ASSERT_TRUE(playsPast(clip, earlier + 500));
}

// Playing again starts from the beginning, whether the clip was closed first
// or is still playing (a click on the entry that plays).
TEST_F(MediaClipTest, PlayAgainRestartsFromTheBeginning) {
  for (const bool closeFirst : {true, false}) {
    SCOPED_TRACE(closeFirst ? "closed, then played" : "played while playing");
    runtime::MediaClip clip("Kovi.mp3", folder());
    clip.play();
    // 1500 lies above both limits checked below, so a clip that resumed where it was would fail
    // them.
    ASSERT_TRUE(playsPast(clip, 1500));
    if (closeFirst) {
      clip.close();
      EXPECT_FALSE(clip.isPlaying());
      EXPECT_NO_THROW(clip.close());  // closing a silent clip is harmless
      EXPECT_FALSE(clip.isPlaying());
    }
    clip.play();
    EXPECT_TRUE(clip.isPlaying());
    EXPECT_LT(clip.position(), 1000);
    ASSERT_TRUE(playsPast(clip, 100));
    // Looks again after some playback: a player that first reported a low position and then went
    // on from the old one would be past 1500 here.
    EXPECT_LT(clip.position(), 1400);
  }
}

TEST_F(MediaClipTest, CloseBeforeAnyPlayIsHarmless) {
  runtime::MediaClip clip("Kovi.mp3", folder());
  EXPECT_NO_THROW(clip.close());
  EXPECT_FALSE(clip.isPlaying());
}

TEST_F(MediaClipTest, DestroyingThePlayingClipStopsTheMusic) {
  auto clip = std::make_unique<runtime::MediaClip>("Kovi.mp3", folder());
  clip->play();
  ASSERT_TRUE(playsPast(*clip, 200));
  // The player is a child of the clip, and QPointer turns null when it is deleted. That lets the
  // test see its end without touching a dead object.
  QPointer<QMediaPlayer> player = clip->findChild<QMediaPlayer*>();
  ASSERT_TRUE(player);
  // The spy outlives the player and keeps the recorded states, so the last one can still be read
  // after the clip is gone.
  QSignalSpy states(player.data(), &QMediaPlayer::playbackStateChanged);
  clip.reset();
  EXPECT_FALSE(player);
  ASSERT_FALSE(states.isEmpty());
  EXPECT_EQ(states.last().at(0).value<QMediaPlayer::PlaybackState>(), QMediaPlayer::StoppedState);
}

TEST_F(MediaClipTest, FilesThatCannotBePlayedThrowAtPlay) {
  QTemporaryDir dir;
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write("x.mp3", "Isto nao e musica.\n");
  write("vazio.mp3", "");
  // The length is given because the data contains zero bytes: 4 + 4 + 4 = 12. Without it
  // QByteArray would stop at the first zero, after five bytes.
  write("riff.mp3", QByteArray("RIFF\x24\x00\x00\x00WAVE", 12));
  // A folder exists under that name but is no file, and is expected to give the same error 53 as a
  // missing one.
  QDir(dir.path()).mkdir("pasta.mp3");

  struct Case {
    const char* name;
    QString file;
    int number;
    QString message;
  };
  const Case cases[] = {
      {"missing file", "Kovi.mp3", 53, "Ficheiro de música não encontrado: " + dir.path() + "/Kovi.mp3"},
      {"a folder of that name", "pasta.mp3", 53,
       "Ficheiro de música não encontrado: " + dir.path() + "/pasta.mp3"},
      {"text file", "x.mp3", 321, "O ficheiro não é música MP3: " + dir.path() + "/x.mp3"},
      {"empty file", "vazio.mp3", 321, "O ficheiro não é música MP3: " + dir.path() + "/vazio.mp3"},
      {"wave file", "riff.mp3", 321, "O ficheiro não é música MP3: " + dir.path() + "/riff.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands outside the try block: making a clip for a bad file must not throw, the error belongs
    // to play().
    runtime::MediaClip clip(c.file, dir.path());
    try {
      clip.play();
      ADD_FAILURE() << "play() did not throw";
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.description().toStdString(), c.message.toStdString());
    }
    EXPECT_FALSE(clip.isPlaying());
  }
}

TEST_F(MediaClipTest, MusicIsLookedForInMusicasOfTheCurrentFolder) {
  QTemporaryDir dir;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // Asked of the current folder itself, whose path may differ from dir.path() when the temporary
  // folder is reached through a symbolic link.
  const QString expected = QDir::current().absoluteFilePath("musicas");
  const QString folder = runtime::musicFolder();
  const QString path = runtime::MediaClip("Kovi.mp3").filePath();
  // Restored before the checks, so their outcome cannot leave the process in a folder that is
  // about to be deleted.
  QDir::setCurrent(before);
  EXPECT_EQ(folder.toStdString(), expected.toStdString());
  EXPECT_EQ(path.toStdString(), (expected + "/Kovi.mp3").toStdString());
}

}  // namespace
