#include "app/OptionalDateEdit.hpp"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>

namespace revevora {

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  setMinimumDate(EmptyDate());
  setSpecialValueText(QStringLiteral(" "));
  setCalendarPopup(true);
  setDate(EmptyDate());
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

void OptionalDateEdit::stepBy(int steps) {
  if (IsEmpty()) {
    StartFromToday();
    return;
  }
  QDateEdit::stepBy(steps);
}

void OptionalDateEdit::focusInEvent(QFocusEvent* event) {
  movedOn_ = false;
  typedDay_ = 0;
  QDateEdit::focusInEvent(event);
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
  if (digit && IsEmpty()) StartFromToday();
  const Section before = currentSection();
  QDateEdit::keyPressEvent(event);
  movedOn_ = digit && currentSection() != before;
  if (!digit) return;
  if (before == DaySection) typedDay_ = sectionText(DaySection).toInt();
  const QDate typed = date();
  if (typedDay_ == 29 && typed.month() == 2 && typed.day() == 28 && QDate::isLeapYear(typed.year()))
    setDate(QDate(typed.year(), 2, 29));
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
