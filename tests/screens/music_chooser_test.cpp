#include <QFile>
#include <QPointer>

#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/services/media_clip.h"
#include "runtime/services/media_support.h"
#include "runtime/units.h"
#include "screen_test_support.h"
#include "screens/activa_kovi_musicas.h"
#include "screens/music_tracks.h"

namespace {

using screens::ActivaKOVImusicas;
using screens_test::click;
using screens_test::flushDeletes;

constexpr int kWaitMs = 10000;

// The seven tracks, made once for the suite: the build's own (made by
// sample/music/make_music.sh into <build>/sample/musicas) when they are
// there, or made now with the same script.
class MusicChooserTest : public screens_test::ScreensTest {
 protected:
  static void SetUpTestSuite() {
    test::useHeadlessAudio();
    s_music = new QTemporaryDir;
    const QDir built(QStringLiteral(EBOOK_BINARY_DIR "/sample/musicas"));
    QStringList missing;
    for (const auto& track : screens::kMusicTracks) {
      if (track.fileName.isEmpty()) continue;
      const QString name(track.fileName);
      if (!QFile::copy(built.filePath(name), s_music->filePath(name))) missing << name;
    }
    if (!missing.isEmpty()) test::makeMusic(s_music->path(), missing);
  }
  static void TearDownTestSuite() {
    delete s_music;
    s_music = nullptr;
  }

  // "musicas" beside the book, holding the seven tracks.
  void SetUp() override {
    ScreensTest::SetUp();
    QDir(book.dir()).mkdir("musicas");
    for (const auto& track : screens::kMusicTracks) {
      if (track.fileName.isEmpty()) continue;
      const QString name(track.fileName);
      ASSERT_TRUE(QFile::copy(s_music->filePath(name), book.dir() + "/musicas/" + name))
          << name.toStdString();
    }
    showMain();
  }

  ActivaKOVImusicas* chooser() { return form<ActivaKOVImusicas>("ActivaKOVImusicas"); }
  void musicOn() { click(openers()->LabelMusicaON); }
  void musicOff() { click(openers()->LabelMusicaOFF); }
  // A click on the entry of list index, as the reader makes it.
  void choose(int index, Qt::KeyboardModifiers modifiers = {}) {
    runtime::ListBox* list = chooser()->ListMusicasKovi;
    QListWidgetItem* item = list->item(index);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
  }
  // The clips that play, as their numbers k (OLEk).
  QList<int> playing() {
    QList<int> ks;
    for (int k = 1; k <= 7; ++k)
      if (chooser()->clip(k)->isPlaying()) ks << k;
    return ks;
  }
  static bool playsPast(const runtime::MediaClip* clip, qint64 ms) {
    return QTest::qWaitFor([&] { return clip->position() > ms; }, kWaitMs) && clip->isPlaying();
  }
  void removeTrack(const QString& name) { ASSERT_TRUE(QFile::remove(book.dir() + "/musicas/" + name)); }

  static QTemporaryDir* s_music;
};
QTemporaryDir* MusicChooserTest::s_music = nullptr;

TEST_F(MusicChooserTest, MusicOnOpensTheChooserPlayingKovi) {
  musicOn();
  ActivaKOVImusicas* c = chooser();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->windowTitle(), QString("Bodrana"));
  EXPECT_TRUE(c->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(c->pos(), QPoint(runtime::px(3375), runtime::px(7485)));
  EXPECT_EQ(c->size(), QSize(runtime::px(1560), runtime::px(540)));

  runtime::ListBox* list = c->ListMusicasKovi;
  EXPECT_EQ(list->geometry(), runtime::px({15, 30, 1545, 510}));
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  ASSERT_EQ(list->count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(list->item(i)->text(), QString(screens::kMusicTracks[i].entryText));
    EXPECT_EQ(list->item(i)->data(Qt::UserRole).toInt(), i + 1);
  }
  EXPECT_EQ(list->item(0)->text(), QString("1 - Sem Musica"));
  EXPECT_TRUE(list->selectedItems().isEmpty());  // nothing highlighted yet
  // Two entries show at a time; the list scrolls to the others.
  EXPECT_GE(list->viewport()->height(), 2 * list->visualItemRect(list->item(0)).height());
  EXPECT_LT(list->viewport()->height(), 3 * list->visualItemRect(list->item(0)).height());

  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(c->clip(k)->objectName(), QString("OLE%1").arg(k));
    EXPECT_EQ(c->clip(k)->filePath(), book.dir() + "/musicas/" + QString(screens::kMusicTracks[k].fileName));
  }
  EXPECT_EQ(playing(), QList<int>{1});
  ASSERT_TRUE(playsPast(c->OLE1, 300));
  const qint64 earlier = c->OLE1->position();
  ASSERT_TRUE(playsPast(c->OLE1, earlier + 300));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MusicChooserTest, ASecondMusicOnDoesNotRestartTheMusic) {
  musicOn();
  QPointer<ActivaKOVImusicas> first = chooser();
  ASSERT_TRUE(playsPast(first->OLE1, 1500));
  musicOn();
  EXPECT_EQ(chooser(), first.data());
  EXPECT_EQ(playing(), QList<int>{1});
  EXPECT_GT(first->OLE1->position(), 1400);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Entry of list index k plays OLEk, and only it; the same entry again
// restarts it from its beginning.
TEST_F(MusicChooserTest, EachEntryPlaysItsOwnTrackAlone) {
  musicOn();
  for (int k : {4, 1, 7, 2}) {
    SCOPED_TRACE(k);
    choose(k);
    EXPECT_EQ(chooser()->ListMusicasKovi->ListIndex(), k);
    EXPECT_EQ(playing(), QList<int>{k});
    ASSERT_TRUE(playsPast(chooser()->clip(k), 200));
  }
  runtime::MediaClip* seven = chooser()->OLE2;
  ASSERT_TRUE(playsPast(seven, 1200));
  choose(2);
  EXPECT_LT(seven->position(), 1000);
  ASSERT_TRUE(playsPast(seven, 100));
  EXPECT_EQ(playing(), QList<int>{2});
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MusicChooserTest, SemMusicaLeavesSilenceAndTheChooserOpen) {
  musicOn();
  choose(3);
  ASSERT_TRUE(playsPast(chooser()->OLE3, 100));
  choose(0);
  EXPECT_TRUE(playing().isEmpty());
  EXPECT_TRUE(forms->isLoaded("ActivaKOVImusicas"));
  EXPECT_TRUE(chooser()->isVisible());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// With several entries highlighted by Ctrl and Shift clicks, the entry
// clicked last plays.
TEST_F(MusicChooserTest, OnlyTheEntryClickedLastPlays) {
  musicOn();
  choose(1);
  choose(3, Qt::ControlModifier);
  choose(5, Qt::ShiftModifier);
  EXPECT_GE(chooser()->ListMusicasKovi->selectedItems().size(), 2);
  EXPECT_EQ(playing(), QList<int>{5});
}

TEST_F(MusicChooserTest, MusicOffStopsAndUnloadsThenOnStartsKoviAgain) {
  musicOn();
  QPointer<ActivaKOVImusicas> first = chooser();
  // Kovi plays well past its first second before another track is chosen,
  // so that a Kovi that went on where it was would show it.
  ASSERT_TRUE(playsPast(first->OLE1, 1500));
  choose(6);
  ASSERT_TRUE(playsPast(first->OLE6, 200));
  QPointer<runtime::MediaClip> six = first->OLE6;
  musicOff();
  EXPECT_FALSE(forms->isLoaded("ActivaKOVImusicas"));
  // The unloaded form and its clips are destroyed later, by the event loop:
  // the clip is still there to say it fell silent at once.
  ASSERT_FALSE(six.isNull());
  EXPECT_FALSE(six->isPlaying());
  flushDeletes();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(six.isNull());
  EXPECT_TRUE(forms->isLoaded("eBView"));
  EXPECT_FALSE(forms->ended());

  musicOn();
  ASSERT_TRUE(chooser());
  EXPECT_EQ(playing(), QList<int>{1});
  // Kovi starts again from its beginning, and plays.
  EXPECT_LT(chooser()->OLE1->position(), 1000);
  EXPECT_TRUE(playsPast(chooser()->OLE1, 200));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MusicChooserTest, MusicOffWhileClosedDoesNothing) {
  musicOff();
  EXPECT_EQ(forms->loadedForms(), QStringList{"eBView"});
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_FALSE(forms->ended());
}

// The first track missing: the "Musica ON" trap shows its box and the
// chooser stays closed (it is not half open); once the file is back,
// "Musica ON" works.
TEST_F(MusicChooserTest, AMissingFirstTrackAsksToReinstall) {
  removeTrack("Kovi.mp3");
  musicOn();
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].kind, testing_support::ShownBox::Message);
  EXPECT_EQ(dialogs.shown()[0].prompt, QString("Reinstale o eBook ."));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("eBook corrompido!"));
  EXPECT_FALSE(forms->isLoaded("ActivaKOVImusicas"));
  EXPECT_TRUE(forms->isLoaded("eBView"));

  ASSERT_TRUE(QFile::copy(s_music->filePath("Kovi.mp3"), book.dir() + "/musicas/Kovi.mp3"));
  musicOn();
  ASSERT_TRUE(chooser());
  EXPECT_EQ(playing(), QList<int>{1});
  EXPECT_EQ(dialogs.shown().size(), 1);
}

// A chosen track that cannot be played: silence, a box that says so, and
// the chooser stays open for another choice.
TEST_F(MusicChooserTest, AMissingChosenTrackSaysSoAndKeepsTheChooser) {
  removeTrack("MarAzul.mp3");
  musicOn();
  choose(2);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(
      dialogs.shown()[0].prompt,
      QString(
          "Não foi possível tocar esta música.\nFicheiro de música não encontrado: %1/musicas/MarAzul.mp3")
          .arg(book.dir()));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Musica invalida!"));
  EXPECT_TRUE(playing().isEmpty());
  ASSERT_TRUE(chooser());
  choose(3);
  EXPECT_EQ(playing(), QList<int>{3});
  EXPECT_EQ(dialogs.shown().size(), 1);
}

// A Ctrl or Shift click, with the modifier key held down on the list as the
// reader holds it, is one Click: a track that cannot be played says so in
// one box, not two.
TEST_F(MusicChooserTest, AModifierClickIsOneClick) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifier modifier;
  };
  const Case cases[] = {{"Ctrl", Qt::Key_Control, Qt::ControlModifier},
                        {"Shift", Qt::Key_Shift, Qt::ShiftModifier}};
  removeTrack("MarAzul.mp3");
  musicOn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    choose(1);
    const qsizetype before = dialogs.shown().size();
    runtime::ListBox* list = chooser()->ListMusicasKovi;
    QTest::keyPress(list, c.key, c.modifier);
    choose(2, c.modifier);
    QTest::keyRelease(list, c.key, c.modifier);
    EXPECT_EQ(list->ListIndex(), 2);
    ASSERT_EQ(dialogs.shown().size(), before + 1);
    EXPECT_EQ(dialogs.shown().back().prompt.section('\n', 0, 0),
              QString("Não foi possível tocar esta música."));
    EXPECT_EQ(dialogs.shown().back().buttons, 48);
    EXPECT_EQ(dialogs.shown().back().title, QString("Musica invalida!"));
    EXPECT_TRUE(playing().isEmpty());
  }
  // The keys still choose an entry: Down from "3 - Mar Azul" plays "4 - ...".
  const qsizetype before = dialogs.shown().size();
  QTest::keyClick(chooser()->ListMusicasKovi, Qt::Key_Down);
  EXPECT_EQ(chooser()->ListMusicasKovi->ListIndex(), 3);
  EXPECT_EQ(playing(), QList<int>{3});
  EXPECT_EQ(dialogs.shown().size(), before);
}

// Closing the main window leaves the chooser open and the music playing.
TEST_F(MusicChooserTest, TheMusicGoesOnAfterTheMainWindowCloses) {
  musicOn();
  ASSERT_TRUE(playsPast(chooser()->OLE1, 200));
  forms->find("eBView")->close();
  EXPECT_FALSE(forms->isLoaded("eBView"));
  flushDeletes();
  ASSERT_TRUE(chooser());
  EXPECT_TRUE(forms->isLoaded("Despedida"));
  const qint64 earlier = chooser()->OLE1->position();
  ASSERT_TRUE(playsPast(chooser()->OLE1, earlier + 200));
  EXPECT_FALSE(forms->ended());
}

}  // namespace
