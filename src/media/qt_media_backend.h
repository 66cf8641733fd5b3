#pragma once

#include <QObject>

#include "runtime/services/media_backend.h"

namespace media {

// The media clips' player: one QMediaPlayer with its QAudioOutput per clip.
class QtMediaBackend : public QObject, public runtime::MediaBackend {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID EBOOK_MEDIA_BACKEND_IID)
  Q_INTERFACES(runtime::MediaBackend)

 public:
  runtime::MediaPlayback* createPlayback(QObject* parent) override;
};

}  // namespace media
