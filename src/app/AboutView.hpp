#pragma once
// The sheet "Hakkında": one read-only, borderless text in large type. Every key
// press in it is discarded, so its text cannot change.
#include <QPlainTextEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace revevora {

class AboutView : public QWidget {
  Q_OBJECT

 public:
  explicit AboutView(QWidget* parent = nullptr);

  // Replaces the text by these lines (`HakkindaCreate`).
  void SetLines(const std::vector<std::string>& lines);
  // Adds these lines below the text.
  void AddLines(const std::vector<std::string>& lines);

  QPlainTextEdit* Memo1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // `Memo1KeyDown`: the key becomes none.
  static bool Memo1KeyDown(QEvent* event);
};

}  // namespace revevora
