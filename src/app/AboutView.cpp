/*
 * Builds a read-only, borderless plain-text view in 14-point type, set inside 12-pixel margins.
 * SetLines replaces the whole text, and AddLines appends each line as a paragraph of its own. The
 * view filters events both for the editor and for its viewport. It swallows key presses, key
 * releases, input-method events and drops, so neither typing nor dropping text can change what
 * SetLines and AddLines put there.
 */
#include "app/AboutView.hpp"

#include <QEvent>
#include <QVBoxLayout>

namespace revevora {

AboutView::AboutView(QWidget* parent) : QWidget(parent) {
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setContextMenuPolicy(Qt::NoContextMenu);  // no "paste" or "delete" either
  QFont font = Memo1->font();
  font.setPointSize(14);
  Memo1->setFont(font);
  // The filter is installed on the viewport as well because drops arrive at the viewport, while
  // key events arrive at the editor itself.
  Memo1->installEventFilter(this);
  Memo1->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(Memo1);
}

void AboutView::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  // The lines are joined with '\n' and set in one call, so the earlier text is replaced; an empty
  // list leaves the editor empty.
  Memo1->setPlainText(text.join('\n'));
}

void AboutView::AddLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Memo1->appendPlainText(QString::fromStdString(line));
}

bool AboutView::Memo1KeyDown(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::Drop:
      event->accept();
      return true;
    default:
      return false;
  }
}

bool AboutView::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops the event here; any other event goes on to the base class.
  if ((watched == Memo1 || watched == Memo1->viewport()) && Memo1KeyDown(event)) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace revevora
