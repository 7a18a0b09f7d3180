#pragma once
// The numeric epoch edits of the velocity and epoch sheets. The edit takes the
// shape of an epoch (up to four digits, the regional decimal separator, up to
// `decimals` decimals) and hands every keystroke's value to the sheet, which keeps
// the range: a value the sheet refuses is told to the user by the sheet and stays
// in the edit, drawn red, for the user to correct. Nothing is cut to fit: a range
// that cut "2020" to "202" would have the sheet compute with a value nobody typed.
#include <QLineEdit>
#include <functional>
#include <optional>

namespace revevora {

// `change` receives the value typed (none for a blank edit) and answers whether
// the sheet took it; it runs guarded. A value the same as the last one handed over
// is not handed again (a separator typed after a refused number asks nothing).
void BindEpochEdit(QLineEdit* edit, char decimal, int decimals,
                   std::function<bool(std::optional<double>)> change);

// Whether the edit shows a value the sheet refused.
bool EpochEditRefused(const QLineEdit* edit);

}  // namespace revevora
