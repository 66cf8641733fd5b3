#include "runtime/services/media_clip.h"

#include "book/error.h"
#include "runtime/services/media_backend.h"
#include "runtime/services/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>

namespace runtime {

namespace {

constexpr int kPathFileAccess = 75;
constexpr int kInvalidFileFormat = 321;
constexpr int kCannotCreateObject = 429;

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

// The media module: beside the program, else where the build put it (for
// the tests and benchmarks, whose programs live elsewhere in the build).
// Loaded once; a failure is reported at every play, since the reader may
// install the module and try again without restarting.
MediaBackend& mediaBackend() {
  static QPluginLoader loader;
  static MediaBackend* backend = nullptr;
  if (backend) return *backend;
  const QString name = QStringLiteral(EBOOK_MEDIA_MODULE_NAME);
  QString error;
  for (const QString& path : {QDir(QCoreApplication::applicationDirPath()).filePath(name),
                              QStringLiteral(EBOOK_MEDIA_MODULE_PATH)}) {
    if (!QFileInfo::exists(path)) continue;
    loader.setFileName(path);
    backend = qobject_cast<MediaBackend*>(loader.instance());
    if (backend) return *backend;
    error = loader.errorString();
  }
  if (error.isEmpty()) error = QStringLiteral("%1 não encontrado").arg(name);
  throw book::Error(kCannotCreateObject,
                    QStringLiteral("Não foi possível carregar o leitor de música: %1").arg(error));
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

  if (!m_player) m_player = mediaBackend().createPlayback(this);
  m_player->playFromStart(info.absoluteFilePath());
}

void MediaClip::close() noexcept {
  if (m_player) m_player->stop();
}

bool MediaClip::isPlaying() const { return m_player && m_player->isPlaying(); }

qint64 MediaClip::position() const { return m_player ? m_player->position() : 0; }

}  // namespace runtime
