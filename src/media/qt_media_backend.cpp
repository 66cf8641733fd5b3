/*
 * Supplies players for local media files through Qt Multimedia, a separate one for each
 * createPlayback() call, so clips don't share a source or a position.
 */
#include "qt_media_backend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

namespace {

class QtMediaPlayback : public QObject, public runtime::MediaPlayback {
 public:
  explicit QtMediaPlayback(QObject* parent)
      : QObject(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this)) {
    m_player->setAudioOutput(m_output);
  }

  // A newly set source begins at its start anyway; only a repeat of the same file, perhaps still
  // playing, needs the rewind.
  void playFromStart(const QString& absolutePath) override {
    const QUrl source = QUrl::fromLocalFile(absolutePath);
    if (m_player->source() != source) {
      m_player->setSource(source);
    } else {
      // Stopping rewinds, so the same file played again starts from the top.
      m_player->stop();
    }
    m_player->play();
  }
  void stop() override { m_player->stop(); }
  bool isPlaying() const override { return m_player->playbackState() == QMediaPlayer::PlayingState; }
  qint64 position() const override { return m_player->position(); }

 private:
  QMediaPlayer* m_player;
  QAudioOutput* m_output;
};

}  // namespace

// The player and its output are children of the returned object, so deleting that object frees all
// three.
runtime::MediaPlayback* QtMediaBackend::createPlayback(QObject* parent) {
  return new QtMediaPlayback(parent);
}

}  // namespace media
