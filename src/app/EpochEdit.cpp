/*
 * Binds an epoch edit to the sheet. A validator admits only the epoch shape, and a textEdited
 * handler parses the text, skips a value equal to the last one handed over, hands the value to the
 * callback and marks the edit refused or not. The refused mark is a dynamic property on the edit,
 * shown as red text.
 */
#include "app/EpochEdit.hpp"

#include <QPalette>
#include <QStyle>
#include <QRegularExpression>
#include <QValidator>
#include <memory>
#include <string>

#include "app/ViewSupport.hpp"
#include "pointfiles/NumberText.hpp"

namespace revevora {
namespace {

constexpr const char* kRefusedProperty = "revevoraRefused";

// Blank, or digits with at most one separator and `decimals` decimals. The range
// is not the validator's: a refused value must stay visible.
class EpochShapeValidator : public QValidator {
 public:
  EpochShapeValidator(char decimal, int decimals, QObject* parent)
      : QValidator(parent),
        shape_(QStringLiteral("^[0-9]{0,4}(%1[0-9]{0,%2})?$")
                   .arg(QRegularExpression::escape(QString(QChar(decimal))))
                   .arg(decimals)) {}
  State validate(QString& input, int&) const override {
    return input.isEmpty() || shape_.match(input).hasMatch() ? Acceptable : Invalid;
  }

 private:
  QRegularExpression shape_;
};

void ShowRefused(QLineEdit* edit, bool refused) {
  if (EpochEditRefused(edit) == refused) return;
  edit->setProperty(kRefusedProperty, refused);
  QPalette palette = edit->palette();
  // Clearing the mark restores the text colour of the style's standard palette.
  palette.setColor(QPalette::Text, refused ? QColor(Qt::red) : edit->style()->standardPalette().color(QPalette::Text));
  edit->setPalette(palette);
}

}  // namespace

bool EpochEditRefused(const QLineEdit* edit) { return edit->property(kRefusedProperty).toBool(); }

void BindEpochEdit(QLineEdit* edit, char decimal, int decimals,
                   std::function<bool(std::optional<double>)> change) {
  edit->setValidator(new EpochShapeValidator(decimal, decimals, edit));
  // This state is shared by the lambda's copies. Its outer optional stays empty until a first
  // value, even a blank one, has been handed over.
  auto last = std::make_shared<std::optional<std::optional<double>>>();
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, decimal, change, last] {
    const std::string text = edit->text().trimmed().toStdString();
    std::optional<double> value;
    if (!text.empty()) {
      const auto number = ParseNumber(text, decimal);
      if (!number) return;  // a lone separator: wait for the digits
      value = static_cast<double>(*number);
    }
    // The value is recorded before the sheet is asked, so a refused value is not asked again
    // either.
    if (*last && **last == value) return;
    *last = value;
    bool taken = false;
    // taken stays false unless change returns, so a change that does not complete leaves the edit
    // marked refused.
    Guarded([&] { taken = change(value); });
    ShowRefused(edit, !taken);
  });
}

}  // namespace revevora
