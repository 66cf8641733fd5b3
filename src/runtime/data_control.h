#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "book/recordset.h"

namespace book {
class Error;
}

class QLabel;
class QToolButton;

namespace runtime {

class BoundControl;
class Dialogs;
class Form;

// The data control: opens the book by its relative name when its form
// loads, holds one table-type recordset on one table, shows the current row
// in its bound controls, and writes every changed bound control back before
// the current row changes (an arrow, any move made by code, a seek, a
// bookmark, Refresh, AddNew) and when its form unloads. Visible, it is the
// navigation bar: first, previous, caption, next, last. A step past either
// end leaves no current row and disables the arrow that took it.
//
// A write-back the book refuses keeps the change in its control and fails
// the move. Its own box ("Não foi possível gravar as alterações desta
// página: <reason>") shows for the arrows and for moves made by code outside
// any error trap; a move made by a step of a handler's error trap raises to
// that trap alone, so the handler's one closing box reports it. Unload asks
// whether to leave without the change (storeBeforeLeaving).
class DataControl : public QWidget, public book::MoveObserver {
  Q_OBJECT
 public:
  // Registers itself with form (opened before the form's Load handler).
  DataControl(Form* form, QWidget* parent, const QString& name, Dialogs* dialogs);
  ~DataControl() override;

  void setDatabaseName(const QString& name) { m_databaseName = name; }
  void setRecordSource(const QString& table) { m_recordSource = table; }
  void setCaption(const QString& caption);
  QString caption() const;
  void setColors(quint32 backBgr, quint32 foreBgr);

  // Binds a control to a field of the record source.
  void bind(BoundControl* control, const QString& field);

  // Opens the book and the recordset; the first row is current. A failure
  // is shown in the control's own message box with the engine's message,
  // and the form goes on with no current row.
  void open();
  bool isOpen() const { return m_recordset != nullptr; }

  // The recordset. Throws book::Error when the book could not be opened.
  book::Recordset& Recordset();

  // Write-back, then the recordset is closed and reopened on the same table:
  // no index, first row current. Reopens the book when it had failed to
  // open. Throws on failure.
  void Refresh();
  // Stores the changed bound controls and the field values set since Edit
  // into the current row; the row stays current. Throws on failure (the
  // controls keep their content): kChangedElsewhere when another program
  // stored a field about to be written since the row was shown.
  void UpdateRecord();

  // Stores a pending change as storeBeforeLeaving does, then closes the
  // recordset. Returns false, and stays open, when the reader chose to stay.
  bool closeForUnload();
  // Before the form goes (unload, or the program's end): stores a pending
  // change; when the book refuses it, asks whether to leave without it
  // (Yes/No, No the default). Yes drops the change and returns true; No
  // keeps it in its control and returns false. A change is thus never
  // dropped without the reader's word.
  bool storeBeforeLeaving();
  // Drops a pending change: the controls keep showing it but it is no
  // longer written back, and an edit opened on the row is cancelled.
  void discardPendingChange();

  // True when a bound control holds a change not yet stored.
  bool hasPendingChange() const;

  // The arrows, for tests and keyboard users.
  QToolButton* firstButton() const { return m_first; }
  QToolButton* previousButton() const { return m_previous; }
  QToolButton* nextButton() const { return m_next; }
  QToolButton* lastButton() const { return m_last; }

 signals:
  // A mouse button pressed on the bar (not on its arrows).
  void MouseDown();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  // The four arrows are square, as high as the bar; the caption has the rest.
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Binding {
    BoundControl* control;
    QString field;
  };
  void beforeMove() override;
  void afterMove() override;
  void writeBack();
  void store(book::Recordset::UpdateCheck check = book::Recordset::UpdateCheck::AsShown);
  // A write-back before a move was refused with e. Shows the box for it and
  // returns true when the move is to go on (the change then stored or
  // dropped by the reader's word), false to abandon it:
  //   another program changed the row: the first time, a box says so and
  //     the move is abandoned; the next move asks whether to write over the
  //     other program's change (Yes/No, No the default: the move goes on
  //     without the change);
  //   a read-only book: asks whether to go on without the change (Yes/No,
  //     No the default: stay, the change kept in its control);
  //   any other failure: a box says why, and the move is abandoned.
  bool goOnAfterRefusal(const book::Error& e);
  void showRow();
  void updateArrows();
  void arrow(void (book::Recordset::*move)());
  void report(const QString& message);
  // A Yes/No question in the data control's style, No the default; true
  // for Yes (false with no dialogs).
  bool askYes(const QString& prompt);

  Dialogs* m_dialogs;
  QString m_databaseName = QStringLiteral("eBook.bkd");
  QString m_recordSource;
  std::unique_ptr<book::Recordset> m_recordset;
  QList<Binding> m_bindings;
  book::Bookmark m_changedElsewhere = 0;  // the row whose refusal the reader was told of
  QLabel* m_caption;
  QToolButton* m_first;
  QToolButton* m_previous;
  QToolButton* m_next;
  QToolButton* m_last;
};

}  // namespace runtime
