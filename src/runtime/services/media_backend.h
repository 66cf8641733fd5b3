#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

namespace runtime {

// What a media clip needs of the code that decodes and plays its file. The
// implementation lives in the media module (src/media), a plugin loaded on
// the first play, so that the multimedia libraries and the sound stack
// they pull in load only once the reader asks for music.
//
// Both classes are pure interfaces with no code of their own: the program
// and the plugin share no symbols beyond Qt's.
class MediaPlayback {
 public:
  virtual ~MediaPlayback() = default;
  // Starts the file at `absolutePath` from its beginning, also when it is
  // already playing, and returns at once; the music goes on in the
  // background while the event loop runs.
  virtual void playFromStart(const QString& absolutePath) = 0;
  // Stops playback; harmless when nothing plays.
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  // Milliseconds into the file.
  virtual qint64 position() const = 0;
};

class MediaBackend {
 public:
  virtual ~MediaBackend() = default;
  // A new player owned by `parent` (a QObject child of it, deleted with it).
  // Requires: parent is not null.
  virtual MediaPlayback* createPlayback(QObject* parent) = 0;
};

}  // namespace runtime

#define EBOOK_MEDIA_BACKEND_IID "bodrana.ebook.MediaBackend/1"
Q_DECLARE_INTERFACE(runtime::MediaBackend, EBOOK_MEDIA_BACKEND_IID)
