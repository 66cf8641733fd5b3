#pragma once

#include <QString>

#include <exception>
#include <string>

namespace book {

// The one exception type of the book layer and of the run time: an error
// number (as the engine and the run time number their errors) and a
// Portuguese description that can be shown to the reader as it stands.
class Error : public std::exception {
 public:
  Error(int number, QString description)
      : m_number(number), m_description(std::move(description)), m_utf8(m_description.toStdString()) {}

  int number() const noexcept { return m_number; }
  const QString& description() const noexcept { return m_description; }
  const char* what() const noexcept override { return m_utf8.c_str(); }

 private:
  int m_number;
  QString m_description;
  std::string m_utf8;
};

// Error numbers used across the program. The engine's numbers follow the
// ones readers of such books know from the engine they were made with.
namespace err {
inline constexpr int kTypeMismatch = 13;  // a value that does not convert
inline constexpr int kOverflow = 6;       // a count that does not fit 16 bits
inline constexpr int kFileNotFound = 53;
inline constexpr int kInvalidPicture = 481;
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kDuplicateKey = 3022;
inline constexpr int kCannotOpen = 3024;  // file missing or not a book
inline constexpr int kReadOnly = 3027;
inline constexpr int kUpdateWithoutEdit = 3020;
inline constexpr int kNoSuchTable = 3078;
inline constexpr int kNoSuchField = 3265;
inline constexpr int kNoSuchIndex = 3800;
inline constexpr int kNoIndexSelected = 3019;
inline constexpr int kFieldTooSmall = 3163;
inline constexpr int kConversion = 3421;        // value can't be stored in the field's type
inline constexpr int kCriteriaMismatch = 3464;  // seek key of the wrong type
inline constexpr int kLocked = 3260;            // locked by another user/process
inline constexpr int kDiskIo = 3043;            // disk or network error
inline constexpr int kNotABook = 3343;          // unrecognised database format
inline constexpr int kChangedElsewhere = 3197;  // the row changed since it was shown
}  // namespace err

}  // namespace book
