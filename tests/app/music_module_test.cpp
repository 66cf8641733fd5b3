#include <gtest/gtest.h>

#include <QFile>

#include "app_support.h"
#include "runtime/services/media_clip.h"
#include "runtime/services/media_support.h"
#include "screens/activa_kovi_musicas.h"

namespace app_test {
namespace {

// Whether a library whose file name contains `name` is mapped into this
// process.
bool mapped(const char* name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read /proc/self/maps";
    return false;
  }
  return maps.readAll().contains(name);
}

class MusicModuleTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::useHeadlessAudio();
    QDir(book.dir()).mkdir(QStringLiteral("musicas"));
    const QString built(QStringLiteral(EBOOK_BINARY_DIR "/sample/musicas/Kovi.mp3"));
    if (!QFile::copy(built, book.dir() + QStringLiteral("/musicas/Kovi.mp3")))
      test::makeMusic(book.dir() + QStringLiteral("/musicas"), {QStringLiteral("Kovi.mp3")});
    book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Capítulo I")});
  }
};

// The program as composed links no multimedia library: the entry screen
// and the main window come up without Qt Multimedia or the sound server's
// client, and "Musica ON" loads them with the media module and plays.
TEST_F(MusicModuleTest, TheSoundLibrariesLoadWithTheFirstMusic) {
  QDir::setCurrent(book.dir());
  program = std::make_unique<app::Program>(&dialogs, &shell);
  program->start();
  ASSERT_TRUE(program->forms().isLoaded(QStringLiteral("PainelEntrada")));
  openIn(book.dir());
  for (const char* library : {"libQt6Multimedia", "libpulse", "ebook_media"}) {
    SCOPED_TRACE(library);
    EXPECT_FALSE(mapped(library));
  }

  click(view->frame()->findChild<QWidget*>(QStringLiteral("LabelMusicaON")));
  auto* chooser =
      qobject_cast<screens::ActivaKOVImusicas*>(program->forms().find(QStringLiteral("ActivaKOVImusicas")));
  ASSERT_NE(chooser, nullptr) << boxesText(dialogs.shown());
  EXPECT_TRUE(mapped("ebook_media"));
  EXPECT_TRUE(mapped("libQt6Multimedia"));
  EXPECT_TRUE(chooser->OLE1->isPlaying());
  EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->OLE1->position() > 300; }, 10000));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
}

}  // namespace
}  // namespace app_test
