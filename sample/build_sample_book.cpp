// Builds the sample book "eBook.bkd" from the text, RTF and SVG sources of
// the sample folder (the format of the sources is described at the top of
// book.txt).
//
// Usage: build_sample_book <sample-folder> <output eBook.bkd>

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "book/schema.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Size of the page pictures as stored.
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 220;

using Fields = std::vector<std::pair<QString, QString>>;

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1").arg(path));
  return file.readAll();
}

QString readText(const QString& path) { return QString::fromUtf8(readFile(path)); }

// Splits "Field = value" lines into blocks; a line "[page]" starts a new
// block. Lines outside any block go to the first block.
std::vector<Fields> parseBlocks(const QString& path) {
  std::vector<Fields> blocks(1);
  const QStringList lines = readText(path).split(QLatin1Char('\n'));
  for (int n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line == QLatin1String("[page]")) {
      blocks.emplace_back();
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) fail(QStringLiteral("%1:%2: expected \"Field = value\"").arg(path).arg(n + 1));
    blocks.back().emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return blocks;
}

// Renders an SVG drawing to a 24-bit BMP of the page picture size.
QByteArray renderPicture(const QString& svgPath) {
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) fail(QStringLiteral("not a valid SVG drawing: %1").arg(svgPath));
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) fail(QStringLiteral("cannot encode %1 as BMP").arg(svgPath));
  return bytes;
}

// Line breaks of a text as the program's multi-line boxes hold them.
QString withCrLf(QString text) {
  text.remove(QLatin1Char('\r'));
  while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void addPage(book::Recordset& pages, const Fields& fields, const QDir& folder, int& pictures) {
  pages.addNew();
  for (const auto& [name, value] : fields) {
    if (name == QLatin1String("NPag")) {
      bool ok = false;
      const int number = value.toInt(&ok);
      if (!ok) fail(QStringLiteral("NPag is not a number: %1").arg(value));
      pages.setField(name, number);
    } else if (name == QLatin1String("DataEntrada") || name == QLatin1String("DataModifica")) {
      const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
      if (!date.isValid()) fail(QStringLiteral("%1 is not a date: %2").arg(name, value));
      pages.setField(name, date);
    } else if (name == QLatin1String("Pagina")) {
      // The RTF files are plain ASCII: every other character is escaped.
      pages.setField(name, QString::fromLatin1(readFile(folder.filePath(value))));
    } else if (name == QLatin1String("Imagem")) {
      pages.setField(name, renderPicture(folder.filePath(value)));
      ++pictures;
    } else if (name == QLatin1String("NotasAutor")) {
      pages.setField(name, QString(value).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")));
    } else {
      pages.setField(name, value);
    }
  }
  pages.update();
}

void addSingleRow(const std::shared_ptr<book::Database>& db, const QString& table, const Fields& fields) {
  book::Recordset rows(db, table);
  rows.addNew();
  for (const auto& [name, value] : fields) rows.setField(name, value);
  rows.update();
}

int build(const QString& sampleFolder, const QString& output) {
  const QDir folder(sampleFolder);
  if (!folder.exists(QStringLiteral("book.txt"))) fail(QStringLiteral("no book.txt in %1").arg(sampleFolder));
  if (QFileInfo::exists(output)) {
    std::fprintf(stderr, "build_sample_book: %s already exists; not overwriting it\n", qPrintable(output));
    return 1;
  }

  // Read and check every source before the book file is created.
  std::vector<Fields> pageBlocks = parseBlocks(folder.filePath(QStringLiteral("book.txt")));
  pageBlocks.erase(pageBlocks.begin());  // lines before the first [page]
  const Fields card = parseBlocks(folder.filePath(QStringLiteral("ficha.txt"))).front();
  const QString summary = withCrLf(readText(folder.filePath(QStringLiteral("resumo.txt"))));
  const QString epilogue = withCrLf(readText(folder.filePath(QStringLiteral("epilogo.txt"))));

  book::createBook(output);
  int pictures = 0;
  try {
    std::shared_ptr<book::Database> db = book::Database::open(output);
    {
      book::Recordset pages(db, QStringLiteral("Geral"));
      for (const Fields& block : pageBlocks) addPage(pages, block, folder, pictures);
    }
    addSingleRow(db, QStringLiteral("Ficha"), card);
    addSingleRow(db, QStringLiteral("Resumo"), {{QStringLiteral("Sumario"), summary}});
    addSingleRow(db, QStringLiteral("Prefacio"), {{QStringLiteral("Epilogo"), epilogue}});
  } catch (...) {
    // A half-written book would be refused next time; leave nothing behind.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(output + QLatin1String(suffix));
    throw;
  }

  std::printf("build_sample_book: wrote %s: %d pages, %d pictures, book card, summary and epilogue\n",
              qPrintable(output), int(pageBlocks.size()), pictures);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: build_sample_book <sample-folder> <output eBook.bkd>\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[2]);
  try {
    return build(QString::fromLocal8Bit(argv[1]), output);
  } catch (const book::Error& e) {
    std::fprintf(stderr, "build_sample_book: %s (error %d)\n", qPrintable(e.description()), e.number());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "build_sample_book: %s\n", e.what());
  }
  return 1;
}
