#pragma once

#include <QByteArray>
#include <QString>

namespace bench {

// Content of the large books and files the benchmarks read. Everything is
// made from a seed, so the same size always gives the same bytes.

// A page body in Rich Text Format of about targetBytes: a font and colour
// table, justified paragraphs of Portuguese prose with accents written as
// \'hh, bold, italic and coloured runs, and a few \uN characters.
QByteArray pageRtf(int seed, int targetBytes = 20 * 1024);

// A long RTF document of at least targetBytes, made of the same kind of
// paragraphs as pageRtf, with a page break every few dozen paragraphs.
// When text is given, the document's words are appended to it in order.
QByteArray longRtf(qint64 targetBytes, QString* text = nullptr);

// A long RTF document of at least targetBytes that is mostly pictures: a
// paragraph, then a 320 x 312 24-bit bitmap as hex digits (about 600 KB of
// them), again and again. text as for longRtf.
QByteArray picturesRtf(qint64 targetBytes, QString* text = nullptr);

// A bottom-up 24-bit Windows bitmap of width x height pixels (320 x 312 is
// about 300 KB), a gradient with a pattern that differs with the seed.
QByteArray pageBitmap(int seed, int width = 320, int height = 312);

// The chapter and sub-chapter lines of a page: runs of kChapterRun pages
// share a chapter line, runs of kSubChapterRun pages a sub-chapter line.
inline constexpr int kChapterRun = 40;
inline constexpr int kSubChapterRun = 8;
QString chapterOf(int page);
QString subChapterOf(int page);

// The bookmark flag of a page: "S" on every tenth page, "N" on another
// tenth, no value on the rest.
QString markOf(int page);

}  // namespace bench
