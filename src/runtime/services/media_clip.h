#pragma once

#include <QObject>
#include <QString>

namespace runtime {

class MediaPlayback;

// The folder where the music files are looked for: "musicas" inside the
// folder that is current when this is called. The program never changes its
// current folder, so this is the folder beside "eBook.bkd" in which the
// program was started. There is no setting to move it.
QString musicFolder();

// One media clip naming one mp3 file, the player behind one hidden clip of
// the music chooser. The file is `fileName` inside `folder`; nothing is read
// before play().
//
// Playback runs in the background through QMediaPlayer, in the media module
// that the first play() of the process loads (see media_backend.h): play()
// returns at once and the music goes on while the event loop runs. A clip
// plays its file once and then stays silent; it never repeats on its own.
class MediaClip : public QObject {
  Q_OBJECT

 public:
  // Requires: `fileName` is a bare file name such as "Kovi.mp3".
  explicit MediaClip(QString fileName, QString folder = musicFolder(), QObject* parent = nullptr);
  // Stops the music if this clip is playing.
  ~MediaClip() override;

  // Starts the file from its beginning, also when this clip is already
  // playing it, and returns at once.
  // Throws book::Error when the file is missing (53), cannot be read (75),
  // or is not MPEG audio (321, it starts with neither an ID3 tag nor an MPEG
  // frame); the description names the file. Nothing plays then.
  // Throws book::Error 429 when the media module cannot be loaded.
  // A decoding failure found later by the player only stops the music.
  void play();

  // Stops playback. Closing a clip that is not playing changes nothing and
  // never throws.
  void close() noexcept;

  // True from play() until close(), the end of the file, or a player error.
  bool isPlaying() const;
  // The playback position in milliseconds; 0 before the first play().
  qint64 position() const;
  // The path of the music file: folder, separator, file name.
  QString filePath() const;
  const QString& fileName() const { return m_fileName; }

 private:
  QString m_fileName;
  QString m_folder;
  MediaPlayback* m_player = nullptr;  // made on the first play(), child of this
};

}  // namespace runtime
