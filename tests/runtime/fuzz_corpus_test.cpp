// Every input of the fuzz corpus of the rich-text reader and of the picture
// decoder, the regression cases of faults once found among them, read as the
// program reads a page body and a picture field: nothing crashes, and a
// damaged picture gives no image.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "picture/picture.h"
#include "rtf/rtf.h"

namespace {

QStringList corpusFiles(const QString& target) {
  const QDir dir(QStringLiteral(EBOOK_SOURCE_DIR "/fuzz/corpus/") + target);
  QStringList out;
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) out << dir.filePath(name);
  return out;
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FuzzCorpus, EveryRtfInputReadsAndWritesBack) {
  const QStringList files = corpusFiles(QStringLiteral("fuzz_rtf"));
  ASSERT_FALSE(files.isEmpty());
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    QTextDocument doc;
    if (!rtf::read(bytesOf(path), &doc)) continue;
    QTextDocument back;
    EXPECT_TRUE(rtf::read(rtf::write(doc), &back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  }
}

TEST(FuzzCorpus, EveryPictureInputDecodesOrGivesNoImage) {
  const QStringList files = corpusFiles(QStringLiteral("fuzz_picture"));
  ASSERT_FALSE(files.isEmpty());
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    const QImage image = picture::decodePicture(bytesOf(path));
    // The regression cases are damaged pictures; the seeds are sound ones.
    EXPECT_EQ(image.isNull(), QFileInfo(path).fileName().startsWith(QLatin1String("regress_")));
  }
}

}  // namespace
