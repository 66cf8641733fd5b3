#include "runtime/services/media_clip.h"

#include "book/error.h"
#include "runtime/services/paths.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace runtime {

namespace {

constexpr int kPathFileAccess = 75;
constexpr int kInvalidFileFormat = 321;

// An ID3v2 tag, or the 11-bit sync of an MPEG audio frame with a valid
// version and layer. Checked here so that a bad file fails at play() time
// and not later inside the player.
bool looksLikeMpegAudio(const QByteArray& head) {
  if (head.startsWith("ID3")) return true;
  if (head.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(head[0]);
  const auto b1 = static_cast<unsigned char>(head[1]);
  const bool sync = b0 == 0xFF && (b1 & 0xE0) == 0xE0;
  const bool version = (b1 & 0x18) != 0x08;  // 01 is reserved
  const bool layer = (b1 & 0x06) != 0x00;    // 00 is reserved
  return sync && version && layer;
}

}  // namespace

QString musicFolder() { return QDir::current().absoluteFilePath(QStringLiteral("musicas")); }

MediaClip::MediaClip(QString fileName, QString folder, QObject* parent)
    : QObject(parent), m_fileName(std::move(fileName)), m_folder(std::move(folder)) {}

MediaClip::~MediaClip() { close(); }

QString MediaClip::filePath() const { return joinPath(m_folder, m_fileName); }

void MediaClip::play() {
  const QString path = filePath();
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile())
    throw book::Error(book::err::kFileNotFound,
                      QStringLiteral("Ficheiro de música não encontrado: %1").arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw book::Error(kPathFileAccess,
                      QStringLiteral("Não foi possível ler o ficheiro de música: %1").arg(path));
  if (!looksLikeMpegAudio(file.read(4)))
    throw book::Error(kInvalidFileFormat, QStringLiteral("O ficheiro não é música MP3: %1").arg(path));
  file.close();

  if (!m_player) {
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
  }
  const QUrl source = QUrl::fromLocalFile(info.absoluteFilePath());
  if (m_player->source() != source) {
    m_player->setSource(source);
  } else {
    // Stopping rewinds, so the same clip played again starts from the top.
    m_player->stop();
  }
  m_player->play();
}

void MediaClip::close() noexcept {
  if (m_player) m_player->stop();
}

bool MediaClip::isPlaying() const {
  return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 MediaClip::position() const { return m_player ? m_player->position() : 0; }

}  // namespace runtime
