/*
 * Writes small files into a temporary folder and reads them with runtime::loadPicture, which must
 * return the file's bytes unchanged along with the decoded image. When it can't, it must throw a
 * book::Error: one number and text for a path that gives no file, another for a file whose
 * contents are no whole picture. The failures are rows of one parameterized test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "book/error.h"
#include "runtime/picture.h"
#include "support/jet_writer.h"
#include "support/printers.h"

using testing_support::bitmapBytes;

namespace {

TEST(LoadPicture, ReadsTheFileAsItIs) {
  QTemporaryDir dir;
  const QString path = dir.filePath("foto.bmp");
  const QByteArray bmp = bitmapBytes(33, 17);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bmp);
  // Closing flushes the buffered bytes, so the load sees the whole file.
  f.close();
  const runtime::LoadedPicture loaded = runtime::loadPicture(path);
  EXPECT_EQ(loaded.bytes, bmp);
  EXPECT_EQ(loaded.image.size(), QSize(33, 17));
}

struct LoadErrorCase {
  const char* name;
  // Builds the path inside the running test, since the temporary folder doesn't exist yet when the
  // cases are listed.
  std::function<QString(const QTemporaryDir&)> path;
  int number;
  const char* description;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadErrorCase; failures then print the case's name.
void PrintTo(const LoadErrorCase& c, std::ostream* os) { *os << c.name; }

class LoadPictureError : public ::testing::TestWithParam<LoadErrorCase> {};

TEST_P(LoadPictureError, Throws) {
  QTemporaryDir dir;
  const QString path = GetParam().path(dir);
  try {
    runtime::loadPicture(path);
    FAIL() << "loaded " << path.toStdString();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), GetParam().number);
    EXPECT_EQ(e.description(), QString::fromUtf8(GetParam().description));
  }
}

// Returns the full path of the written file. The QFile closes as it goes out of scope, so the
// contents are on disk before the caller loads them.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return f.fileName();
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadPictureError,
    ::testing::Values(
        LoadErrorCase{"missing_file", [](const QTemporaryDir& d) { return d.filePath("nada.bmp"); },
                      book::err::kFileNotFound, "Ficheiro não encontrado."},
        LoadErrorCase{"a_folder", [](const QTemporaryDir& d) { return d.path(); }, book::err::kFileNotFound,
                      "Ficheiro não encontrado."},
        LoadErrorCase{"empty_name", [](const QTemporaryDir&) { return QString(); }, book::err::kFileNotFound,
                      "Ficheiro não encontrado."},
        LoadErrorCase{
            "text_file",
            [](const QTemporaryDir& d) { return writeFile(d, "texto.bmp", "Isto não é uma imagem."); },
            book::err::kInvalidPicture, "Imagem inválida."},
        LoadErrorCase{"empty_file", [](const QTemporaryDir& d) { return writeFile(d, "vazio.bmp", {}); },
                      book::err::kInvalidPicture, "Imagem inválida."},
        LoadErrorCase{
            "truncated_bitmap",
            [](const QTemporaryDir& d) { return writeFile(d, "meia.bmp", bitmapBytes(64, 64).left(1500)); },
            book::err::kInvalidPicture, "Imagem inválida."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
