#pragma once

// Audio for tests that play music, on machines with or without sound.
//
// Qt 6.4's gstreamer backend decodes the mp3 files, and its automatic audio
// sink falls back to a clock-synchronised null sink when no device can be
// opened, so the playback position advances in real time without a sound
// card or a sound server. The ffmpeg backend of that Qt version stalls when
// there is no audio device, so the tests pin gstreamer. The real sinks are
// demoted and the sound server made unreachable, so the tests behave the
// same (and stay silent) on a desktop with sound.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace test {

// Requires: called before the first QMediaPlayer or QAudioOutput of the
// process is made.
inline void useHeadlessAudio() {
  qputenv("QT_MEDIA_BACKEND", "gstreamer");
  qputenv("PULSE_SERVER", "unix:/nonexistent/ebook-tests-pulse");
  qputenv("GST_PLUGIN_FEATURE_RANK",
          "pulsesink:NONE,alsasink:NONE,jackaudiosink:NONE,oss4sink:NONE,osssink:NONE,"
          "pipewiresink:NONE,openalsink:NONE,pulsedeviceprovider:NONE,alsadeviceprovider:NONE,"
          "pipewiredeviceprovider:NONE");
}

// Makes the named music tracks (all seven when `files` is empty) into
// `folder` with the repository's own script. Returns false and records a
// test failure when the script fails.
inline bool makeMusic(const QString& folder, const QStringList& files = {}) {
  QProcess script;
  script.setProcessChannelMode(QProcess::MergedChannels);
  script.start(QStringLiteral(EBOOK_SOURCE_DIR "/sample/music/make_music.sh"), QStringList{folder} + files);
  const bool done = script.waitForFinished(120000);
  const bool ok = done && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
  if (!ok) ADD_FAILURE() << "make_music.sh failed: " << script.readAll().toStdString();
  return ok;
}

}  // namespace test
