#pragma once
// A date edit in the format "dd/mm/yyyy" that may hold no date. A blank edit holds
// 30/12/1899 and shows blank; any date of 1899 counts as no date. A blank edit has no sections to type into and nothing sensible to step
// from, so typing a digit, stepping (arrow keys, wheel) or opening the calendar on
// it starts from today: the typed digits then replace today's day, month and year
// one after the other.
//
// Separators: "/", "." and "-" all end a day or a month, so "15.05.2008",
// "15/05/2008", "4-5-2008" and "15052008" are all typed the same way. A separator
// right after a day or month that was already complete (the edit has moved on by
// itself) is taken as the end of that part, not as a jump over the next one.
//
// 29 February: the edit cuts a typed 29 to 28 when the month comes before a leap
// year has been typed; the typed day is restored once the year makes it valid.
//
// A day the month does not have (31.02.2024, 31.04.2024, 29.02.2023) is not cut to
// the month's last day, as a plain date edit does: the edit reports it
// (ImpossibleDate), shows what was typed with the day selected for correction, and
// tells no date until a possible one is typed. Users of the edit listen to
// DateEntered, which carries only dates the user meant; dateChanged also carries
// the cut ones.
#include <QDate>
#include <QDateEdit>

namespace revevora {

class OptionalDateEdit : public QDateEdit {
  Q_OBJECT

 public:
  explicit OptionalDateEdit(QWidget* parent = nullptr);

  static QDate EmptyDate() { return QDate(1899, 12, 30); }
  static bool IsEmptyDate(const QDate& date) { return !date.isValid() || date.year() == 1899; }
  bool IsEmpty() const { return IsEmptyDate(date()); }

  void stepBy(int steps) override;

 signals:
  // The date the user entered (typed, stepped, picked, or set by code); the empty
  // date for a blank edit.
  void DateEntered(const QDate& date);
  // The user typed a day that the month does not have.
  void ImpossibleDate(int day, int month, int year);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Puts today into a blank edit, with the day section selected for typing.
  void StartFromToday();

  // Tells `date` through DateEntered when it differs from the date last told.
  void Tell(const QDate& date);
  // Whether the typed day cannot be in the edit's month; `yearDone` when the year
  // has been typed whole (29 February waits for it).
  bool TypedDayImpossible(bool yearDone) const;
  void RefuseTypedDay();

  bool movedOn_ = false;  // the last digit completed its section
  int typedDay_ = 0;      // the day as typed, before the edit corrected it
  bool inKey_ = false;    // a digit is being handled
  bool impossible_ = false;  // the edit shows a refused day
  QDate told_ = EmptyDate();
};

}  // namespace revevora
