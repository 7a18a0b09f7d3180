#include "app/OptionalDateEdit.hpp"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QValidator>

namespace revevora {

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  setMinimumDate(EmptyDate());
  setSpecialValueText(QStringLiteral(" "));
  setCalendarPopup(true);
  setDate(EmptyDate());
  connect(this, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    if (!inKey_) Tell(date);
  });
  // Month and day names in the program's language, whatever the desktop's; the
  // digits of the edit follow its own display format.
  if (QCalendarWidget* calendar = calendarWidget()) {
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->installEventFilter(this);
  }
}

void OptionalDateEdit::StartFromToday() {
  setDate(QDate::currentDate());
  setSelectedSection(QDateTimeEdit::DaySection);
}

void OptionalDateEdit::Tell(const QDate& date) {
  impossible_ = false;
  if (date == told_) return;
  told_ = date;
  emit DateEntered(date);
}

bool OptionalDateEdit::TypedDayImpossible(bool yearDone) const {
  const QDate shown = date();
  if (typedDay_ <= 0 || typedDay_ <= shown.daysInMonth()) return false;
  if (typedDay_ == 29 && shown.month() == 2) return yearDone;
  return true;
}

void OptionalDateEdit::RefuseTypedDay() {
  const QDate shown = date();
  impossible_ = true;
  told_ = QDate();  // whatever is typed next is told
  // What was typed stays in the edit, with the day selected for correction. The
  // edit's own validator would cut the day again, so it stands aside for the text.
  setSelectedSection(DaySection);
  {
    const QSignalBlocker quiet(lineEdit());
    const QValidator* validator = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
    lineEdit()->setText(QStringLiteral("%1/%2/%3")
                            .arg(typedDay_, 2, 10, QLatin1Char('0'))
                            .arg(shown.month(), 2, 10, QLatin1Char('0'))
                            .arg(shown.year(), 4, 10, QLatin1Char('0')));
    lineEdit()->setValidator(validator);
  }
  lineEdit()->setSelection(0, 2);
  emit ImpossibleDate(typedDay_, shown.month(), shown.year());
}

void OptionalDateEdit::stepBy(int steps) {
  if (IsEmpty()) {
    StartFromToday();
    return;
  }
  QDateEdit::stepBy(steps);
}

void OptionalDateEdit::focusInEvent(QFocusEvent* event) {
  movedOn_ = false;
  // The day shown is the user's: a month typed later must not cut it either.
  if (!impossible_) typedDay_ = IsEmpty() ? 0 : date().day();
  QDateEdit::focusInEvent(event);
}

void OptionalDateEdit::focusOutEvent(QFocusEvent* event) {
  // A 29 February left with a year that has none was cut without a year typed.
  if (!impossible_ && TypedDayImpossible(true)) RefuseTypedDay();
  // A refused day left uncorrected: the edit is blank, as the sheet's date is.
  if (impossible_) {
    typedDay_ = 0;
    setDate(EmptyDate());
  }
  QDateEdit::focusOutEvent(event);
}

void OptionalDateEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool digit = text.size() == 1 && text[0].isDigit();
  const bool separator = text.size() == 1 && QStringLiteral("/.-").contains(text[0]);
  if (separator) {
    const bool alreadyMoved = movedOn_;
    movedOn_ = false;
    if (!alreadyMoved && !IsEmpty()) {
      QKeyEvent next(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
      QDateEdit::keyPressEvent(&next);
    }
    event->accept();
    return;
  }
  if (!digit) {
    movedOn_ = false;
    QDateEdit::keyPressEvent(event);
    // Stepping moves the whole date; the day it shows is the one to keep.
    if (!impossible_) typedDay_ = IsEmpty() ? 0 : date().day();
    return;
  }
  Section before = currentSection();
  {
    // The dates a digit passes through are told once it is handled, and a cut one
    // never.
    inKey_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{inKey_};
    if (IsEmpty()) {
      StartFromToday();
      before = currentSection();
    }
    QDateEdit::keyPressEvent(event);
    movedOn_ = currentSection() != before;
    if (before == DaySection) typedDay_ = sectionText(DaySection).toInt();
    const QDate typed = date();
    if (typedDay_ == 29 && typed.month() == 2 && typed.day() == 28 &&
        QDate::isLeapYear(typed.year()))
      setDate(QDate(typed.year(), 2, 29));
  }
  // Judged once the date is whole (the year's fourth digit) or left (focus out):
  // a message in the middle of the typing would take the digits still to come.
  const bool yearDone = before == YearSection && sectionText(YearSection).size() == 4;
  if (yearDone && TypedDayImpossible(true)) {
    RefuseTypedDay();
    return;
  }
  // A day cut while the year is still being typed is not told.
  if (typedDay_ == 0 || typedDay_ == date().day()) Tell(date());
}

bool OptionalDateEdit::eventFilter(QObject* watched, QEvent* event) {
  // The calendar of a blank edit opens on today's month, not on December 1899.
  if (event->type() == QEvent::Show && watched == calendarWidget() && IsEmpty()) {
    const QDate today = QDate::currentDate();
    calendarWidget()->setCurrentPage(today.year(), today.month());
  }
  return QDateEdit::eventFilter(watched, event);
}

}  // namespace revevora
